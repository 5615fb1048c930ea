// The serial devices in the link windows: the device line beside COMEdit and the chooser that
// maps a present device to the COM number shown (register and connection windows), and the
// device the link test opened or could not open, over a folder standing in for /sys and
// /dev/serial/by-id. With VITM_SCREEN_HOLD_MS set, the register window and its chooser stay on
// the screen that long, for a picture of a real display.

#include "link/RegSim.h"
#include "linkforms/LanguageText.h"
#include "linkforms/THledatPoklDialog.h"
#include "linkforms/TPokladnaDialog.h"
#include "linkforms/TSerialDeviceDialog.h"
#include "linkforms/TTestDialog.h"
#include "platform/SerialDevices.h"
#include "support/FakeSerialDevices.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/SettingsSamples.h"
#include "widgets/Mnemonics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

using platform::Path;
using platform::SerialDevices;
using testing_env::FakeSerialDevices;

namespace {

const char *const kFtdi = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

std::string Folder(const std::string &name)
{
    return testing_env::RunDir().path().toStdString() + "/" + name;
}

// A device line as the label holds it, without the places where it may break.
QString Shown(const QLabel *label)
{
    return label->text().remove(QChar(0x200B));
}

// The windows stay up for a picture of the screen when asked to.
void HoldForScreen()
{
    if (!qEnvironmentVariableIsSet("VITM_SCREEN_HOLD_MS"))
        return;
    const int ms = qEnvironmentVariableIntValue("VITM_SCREEN_HOLD_MS");
    QElapsedTimer held;
    held.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    while (held.elapsed() < ms);
}

// A built-in port, an FTDI adapter under its stable name and an ACM device without one.
void ThreeDevices(FakeSerialDevices &fake)
{
    fake.AddBuiltIn("ttyS0", 4);
    fake.AddUsb("ttyUSB0", "1-2", "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI", kFtdi);
    fake.AddUsb("ttyACM0", "1-3", "1a86", "55d4", "QinHeng", "USB Single Serial", "", "");
}

struct Mapped {
    ~Mapped()
    {
        for (int com : {1, 3, 5, 57})
            SerialDevices::StoreDevice(com, {});
    }
};

class SerialDeviceWindows : public testing::TestWithParam<int> {};

TEST_P(SerialDeviceWindows, DeviceLineAndChooserMapTheAdapterToTheComNumber)
{
    LanguageScope language(GetParam());
    const bool czech = GetParam() == 12000;
    FakeSerialDevices fake(Folder(czech ? "fake-window-cs" : "fake-window-en"));
    ThreeDevices(fake);
    Mapped cleanup;
    const std::string ftdi = fake.ByIdFolder() + "/" + kFtdi;
    const QString connected = czech ? QStringLiteral("připojeno") : QStringLiteral("connected");
    const QString absent = czech ? QStringLiteral("nepřipojeno") : QStringLiteral("not connected");

    TPokladnaDialog d;
    d.ApplyLanguage();
    RegisterFields fields = GoodRegisterFields(0, 4);
    fields.PortText = "COM3";
    d.SetFields(fields);
    // Nothing stored: COM3 is the third built-in port, which has no UART here.
    EXPECT_EQ(Shown(d.COMDeviceLabel), QStringLiteral("COM3 = /dev/ttyS2, ") + absent);
    EXPECT_EQ(widgets::WithoutMnemonic(d.COMDeviceButton->text()), Text(1316));
    EXPECT_TRUE(d.COMDeviceButton->isVisible() || d.isHidden());

    // The chooser lists the three devices; the adapter is chosen for COM3.
    bool listed = false;
    d.DeviceDialog().RunModal = [&](QDialog &dialog) {
        auto &chooser = static_cast<TSerialDeviceDialog &>(dialog);
        EXPECT_EQ(chooser.PromptLabel->text(), czech ? QStringLiteral("Vyberte zařízení pro COM3:")
                                                     : QStringLiteral("Choose the device for COM3:"));
        EXPECT_EQ(chooser.windowTitle(), Text(1317));
        listed = chooser.DeviceGrid->rowCount() == 3 &&
                 chooser.DeviceGrid->item(1, 0)->text() == QStringLiteral("FTDI FT232R USB UART (ttyUSB0)") &&
                 chooser.DeviceGrid->item(1, 1)->text() == QStringLiteral("0403:6001, A50285BI") &&
                 chooser.DeviceGrid->item(1, 2)->text() == QString::fromStdString(ftdi);
        EXPECT_TRUE(chooser.DeviceGrid->selectedItems().isEmpty()); // COM3 means none of them
        chooser.DeviceGrid->selectRow(1);
        if (qEnvironmentVariableIsSet("VITM_SCREEN_HOLD_MS")) {
            d.show();
            d.move(10, 10);
            chooser.show();
            chooser.move(std::max(0, chooser.screen()->geometry().width() - chooser.frameGeometry().width()),
                         d.y() + 10);
            HoldForScreen();
        }
        EXPECT_TRUE(chooser.OKButtonClick());
        return chooser.result();
    };
    d.COMDeviceButtonClick();
    HoldForScreen(); // the line after the choice
    EXPECT_TRUE(listed);
    EXPECT_EQ(SerialDevices::StoredDevice(3).Native(), ftdi);
    EXPECT_EQ(Shown(d.COMDeviceLabel),
              QStringLiteral("COM3 = ") + QString::fromStdString(ftdi) + QStringLiteral(", ") + connected);

    // Another number shows its own device; back on COM3 the adapter, and after unplugging it
    // the same name, not connected.
    d.COMEdit->setText(QStringLiteral("COM5"));
    EXPECT_EQ(Shown(d.COMDeviceLabel), QStringLiteral("COM5 = /dev/ttyS4, ") + absent);
    d.COMEdit->setText(QStringLiteral("COM3"));
    fake.Unlink(kFtdi);
    d.ApplyLanguage();
    EXPECT_EQ(Shown(d.COMDeviceLabel),
              QStringLiteral("COM3 = ") + QString::fromStdString(ftdi) + QStringLiteral(", ") + absent);
    // No valid number, no line.
    d.COMEdit->setText(QStringLiteral("CO"));
    EXPECT_TRUE(Shown(d.COMDeviceLabel).isEmpty());

    // The connection window has the same line.
    TPripojeniDialog c;
    c.ApplyLanguage();
    LinkFields link = LinkFields::ForNewConnection();
    link.PortText = "COM3";
    c.SetLinkFields(link);
    EXPECT_EQ(Shown(c.COMDeviceLabel),
              QStringLiteral("COM3 = ") + QString::fromStdString(ftdi) + QStringLiteral(", ") + absent);
}

INSTANTIATE_TEST_SUITE_P(Languages, SerialDeviceWindows, testing::Values(12000, 27000),
                         [](const auto &info) { return info.param == 12000 ? "cs" : "en"; });

TEST(SerialDeviceLinkTest, NamesTheDeviceItOpenedOrWhyItCouldNot)
{
    LanguageScope language(12000);
    FakeSerialDevices fake(Folder("fake-linktest"));
    Mapped cleanup;
    const std::string ftdi = fake.ByIdFolder() + "/" + kFtdi;
    SerialDevices::StoreDevice(5, Path(ftdi));
    TNastaveni settings;
    settings.Port[PortKindRegister] = 5;
    settings.Baud[PortKindRegister] = 9600;
    settings.TimeOut[PortKindRegister] = 400;

    // Unplugged: the test does not start, and says which device is missing.
    {
        TTestDialog t;
        ScriptedMessages messages;
        t.Prepare(&settings, nullptr, 0);
        t.StartButtonClick();
        EXPECT_FALSE(t.Running());
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text,
                  QStringLiteral("Nemohu otevřít port COM5. (sio_open: -2 (Zařízení ") +
                      QString::fromStdString(ftdi) + QStringLiteral(" (COM5) není připojeno.))"));
    }

    // Plugged in: the register answers, and the window names the device.
    const std::string dir = transfer_test::MakeDataDir("linktest-usb");
    transfer_test::RegSim sim(dir, {"--model", "ECR 707T/707TF", "--firmware", "65"}, true);
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    fake.Link(kFtdi, std::filesystem::canonical(sim.LinkPath()).string());
    TTestDialog t;
    t.Delay = [](int) {};
    t.Prepare(&settings, nullptr, 0);
    EXPECT_TRUE(Shown(t.DeviceLabel).isEmpty());
    t.StartButtonClick();
    ASSERT_TRUE(t.Running());
    EXPECT_EQ(Shown(t.DeviceLabel),
              QStringLiteral("COM5 = ") + QString::fromStdString(ftdi) + QStringLiteral(", připojeno"));
    t.TestTimerTimer();
    EXPECT_EQ(t.Counts().Successes(), 1) << t.Counts().LastError();
    t.StopButtonClick();
    EXPECT_EQ(sim.Stop(), 0) << sim.Stderr();
}

// Runs the search over the devices present, at 9600 baud, until it ends.
void RunSearch(THledatPoklDialog &d)
{
    TNastaveni base;
    base.Baud[PortKindRegister] = 9600;
    base.TimeOut[PortKindRegister] = 300;
    d.Prepare(base, 0);
    d.StartButtonClick();
    for (int i = 0; i < 20 && d.Running(); ++i)
        d.TestTimerTimer();
}

TEST(SerialDeviceSearch, ANewAdapterIsTriedUnderAFreeNumberAndKeepsItWhenTaken)
{
    LanguageScope language(12000);
    FakeSerialDevices fake(Folder("fake-search"));
    Mapped cleanup;
    const std::string dir = transfer_test::MakeDataDir("search-usb");
    transfer_test::RegSim sim(dir, {"--model", "ECR 707T/707TF", "--firmware", "65"}, true);
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    // Plugged in, never chosen: no COM number means it yet.
    const std::string link = fake.Link(kFtdi, std::filesystem::canonical(sim.LinkPath()).string());

    THledatPoklDialog d;
    ScriptedMessages messages;
    messages.answers = {QMessageBox::Yes};
    RunSearch(d);
    ASSERT_FALSE(d.Running());
    ASSERT_EQ(d.PoklListBox->count(), 1);
    EXPECT_EQ(d.PoklListBox->item(0)->text(),
              QStringLiteral("Na COM1 nalezena pokladna ECR  707T (BIOS 2.65 FISKÁLNÍ VERZE) - ") +
                  QString::fromStdString(link));
    // Only that device was tried, in both passes.
    EXPECT_EQ(d.ProgressBar->value(), 10 + 2);
    EXPECT_EQ(d.ProgressBar->maximum(), 10 + 2);

    // Taken: COM1 means the adapter from now on, in the settings.
    d.PoklListBox->setCurrentRow(0);
    d.OKButtonClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(SerialDevices::StoredDevice(1).Native(), link);
    EXPECT_EQ(SerialDevices::DeviceOfCom(1).Native(), link);
    EXPECT_EQ(sim.Stop(), 0) << sim.Stderr();
}

// A user outside the device's group: the search finds nothing and says why, with the remedy,
// as the link test does. Tests run as root, whom no device refuses; the device refuses here
// the way it refuses such a user.
TEST(SerialDeviceSearch, AUserWithoutAccessHearsWhyNothingWasFound)
{
    LanguageScope language(27000);
    FakeSerialDevices fake(Folder("fake-search-refused"));
    Mapped cleanup;
    const std::string dir = transfer_test::MakeDataDir("search-refused");
    transfer_test::RegSim sim(dir, {"--model", "ECR 707T/707TF", "--firmware", "65"}, true);
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    const std::string link = fake.Link(kFtdi, std::filesystem::canonical(sim.LinkPath()).string());
    SerialDevices::SetRefusedForTest([&](const Path &device) { return device.Native() == link; });

    THledatPoklDialog d;
    ScriptedMessages messages;
    RunSearch(d);
    SerialDevices::SetRefusedForTest({});
    ASSERT_FALSE(d.Running());
    EXPECT_EQ(d.PoklListBox->count(), 0);
    const std::string user = SerialDevices::UserName();
    const std::string group = SerialDevices::OwningGroup(Path(link));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text.toStdString(),
              "No connection to an ECR was found.\r\n\r\nUser " + user + " may not open the device " + link +
                  " (COM1). On Debian add the user to the group " + group + " that owns the device (sudo adduser " +
                  user + " " + group + "), then log out and log in again.");
    // The bar ends full, whatever the second pass skipped.
    EXPECT_EQ(d.ProgressBar->value(), d.ProgressBar->maximum());
    EXPECT_EQ(sim.Stop(), 0) << sim.Stderr();
}

} // namespace
