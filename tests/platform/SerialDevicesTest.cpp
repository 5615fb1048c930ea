// Which device a COM number means (environment, the search's assumption, the settings, the
// built-in default) and which serial devices are there, over a folder standing in for /sys
// and /dev/serial/by-id.

#include "platform/SerialDevices.h"
#include "platform/Sio.h"
#include "support/EnvironmentScope.h"
#include "support/FakeSerialDevices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

using platform::Path;
using platform::SerialDevice;
using platform::SerialDevices;
using testing_env::FakeSerialDevices;

namespace {

std::string Folder(const std::string &name)
{
    return testing_env::RunDir().path().toStdString() + "/" + name;
}

// Stored mappings are removed however the test ends.
struct StoredMappings {
    ~StoredMappings()
    {
        for (int com : {9, 20, 70})
            SerialDevices::StoreDevice(com, {});
        SerialDevices::ForgetAssumed();
    }
};

TEST(SerialDevices, ComNumberMeansTheFirstDeviceNamed)
{
    struct Case {
        const char *name;
        const char *env;
        const char *assumed;
        const char *stored;
        const char *expected;
    };
    const Case cases[] = {
        {"nothing: the built-in port", nullptr, nullptr, nullptr, "/dev/ttyS69"},
        {"the settings", nullptr, nullptr, "/dev/serial/by-id/usb-FTDI-if00-port0",
         "/dev/serial/by-id/usb-FTDI-if00-port0"},
        {"the search over the settings", nullptr, "/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyACM0"},
        {"the environment over all", "/tmp/pty-link", "/dev/ttyACM0", "/dev/ttyUSB0", "/tmp/pty-link"},
        {"an empty value in the settings", nullptr, nullptr, "", "/dev/ttyS69"},
    };
    StoredMappings cleanup;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<EnvironmentScope> env;
        if (c.env)
            env.emplace("VITM_COM70", QByteArray(c.env));
        SerialDevices::Assume(70, c.assumed ? Path(c.assumed) : Path());
        SerialDevices::StoreDevice(70, c.stored ? Path(c.stored) : Path());
        EXPECT_EQ(SerialDevices::DeviceOfCom(70).Native(), c.expected);
        EXPECT_EQ(platform::sio_DevicePath(70), c.expected);
        SerialDevices::Assume(70, {});
    }
    // What was stored reads back from the settings file, as another program sees it.
    SerialDevices::StoreDevice(70, Path("/dev/serial/by-id/usb-Prolific-port0"));
    EXPECT_EQ(SerialDevices::StoredDevice(70).Native(), "/dev/serial/by-id/usb-Prolific-port0");
    SerialDevices::StoreDevice(70, {});
    EXPECT_TRUE(SerialDevices::StoredDevice(70).empty());
}

// ttyS0 with a UART, ttyS1 without one, ttyS10 with one, an FTDI adapter with its stable
// name, an ACM device without one, a console, a stand-in named only in the by-id folder and a
// stable name whose device is gone.
FakeSerialDevices &Machine(std::optional<FakeSerialDevices> &fake)
{
    fake.emplace(Folder("fake-serial"));
    fake->AddBuiltIn("ttyS0", 4);
    fake->AddBuiltIn("ttyS1", 0);
    fake->AddBuiltIn("ttyS10", 4);
    fake->AddUsb("ttyUSB0", "1-2", "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI",
                 "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    fake->AddUsb("ttyACM0", "1-3", "1a86", "55d4", "QinHeng", "USB Single Serial", "", "");
    fake->AddConsole("tty1");
    testing_env::WriteFile(fake->Node("pts-7"), "");
    fake->Link("usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", fake->Node("pts-7"));
    fake->Link("usb-Gone_Adapter-if00-port0", fake->Node("ttyUSB9"));
    return *fake;
}

TEST(SerialDevices, PresentListsPortsThatAnswerAndUsbDevicesWithTheirIdentity)
{
    std::optional<FakeSerialDevices> holder;
    FakeSerialDevices &fake = Machine(holder);
    const std::vector<SerialDevice> present = SerialDevices::Present();

    struct Expected {
        const char *name;
        SerialDevice::Kind kind;
        std::string stable;
        const char *description;
        const char *usbId;
        const char *serial;
    };
    const std::string ftdi = fake.ByIdFolder() + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    const std::string prolific =
        fake.ByIdFolder() + "/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";
    const Expected expected[] = {
        {"ttyS0", SerialDevice::Kind::BuiltIn, "", "", "", ""},
        {"ttyS10", SerialDevice::Kind::BuiltIn, "", "", "", ""},
        {"pts-7", SerialDevice::Kind::Usb, prolific, "Prolific Technology Inc. USB-Serial Controller", "",
         ""},
        {"ttyUSB0", SerialDevice::Kind::Usb, ftdi, "FTDI FT232R USB UART", "0403:6001", "A50285BI"},
        {"ttyACM0", SerialDevice::Kind::Acm, "", "QinHeng USB Single Serial", "1a86:55d4", ""},
    };
    ASSERT_EQ(present.size(), std::size(expected));
    for (size_t i = 0; i < present.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(present[i].Name, expected[i].name);
        EXPECT_EQ(present[i].kind, expected[i].kind);
        EXPECT_EQ(present[i].StableName.Native(), expected[i].stable);
        EXPECT_EQ(present[i].Description, expected[i].description);
        EXPECT_EQ(present[i].UsbId, expected[i].usbId);
        EXPECT_EQ(present[i].Serial, expected[i].serial);
        // What a user stores: the stable name where there is one.
        EXPECT_EQ(present[i].PreferredPath().Native(),
                  expected[i].stable.empty() ? "/dev/" + std::string(expected[i].name) : expected[i].stable);
    }
    EXPECT_EQ(present[2].Device.Native(), fake.Node("pts-7"));

    // Present: a stable name whose device exists; not a name whose device is gone.
    EXPECT_TRUE(SerialDevices::IsPresent(Path(ftdi)));
    EXPECT_FALSE(SerialDevices::IsPresent(Path(fake.ByIdFolder() + "/usb-Gone_Adapter-if00-port0")));
    EXPECT_FALSE(SerialDevices::IsPresent(Path(fake.Node("ttyUSB7"))));
    EXPECT_EQ(SerialDevices::Find(present, Path(ftdi)), &present[3]);
    EXPECT_EQ(SerialDevices::Find(present, Path(fake.Node("pts-7"))), &present[2]);
}

TEST(SerialDevices, SearchTriesWhatIsThereAndGivesNewDevicesAFreeNumber)
{
    std::optional<FakeSerialDevices> holder;
    FakeSerialDevices &fake = Machine(holder);
    StoredMappings cleanup;
    const std::string ftdi = fake.ByIdFolder() + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    SerialDevices::StoreDevice(9, Path(ftdi));
    SerialDevices::StoreDevice(20, Path(fake.ByIdFolder() + "/usb-Gone_Adapter-if00-port0"));
    EnvironmentScope env("VITM_COM30", QByteArray::fromStdString(fake.Node("pts-7")));

    const std::vector<SerialDevices::Candidate> candidates =
        SerialDevices::SearchCandidates(SerialDevices::Present());
    struct Expected {
        int com;
        std::string device;
        bool assumed;
    };
    const Expected expected[] = {
        {1, "/dev/ttyS0", false},   // a built-in port that answers
        {2, "/dev/ttyACM0", true},  // the new device under the lowest free number (ttyS1 has no UART)
        {9, ftdi, false},           // the stored stable name
        {11, "/dev/ttyS10", false}, // another built-in port
        {30, fake.Node("pts-7"), false},
        // COM20's adapter is gone; pts-7 is COM30's already and gets no second number.
    };
    ASSERT_EQ(candidates.size(), std::size(expected));
    for (size_t i = 0; i < candidates.size(); ++i) {
        SCOPED_TRACE(expected[i].com);
        EXPECT_EQ(candidates[i].Com, expected[i].com);
        EXPECT_EQ(candidates[i].Device.Native(), expected[i].device);
        EXPECT_EQ(candidates[i].Assumed, expected[i].assumed);
    }
}

} // namespace
