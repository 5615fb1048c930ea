// What the user reads about a serial device: the failures of the port in the user's language
// with the device, its COM number and the remedy, the device line of the register window and
// the device chooser's rows and choice.

#include "link/SerialDeviceTexts.h"
#include "link/SerialDeviceChoice.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "platform/SerialDevices.h"
#include "platform/Sio.h"
#include "support/Cp1250Text.h"
#include "support/FakeSerialDevices.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::Path;
using platform::SerialDevices;

namespace {

// Checks the texts a user reads about serial devices. Problem turns a port error code, the opening
// flag, a COM number and a device path into a sentence in the language that LanguageScope selects.
// SerialDeviceChoice lists the present devices, marks the current one and stores a choice as the
// COM port's device. The device tests build a fake device tree with FakeSerialDevices, map a COM
// number through SerialDevices::StoreDevice, and clear that mapping at the end so later tests
// start unmapped. This first test runs a table of cases, each in its own language scope.
TEST(SerialDeviceTexts, PortFailuresInTheUsersLanguage)
{
    // The user name goes through FromUtf8 and the Czech literals through Cp, so every piece of an
    // expected text is built in one encoding.
    const std::string user = platform::FromUtf8(SerialDevices::UserName());
    struct Case {
        int base;
        int code;
        // True while the port is being opened, false once it was open; for SioNoDevice this picks
        // "is not connected" or "stopped answering".
        bool opening;
        std::string expected;
    };
    // With base 12000 the expected texts are Czech, with 27000 English; SioSystemError and
    // SioBadParameter expect an empty string, so Problem gives no sentence for them.
    const Case cases[] = {
        {12000, platform::SioNoPermission, true,
         Cp("Uživatel ") + user +
             Cp(" nesmí otevřít zařízení /dev/ttyUSB0 (COM3). V Debianu jej přidejte do skupiny dialout, "
                "které "
                "zařízení patří (příkazem sudo adduser ") +
             user + Cp(" dialout), pak se odhlaste a znovu přihlaste.")},
        {27000, platform::SioNoPermission, true,
         "User " + user +
             " may not open the device /dev/ttyUSB0 (COM3). On Debian add the user to the group dialout that "
             "owns the device (sudo adduser " +
             user + " dialout), then log out and log in again."},
        {12000, platform::SioBusy, true,
         Cp("Zařízení /dev/ttyUSB0 (COM3) používá jiný program. Ukončete jej a zkuste to znovu.")},
        {27000, platform::SioNoDevice, true, "The device /dev/ttyUSB0 (COM3) is not connected."},
        {27000, platform::SioNoDevice, false,
         "The device /dev/ttyUSB0 (COM3) stopped answering. Is the adapter still plugged in?"},
        {27000, platform::SioNotSerial, true,
         "The device /dev/ttyUSB0 (COM3) is not a serial port but a file, a pipe or another device. Choose a "
         "serial device."},
        {27000, platform::SioSystemError, true, ""},
        {27000, platform::SioBadParameter, false, ""},
    };
    for (const Case &c : cases) {
        // Names the base and the code in any failure, since all cases share one loop.
        SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.code));
        LanguageScope language(c.base);
        // /dev/ttyUSB0 is not there: its group is the one Debian gives serial devices.
        EXPECT_EQ(SerialDeviceTexts::Problem(c.code, c.opening, 3, Path("/dev/ttyUSB0")), c.expected);
    }
}

TEST(SerialDeviceTexts, PermissionNamesTheGroupThatOwnsTheDevice)
{
    // Giving a file to a group the process is not in needs root, so other users skip rather than
    // fail.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to a group it is not in";
    const std::string node = testing_env::RunDir().path().toStdString() + "/owned-by-group";
    testing_env::WriteFile(node, "");
    // A uid of -1 leaves the owner as it is and changes only the group, to 65534; the expected
    // text below calls that group nogroup.
    ASSERT_EQ(chown(node.c_str(), static_cast<uid_t>(-1), 65534), 0)
        << "needs the right to give the file away";
    LanguageScope language(27000);
    // The node is an ordinary file, yet the permission text names its owning group rather than the
    // dialout group of the first test.
    const std::string text = SerialDeviceTexts::Problem(platform::SioNoPermission, true, 4, Path(node));
    EXPECT_NE(text.find("to the group nogroup that owns the device"), std::string::npos) << text;
}

TEST(SerialDeviceTexts, OpeningAMissingMappedDeviceSaysItIsNotConnected)
{
    LanguageScope language(12000);
    testing_env::FakeSerialDevices fake(testing_env::RunDir().path().toStdString() + "/fake-missing");
    // The link lies in the fake by-id folder but is never created, so COM57 points at nothing.
    const std::string link = fake.ByIdFolder() + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    SerialDevices::StoreDevice(57, Path(link));
    TNastaveni s;
    s.Port[PortKindRegister] = 57;
    s.Baud[PortKindRegister] = 9600;
    TPort port;
    try {
        // Opening must throw; the message is the sio_open prefix with its code and, in brackets,
        // the Czech not-connected text naming the stored link and COM57.
        port.Open(s, PortKindRegister);
        ADD_FAILURE() << "opened a device that is not there";
    } catch (const EPortError &e) {
        EXPECT_EQ(std::string(e.what()),
                  "sio_open: -2 (" + Cp("Zařízení ") + link + Cp(" (COM57) není připojeno.)"));
    }
    // Clears the mapping for later tests; it runs even when the expectations above fail, because
    // EXPECT and ADD_FAILURE do not return.
    SerialDevices::StoreDevice(57, {});
}

TEST(SerialDeviceChoice, ListsThePresentDevicesAndStoresTheChosenOne)
{
    LanguageScope language(27000);
    testing_env::FakeSerialDevices fake(testing_env::RunDir().path().toStdString() + "/fake-choice");
    // One built-in port and two USB adapters; only the FTDI adapter gets a by-id name as the last
    // argument of AddUsb, the second gets an empty one.
    fake.AddBuiltIn("ttyS0", 4);
    fake.AddUsb("ttyUSB0", "1-2", "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI",
                "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    fake.AddUsb("ttyACM0", "1-3", "1a86", "55d4", "QinHeng", "USB Single Serial", "", "");
    const std::string ftdi = fake.ByIdFolder() + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

    SerialDeviceChoice choice(3, SerialDevices::Present());
    EXPECT_EQ(choice.Prompt(), "Choose the device for COM3:");
    EXPECT_EQ(choice.ColumnCaptions(), (std::vector<std::string>{"Description", "USB identity", "Device"}));
    struct Row {
        std::string device, description, usb;
    };
    // Rows keep the order the devices were added. A device with a by-id link is listed by that
    // link, one without it by its /dev node; the USB identity is vendor:product, followed by the
    // serial number when there is one, and it is empty for the built-in port.
    const Row expected[] = {{"/dev/ttyS0", "Built-in serial port (ttyS0)", ""},
                            {ftdi, "FTDI FT232R USB UART (ttyUSB0)", "0403:6001, A50285BI"},
                            {"/dev/ttyACM0", "QinHeng USB Single Serial (ttyACM0)", "1a86:55d4"}};
    ASSERT_EQ(choice.Rows().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(choice.Rows()[i].Device, expected[i].device);
        EXPECT_EQ(choice.Rows()[i].Description, expected[i].description);
        EXPECT_EQ(choice.Rows()[i].UsbIdentity, expected[i].usb);
    }
    // COM3 means /dev/ttyS2, which is not among them.
    EXPECT_EQ(choice.CurrentRow(), -1);
    EXPECT_EQ(SerialDeviceChoice::DeviceLine(3), "COM3 = /dev/ttyS2, not connected");

    // The adapter chosen: COM3 means its stable name from now on, and it is there.
    EXPECT_FALSE(choice.Choose(3));
    EXPECT_TRUE(choice.Choose(1));
    EXPECT_EQ(SerialDevices::StoredDevice(3).Native(), ftdi);
    EXPECT_EQ(SerialDeviceChoice::DeviceLine(3), "COM3 = " + ftdi + ", connected");
    // A new choice built after the store finds the FTDI row current.
    EXPECT_EQ(SerialDeviceChoice(3, SerialDevices::Present()).CurrentRow(), 1);
    {
        LanguageScope czech(12000);
        EXPECT_EQ(SerialDeviceChoice::DeviceLine(3), "COM3 = " + ftdi + Cp(", připojeno"));
    }
    // There, but the user may not open it (tests run as root: the device refuses as it would
    // refuse a user outside its group).
    platform::SerialDevices::SetRefusedForTest([&](const platform::Path &device) { return device.Native() == ftdi; });
    EXPECT_EQ(SerialDeviceChoice::DeviceLine(3), "COM3 = " + ftdi + ", no permission");
    {
        LanguageScope czech(12000);
        EXPECT_EQ(SerialDeviceChoice::DeviceLine(3), "COM3 = " + ftdi + Cp(", bez oprávnění"));
    }
    platform::SerialDevices::SetRefusedForTest({});
    // Unplugged: the same name, not connected.
    fake.Unlink("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    EXPECT_EQ(SerialDeviceChoice::DeviceLine(3), "COM3 = " + ftdi + ", not connected");
    // Clears COM3's mapping for the tests that follow.
    SerialDevices::StoreDevice(3, {});

    // A fake tree with no devices: the prompt becomes the no-device sentence instead of asking for
    // COM3.
    testing_env::FakeSerialDevices empty(testing_env::RunDir().path().toStdString() + "/fake-none");
    EXPECT_EQ(SerialDeviceChoice(3, SerialDevices::Present()).Prompt(), "No serial device is connected.");
}

} // namespace
