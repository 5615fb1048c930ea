#pragma once

#include "support/EnvironmentScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace testing_env {

// A folder standing in for /sys and /dev/serial/by-id while it lives: the serial devices a
// test adds are all the program sees. Device nodes of sysfs devices are plain files under
// dev/ of the folder, so that the stable names pointing to them resolve.
class FakeSerialDevices {
public:
    explicit FakeSerialDevices(const std::string &root)
        : m_root(root), m_sysfs("VITM_SYSFS_ROOT", QByteArray::fromStdString(root + "/sys")),
          m_byId("VITM_SERIAL_BY_ID", QByteArray::fromStdString(root + "/by-id"))
    {
        std::filesystem::remove_all(root);
        for (const char *folder : {"/sys/class/tty", "/sys/devices", "/by-id", "/dev"})
            std::filesystem::create_directories(root + folder);
    }

    std::string ByIdFolder() const { return m_root + "/by-id"; }
    std::string Node(const std::string &name) const { return m_root + "/dev/" + name; }

    // A built-in port; type 0 is one without a UART behind it.
    void AddBuiltIn(const std::string &name, int type)
    {
        const std::string device = m_root + "/sys/devices/platform/serial8250/tty/" + name;
        std::filesystem::create_directories(device);
        const std::string entry = m_root + "/sys/class/tty/" + name;
        std::filesystem::create_directories(entry);
        std::filesystem::create_directory_symlink(device, entry + "/device");
        Write(entry + "/type", std::to_string(type) + "\n");
    }

    // A USB serial adapter (ttyUSB*) or modem-class device (ttyACM*) on USB device usbDevice
    // with its identity; stableName, when given, becomes its link in the by-id folder.
    void AddUsb(const std::string &name, const std::string &usbDevice, const std::string &vendor,
                const std::string &product, const std::string &maker, const std::string &productName,
                const std::string &serial, const std::string &stableName)
    {
        const std::string usb = m_root + "/sys/devices/pci0000:00/usb1/" + usbDevice;
        const bool acm = name.rfind("ttyACM", 0) == 0;
        // ttyUSB sits below the interface, ttyACM is the interface itself.
        const std::string device = usb + "/" + usbDevice + ":1.0" + (acm ? "" : "/" + name);
        std::filesystem::create_directories(device);
        Write(usb + "/idVendor", vendor + "\n");
        Write(usb + "/idProduct", product + "\n");
        Write(usb + "/manufacturer", maker + "\n");
        Write(usb + "/product", productName + "\n");
        if (!serial.empty())
            Write(usb + "/serial", serial + "\n");
        const std::string entry = m_root + "/sys/class/tty/" + name;
        std::filesystem::create_directories(entry);
        std::filesystem::create_directory_symlink(device, entry + "/device");
        Write(Node(name), "");
        if (!stableName.empty())
            Link(stableName, Node(name));
    }

    // A name in the by-id folder pointing to target (a pseudo-terminal in the tests).
    std::string Link(const std::string &stableName, const std::string &target)
    {
        const std::string link = ByIdFolder() + "/" + stableName;
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
        return link;
    }
    void Unlink(const std::string &stableName) { std::filesystem::remove(ByIdFolder() + "/" + stableName); }

    // A tty without a device behind it (a console), which is no serial port.
    void AddConsole(const std::string &name)
    {
        std::filesystem::create_directories(m_root + "/sys/class/tty/" + name);
    }

private:
    static void Write(const std::string &path, const std::string &text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::string m_root;
    EnvironmentScope m_sysfs;
    EnvironmentScope m_byId;
};

} // namespace testing_env
