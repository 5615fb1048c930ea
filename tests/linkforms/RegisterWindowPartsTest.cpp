// The register window's parts on their own: the closure days box, the device line of the port
// panel and the controls the link windows make alike.

#include "linkforms/ClosureDaysBox.h"
#include "linkforms/FormControls.h"
#include "linkforms/SerialDeviceLine.h"
#include "linkforms/TSerialDeviceDialog.h"
#include "platform/SerialDevices.h"
#include "support/FakeSerialDevices.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <gtest/gtest.h>

using testing_env::FakeSerialDevices;

// Each case sets the days and the time, then reads them back through Days(), TimeText() and the
// seven check boxes. The time comes back as it was set, so " 8:30" keeps its leading space.
TEST(ClosureDaysBoxTest, DaysAndTimeComeBackAsSet)
{
    ClosureDaysBox box;
    // The seven flags run Monday first. In "none" the array is value-initialised, so all seven are
    // false. In "monday" only the first element is true.
    struct Case {
        const char *name;
        std::array<bool, 7> days;
        std::string time;
    };
    for (const Case &c : {Case{"none", {}, "00:00"}, Case{"monday", {true}, " 8:30"},
                          Case{"sunday", {false, false, false, false, false, false, true}, "23:59"},
                          Case{"weekdays", {true, true, true, true, true, false, false}, "12:00"}}) {
        box.SetDays(c.days, c.time);
        EXPECT_EQ(box.Days(), c.days) << c.name;
        EXPECT_EQ(box.TimeText(), c.time) << c.name;
        // Each check is its own day, Monday first.
        for (size_t d = 0; d < 7; ++d)
            EXPECT_EQ(box.DenCheck[d]->isChecked(), c.days[d]) << c.name << " day " << d;
    }
    // Object names count days from one while DenCheck counts from zero, so index 6 is named
    // "Den7Check".
    EXPECT_EQ(box.DenCheck[6]->objectName(), QStringLiteral("Den7Check"));
    // The time takes "HH:MM" and no more.
    box.CasEdit->setText(QStringLiteral("12:345"));
    // The sixth character of "12:345" is dropped, so the time reads back as its first five
    // characters, "12:34".
    EXPECT_EQ(box.TimeText(), "12:34");
}

TEST(SerialDeviceLineTest, ShowsThePortsDeviceAndChoosesOnlyForAValidNumber)
{
    // Language 27000 gives the English texts that the expectations below compare with.
    LanguageScope language(27000);
    FakeSerialDevices fake(testing_env::RunDir().path().toStdString() + "/fake-device-line");
    fake.AddBuiltIn("ttyS0", 4);
    QDialog owner;
    QWidget panel(&owner);
    // The line puts its button and label on the panel; the owner dialog is passed separately from
    // the panel.
    SerialDeviceLine line(panel, owner);
    EXPECT_EQ(line.Button->objectName(), QStringLiteral("COMDeviceButton"));
    EXPECT_EQ(line.Label->objectName(), QStringLiteral("COMDeviceLabel"));

    // Port 1 is the built-in ttyS0 added above, so it shows as connected. Zero-width spaces mark
    // where the label may break and are removed before comparing.
    line.Show(1);
    EXPECT_EQ(line.Label->text().remove(QChar(0x200B)), QStringLiteral("COM1 = /dev/ttyS0, connected"));
    // Zero is not a valid port number, so the label is cleared rather than showing a device.
    line.Show(0);
    EXPECT_TRUE(line.Label->text().isEmpty());

    int shown = 0;
    QString prompt;
    // Replacing RunModal keeps the chooser from entering a real modal loop. It counts each
    // opening, keeps the prompt and rejects, so nothing is stored.
    line.Chooser().RunModal = [&](QDialog &dialog) {
        ++shown;
        prompt = static_cast<TSerialDeviceDialog &>(dialog).PromptLabel->text();
        return int(QDialog::Rejected);
    };
    // For port 0 the chooser never opens; for port 2 it opens once, with a prompt that names COM2.
    line.Choose(0);
    EXPECT_EQ(shown, 0);
    line.Choose(2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(prompt, QStringLiteral("Choose the device for COM2:"));
    // After the chooser the line shows the port chosen for.
    EXPECT_EQ(line.Label->text().remove(QChar(0x200B)), QStringLiteral("COM2 = /dev/ttyS1, not connected"));
}

TEST(FormControlsTest, DigitsEditTakesDigitsOnlyAndComboItsItems)
{
    QWidget parent;
    // The last argument caps the length at three characters, as the setText of "12345" further
    // down shows.
    QLineEdit *edit = linkforms::DigitsEdit(&parent, "NumberEdit", 3);
    EXPECT_EQ(edit->objectName(), QStringLiteral("NumberEdit"));
    struct Case {
        const char *text;
        bool acceptable;
    };
    // The validator accepts an empty text and plain digits. It rejects a letter, a minus sign and
    // a leading space.
    for (const Case &c : {Case{"123", true}, Case{"", true}, Case{"1a", false}, Case{"-1", false}, Case{" 1", false}}) {
        QString text = QString::fromLatin1(c.text);
        int at = 0;
        EXPECT_EQ(edit->validator()->validate(text, at) == QValidator::Acceptable, c.acceptable) << c.text;
    }
    // Text set in code is cut to the cap, not refused: "12345" becomes "123".
    edit->setText(QStringLiteral("12345"));
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    // The second item is a single non-ASCII byte. The check on the letter it reads back as pins
    // how Combo converts its item strings.
    QComboBox *combo = linkforms::Combo(&parent, "ParityCombo", {"E", "\x9A"});
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("š"));
    EXPECT_EQ(linkforms::Caption(&parent, "NameLabel")->objectName(), QStringLiteral("NameLabel"));
}
