// The settings command without the main window: what OK and Storno hand to the window, when the
// language is switched, and that the closure bracket holds while the settings window is open.

#include "mainwindow/commands/SettingsCommand.h"

#include "mainwindow/commands/SettingsHostFakes.h"
#include "link/ModemSession.h"
#include "link/TNastaveni.h"
#include "linkforms/TNastaveniDialog.h"
#include "mainwindow/commands/BarcodeReader.h"
#include "model/text/LangStrings.h"
#include "records/closures/IClosureBracket.h"
#include "support/LanguageScope.h"
#include "support/SettingsSamples.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Serves as the barcode host for the reader that the command needs. The reader is built but never
// fed a scan: the current cell is empty, and selecting a cell or showing a status message does
// nothing.
class NoReaderHost : public IBarcodeHost {
public:
    TNastaveni settings;
    RecordingFiles files;
    RecordedMessages messages;
    const TNastaveni &Settings() const override { return settings; }
    IOpenFileSet &Files() override { return files; }
    IUserMessages &Messages() override { return messages; }
    Cell CurrentCell() const override { return {}; }
    void SelectCell(int, int) override {}
    void ShowStatusMessage(const std::string &, int) override {}
};

// Acts as the settings host and also as its own closure bracket, because Closures returns *this.
// The command's SuspendAutoClosure and ResumeAutoClosure therefore flip `suspended`, which the
// answer lambda reads while the window is open. RunDialog hands the dialog to `answer`, so
// `answer` must be set before the command runs. `calls` records apply, language and modem-control
// requests in the order the command makes them.
class FakeSettingsHost : public ISettingsHost, public IClosureBracket {
public:
    TNastaveni settings;
    ModemSession modem;
    RecordedMessages messages;
    bool mayEdit = true;
    bool suspended = false;
    std::function<int(QDialog &)> answer;
    std::vector<std::string> calls;

    IClosureBracket &Closures() override { return *this; }
    IUserMessages &Messages() override { return messages; }
    TNastaveni &Settings() override { return settings; }
    bool UserMayEditSettings() const override { return mayEdit; }
    int RunDialog(QDialog &dialog) override { return answer(dialog); }
    void ApplySettings() override { calls.push_back("apply"); }
    void ShowModemControls() override { calls.push_back("modem controls"); }
    // Reports the base of the language that is current, so the command can compare it with the one
    // chosen in the window.
    int LanguageBase() const override { return Language::Current().Base(); }
    void ChangeLanguage(int base) override { calls.push_back("language " + std::to_string(base)); }
    ModemSession &Modem() override { return modem; }
    void DialModem(const TNastaveni &) override {}
    void HangUpModem() override {}

    void SuspendAutoClosure() override { suspended = true; }
    void ResumeAutoClosure() override { suspended = false; }
    bool CheckCommunicationFree() override { return true; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
};

TEST(SettingsCommandHost, OkStornoTheLanguageAndTheRight)
{
    struct Case {
        const char *name;
        bool ok;
        int languageIndex; // chosen in the window; 0 English (the language now), 2 Czech
        std::vector<std::string> calls;
        bool notConfirm; // the quiet switch ticked in the window is taken
        bool mayEdit; // right 8: without it the window cannot be confirmed
    };
    const Case cases[] = {
        {"Storno", false, 2, {"modem controls"}, false, true},
        {"OK, same language", true, 0, {"apply", "modem controls"}, true, true},
        {"OK, Czech", true, 2, {"apply", "language 12000", "modem controls"}, true, true},
        {"Storno without the right", false, 0, {"modem controls"}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the English base 27000, so that index 0 in the combo is the
        // language already in use.
        LanguageScope language(27000);
        // The settings file is removed first, so the check on its contents sees only what this
        // case wrote.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        FakeSettingsHost host;
        host.mayEdit = c.mayEdit;
        host.settings.Connections = {SampleConnection("shop", 1, 38400, 4000)};
        host.settings.Current = 0;
        NoReaderHost readerHost;
        QTimer timer;
        BarcodeReader reader(readerHost, timer);
        QWidget parent;
        SettingsCommand command(host, reader, &parent);
        bool suspendedInside = false;
        int shownLanguage = -1;
        bool okEnabled = false;
        // Runs in place of the modal window. It first records the bracket, the OK button's state
        // and the language the window showed. Then it ticks the quiet switch, picks the case's
        // language, and answers OK or Storno.
        host.answer = [&](QDialog &dialog) {
            // The command is expected to run a TNastaveniDialog; the cast relies on that.
            auto &d = static_cast<TNastaveniDialog &>(dialog);
            suspendedInside = host.suspended;
            okEnabled = d.OKButton->isEnabled();
            shownLanguage = d.JazykCombo->currentIndex();
            d.PotichuCheck->setChecked(true);
            d.JazykCombo->setCurrentIndex(c.languageIndex);
            return c.ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        command.NastaveniMenuClick();
        EXPECT_TRUE(suspendedInside);
        EXPECT_EQ(okEnabled, c.mayEdit);
        // Once the window is closed, the bracket must be resumed, whether the answer was OK or
        // Storno.
        EXPECT_FALSE(host.suspended);
        EXPECT_EQ(shownLanguage, 0);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(host.settings.NotConfirm, c.notConfirm);
        // OK saves the settings file; Storno leaves none behind.
        const std::string ini = testing_env::ReadFile(TNastaveni::IniFileName());
        // Only OK writes the ticked switch. It is saved as a CRLF-terminated line, so the exact
        // text is searched for.
        EXPECT_EQ(ini.find("NotConfirm=1\r\n") != std::string::npos, c.ok);
        EXPECT_TRUE(host.messages.shown.empty());
        // Opening settings must leave the barcode reader stopped.
        EXPECT_FALSE(reader.Running());
    }
}

} // namespace
