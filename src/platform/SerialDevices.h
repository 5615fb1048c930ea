#pragma once

#include "platform/Path.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// One serial device the system has now: a built-in port, a USB serial adapter or a USB
// modem-class (ACM) device.
struct SerialDevice {
    enum class Kind { BuiltIn, Usb, Acm, Other };
    Kind kind = Kind::Other;
    std::string Name;        // the kernel's name, e.g. "ttyUSB0"
    Path Device;             // the device node, e.g. /dev/ttyUSB0
    Path StableName;         // its name under the by-id folder, empty when it has none
    std::string Description; // manufacturer and product as the device tells them (UTF-8)
    std::string UsbId;       // "0403:6001", empty for a device that is not on USB
    std::string Serial;      // the USB serial number, when the device has one

    // What a user should store for it: the stable name when there is one, else the node.
    const Path &PreferredPath() const { return StableName.empty() ? Device : StableName; }
};

// Which device each COM number means on Linux, and which serial devices are there. COM n is,
// in this order: the device the environment variable VITM_COM<n> names (tests and service
// use); the device the search assumed for it while it runs; the device stored in the
// registry stand-in, group Ver2, value SerialDeviceCOM<n>; else /dev/ttyS<n-1>. Nothing is
// cached: a device plugged in again under its stable name is found by the next open.
//
// The devices present come from /sys/class/tty and /dev/serial/by-id; the environment
// variables VITM_SYSFS_ROOT (a folder standing for /sys) and VITM_SERIAL_BY_ID (for
// /dev/serial/by-id) move both for tests.
class SerialDevices {
public:
    static constexpr int kMaxCom = 255;

    // The device COM com stands for (see above).
    static Path DeviceOfCom(int com);
    // The device stored for COM com; empty when none is stored.
    static Path StoredDevice(int com);
    // Stores the device for COM com; an empty path removes the entry (back to ttyS).
    static void StoreDevice(int com, const Path &device);
    // A device COM com means until Forget: the search tries devices that have no COM number
    // yet under a free one. An empty path forgets.
    static void Assume(int com, const Path &device);
    static void ForgetAssumed();

    // Every serial device present now, built-in ports that answer the serial driver first,
    // then USB and ACM devices by name.
    static std::vector<SerialDevice> Present();
    // Does the device (or the device a stable name points to) exist now? A built-in port
    // without hardware behind it does not count.
    static bool IsPresent(const Path &device);
    // May this user open the device for reading and writing? True for a device that is not
    // there (its absence is told on its own).
    static bool MayOpen(const Path &device);
    // Tests run as root, whom no device refuses: the hook names the devices that refuse this
    // user as they refuse one outside the device's group. Empty: none.
    static void SetRefusedForTest(std::function<bool(const Path &device)> refused);

    // The present device a path means (the node itself or a name pointing to it); nullptr
    // when it is not among them.
    static const SerialDevice *Find(const std::vector<SerialDevice> &present, const Path &device);

    // One COM number the register search tries, and the device it means.
    struct Candidate {
        int Com = 0;
        Path Device;
        bool Assumed = false; // a present device without a COM number, given a free one
    };
    // The COM numbers worth a probe: those whose device exists (mapped, named by the
    // environment, or a built-in port that answers), then every present USB or ACM device
    // that no COM number means yet, each under the lowest COM number that means nothing
    // present. Ascending by COM number.
    static std::vector<Candidate> SearchCandidates(const std::vector<SerialDevice> &present);

    // The group that owns the device ("dialout" for a device owned by root's group, where
    // joining would not help and Debian's serial devices belong to dialout), and the user
    // this program runs as.
    static std::string OwningGroup(const Path &device);
    static std::string UserName();

    // The folders the devices are read from.
    static Path SysfsRoot();
    static Path ByIdFolder();
};

} // namespace platform
