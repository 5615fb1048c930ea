// The settings window under the offscreen platform: filling from the settings and reading
// back, the rights, the reader page's checks and port text, the connections and register
// entries through a fake editor, the accounting folders, the reader test over a
// pseudo-terminal, the language texts and pictures of the three pages.

#include "linkforms/TNastaveniDialog.h"
#include "link/TNastaveni.h"
#include "linkforms/TTestBCRDialog.h"
#include "linkforms/LanguageText.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "model/text/AppLog.h"
#include "platform/PtyPair.h"
#include "support/LanguageScope.h"
#include "support/RecordingShellOpener.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/SettingsSamples.h"
#include "widgets/WindowTexts.h"
#include "widgets/Mnemonics.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Stands in for the connection and register windows: records what it was given and answers
// from a script (a function per call that may change the fields; it returns OK or not).
class FakeEditors : public ISettingsEditors {
public:
    // One record per editor call. Fields holds the values as the editor received them, because the
    // record is pushed before the scripted answer runs. Tests can therefore check the defaults or
    // entry data a window was opened with.
    struct Call {
        bool Register = false;
        RegisterFields Fields;
        Request Asked;
    };
    // Every call to either editor, in the order made; Register tells the two kinds apart.
    std::vector<Call> calls;
    // Consumed front first, one per call. When the queue is empty the call returns false and
    // leaves the fields as they were, which the tests use as the Storno path.
    std::deque<std::function<bool(RegisterFields &)>> answers;

    // Widens the link fields into a RegisterFields so one script type serves both editors. The
    // link part is copied in, the script runs, and the assignment back slices out only the link
    // part, so any register-only field a script sets is dropped.
    bool EditConnection(LinkFields &fields, const Request &request) override
    {
        RegisterFields all;
        static_cast<LinkFields &>(all) = fields;
        const bool ok = Answer(false, all, request);
        fields = all;
        return ok;
    }
    bool EditRegister(RegisterFields &fields, const Request &request) override
    {
        return Answer(true, fields, request);
    }

private:
    // Records the call before checking for an answer, so a call with nothing queued is still
    // counted and then reported as not OK.
    bool Answer(bool reg, RegisterFields &fields, const Request &request)
    {
        calls.push_back({reg, fields, request});
        if (answers.empty())
            return false;
        auto answer = answers.front();
        answers.pop_front();
        return answer(fields);
    }
};

// Gives every field the tests look at a value other than its default. Barcode port 4 must show as
// "COM4" and parity 'M' as combo index 3. LastECR 5 makes a new register propose 6. The two
// registers have different folders so the OK check passes.
TNastaveni Sample()
{
    TNastaveni s;
    s.IRC = true;
    s.LoadSystem = true;
    s.Overflow = true;
    s.Registry = true;
    s.BCR = true;
    s.BCRRTS = false;
    s.Port[PortKindBarcode] = 4;
    s.Baud[PortKindBarcode] = 19200;
    s.DatBit[PortKindBarcode] = 7;
    s.Parity[PortKindBarcode] = 'M';
    s.StopBit[PortKindBarcode] = 2;
    s.TimeOut[PortKindBarcode] = 120;
    s.Port[PortKindRegister] = 1;
    s.Baud[PortKindRegister] = 38400;
    s.Connections = {SampleConnection("shop", 1), SampleConnection("bar", 2)};
    s.Current = 1;
    s.Journale = true;
    s.DobZarMode = 2;
    s.LastECR = 5;
    s.MoneyPokladny = {SampleRegister(2, "first", "/e2", "/i2"), SampleRegister(5, "second", "/e5", "/i5")};
    return s;
}

// Each test gets a fresh dialog under language base 27000, wired to the fake editors. A
// ScriptedMessages member takes the message boxes instead of showing them.
class NastaveniDialog : public ::testing::Test {
protected:
    LanguageScope m_language{27000};
    void SetUp() override
    {
        dialog = std::make_unique<TNastaveniDialog>();
        dialog->Editors = &editors;
    }
    // The dialog is dropped here, before the fixture's destructor tears down the fake editors, the
    // message script and the language scope.
    void TearDown() override
    {
        dialog.reset();
    }
    // Rights are applied before the settings are loaded. The right defaults to on, so most tests
    // can edit.
    void Open(const TNastaveni &settings, bool right = true)
    {
        dialog->ApplyUserRights(right);
        dialog->LoadFromNastaveni(settings);
    }

    FakeEditors editors;
    ScriptedMessages messages;
    std::unique_ptr<TNastaveniDialog> dialog;
};

TEST_F(NastaveniDialog, FillsFromTheSettingsAndGivesThemBackUnchanged)
{
    const TNastaveni s = Sample();
    Open(s);
    EXPECT_TRUE(dialog->IRCCheck->isChecked());
    // Not set in Sample, so this is the default state of the quiet box.
    EXPECT_FALSE(dialog->PotichuCheck->isChecked());
    EXPECT_TRUE(dialog->SystemNactiCheck->isChecked());
    EXPECT_TRUE(dialog->OverFlowCheck->isChecked());
    // Hidden even though Registry is true in the sample.
    EXPECT_TRUE(dialog->RegistryCheck->isHidden());
    EXPECT_EQ(dialog->BCRComEdit->text(), QStringLiteral("COM4"));
    EXPECT_EQ(dialog->BCRComUpDown->value(), 4);
    EXPECT_EQ(dialog->BCRRychlCombo->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(dialog->BCRDatBituCombo->currentText(), QStringLiteral("7"));
    EXPECT_EQ(dialog->BCRParitaCombo->currentIndex(), 3);
    EXPECT_EQ(dialog->BCRStopBitCombo->currentText(), QStringLiteral("2"));
    // BCRRTS false is shown as the second entry of the RTS combo.
    EXPECT_EQ(dialog->BCRRTSCombo->currentIndex(), 1);
    EXPECT_EQ(dialog->BCRTimeOutEdit->text(), QStringLiteral("120"));
    EXPECT_EQ(dialog->MoneyDobZarModeCombo->currentIndex(), 2);
    ASSERT_EQ(dialog->PripojeniList->count(), 2);
    EXPECT_EQ(dialog->PripojeniList->item(1)->text(), QStringLiteral("bar"));
    // The connection list starts with nothing selected even though Current is 1, while the
    // register list selects its first row.
    EXPECT_EQ(dialog->PripojeniList->currentRow(), -1);
    EXPECT_EQ(dialog->MoneyPoklList->currentRow(), 0);
    EXPECT_TRUE(dialog->BCRTimeOutEdit->isHidden());
    // The accounting page has no tab.
    EXPECT_FALSE(dialog->PageControl->isTabVisible(dialog->PageControl->indexOf(dialog->MoneySheet)));

    // The copy is spoiled on purpose: both lists are emptied and Overflow flipped. The equality
    // check then holds only if saving writes the lists and the check box back.
    TNastaveni back = s;
    back.Connections.clear();
    back.MoneyPokladny.clear();
    back.Overflow = false;
    dialog->SaveToNastaveni(back);
    EXPECT_EQ(back, s);
    // A plain fill-and-save round trip raises no message box.
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(NastaveniDialog, WithoutRight8ItCanOnlyBeLookedAt)
{
    // Opened without the right, so the controls are disabled.
    Open(Sample(), false);
    EXPECT_FALSE(dialog->OKButton->isEnabled());
    EXPECT_TRUE(dialog->StornoButton->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{
             dialog->JazykCombo, dialog->IRCCheck, dialog->PotichuCheck, dialog->BCRCheck, dialog->BCRComEdit,
             dialog->BCRRychlCombo, dialog->BCRRTSCombo, dialog->PripPridatButton, dialog->PripSmazatButton,
             dialog->MoneyKlicCheck, dialog->MoneyDobZarModeCombo, dialog->MoneyPridatPoklButton,
             dialog->MoneyOdebratPoklButton})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Looking is allowed: the reader test, the properties of a connection (opened on Storno).
    EXPECT_TRUE(dialog->BCRTestButton->isEnabled());
    // With no answer queued, the fake editor returns false. The properties window is asked to
    // focus Storno and carries no config right.
    EXPECT_TRUE(dialog->PripZmenitButton->isEnabled());
    dialog->PripojeniList->setCurrentRow(0);
    dialog->PripZmenitButtonClick();
    ASSERT_EQ(editors.calls.size(), 1u);
    EXPECT_EQ(editors.calls[0].Asked.FocusOn, ISettingsEditors::Focus::Storno);
    EXPECT_FALSE(editors.calls[0].Asked.ConfigRight);
    // Buttons that are off do nothing, even when called.
    dialog->PripSmazatButtonClick();
    dialog->PripPridatButtonClick();
    EXPECT_EQ(editors.calls.size(), 1u);
    EXPECT_EQ(dialog->Connections().size(), 2u);

    // With the right, the reader's parameters follow the reader box.
    dialog->ApplyUserRights(true);
    EXPECT_TRUE(dialog->BCRComEdit->isEnabled());
    dialog->BCRCheck->setChecked(false);
    dialog->BCRCheckClick();
    EXPECT_FALSE(dialog->BCRComEdit->isEnabled());
    // The reader test button follows the reader box, just like the port fields.
    EXPECT_FALSE(dialog->BCRTestButton->isEnabled());
}

TEST_F(NastaveniDialog, PortTextAndUpDownFollowEachOther)
{
    Open(Sample());
    struct Case {
        const char *text;
        int port;
    };
    // Only uppercase "COM" followed by a number in 1..255 is a port. Zero, 256, lowercase and a
    // missing number all give -1, and "COM12" gives 12.
    for (const Case &c : {Case{"COM0", -1}, Case{"COM256", -1}, Case{"com3", -1}, Case{"COM", -1}, Case{"COM12", 12}}) {
        dialog->BCRComEdit->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dialog->GetBCRComPort(), c.port) << c.text;
    }
    // The last valid text moved the up-down to 12; moving the up-down to 13 rewrites the text in
    // turn.
    EXPECT_EQ(dialog->BCRComUpDown->value(), 12);
    dialog->BCRComUpDown->setValue(13);
    EXPECT_EQ(dialog->BCRComEdit->text(), QStringLiteral("COM13"));
}

TEST_F(NastaveniDialog, ReaderChecksShowTheirMessageOnTheReaderPage)
{
    TNastaveni s = Sample();
    // The reader is switched off, but its parameters are still checked on OK.
    s.BCR = false; // checked all the same
    s.Baud[PortKindBarcode] = 1200;
    Open(s);
    // 1200 is not among the speeds in the combo, so nothing is selected.
    EXPECT_EQ(dialog->BCRRychlCombo->currentIndex(), -1);
    // OK is pressed from the first page; the failed check must switch to the reader page.
    dialog->PageControl->setCurrentIndex(0);
    dialog->OKButtonClick();
    // result() keeps its initial Rejected value, because the dialog was never accepted.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, Text(209));
    EXPECT_EQ(messages.asked[0].title, dialog->windowTitle());
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->BCRSheet);

    // Speed index 0 stands for 4800, as the saved baud below shows. The port and the parity are
    // now both wrong.
    dialog->BCRRychlCombo->setCurrentIndex(0);
    dialog->BCRComEdit->setText(QStringLiteral("COM0"));
    dialog->BCRParitaCombo->setCurrentIndex(-1);
    dialog->OKButtonClick();
    EXPECT_EQ(messages.asked.back().text, Text(208)); // the port comes first
    dialog->BCRComEdit->setText(QStringLiteral("COM2"));
    dialog->OKButtonClick();
    // With the port valid, the parity check reports (language text 211).
    EXPECT_EQ(messages.asked.back().text, Text(211));
    // Parity index 4 is saved as 'S'. After this the check raises no new message and OK accepts.
    dialog->BCRParitaCombo->setCurrentIndex(4);
    dialog->OKButtonClick();
    EXPECT_EQ(messages.asked.size(), 3u);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Saving into a fresh value shows that each reader field is taken from the controls.
    TNastaveni back;
    dialog->SaveToNastaveni(back);
    EXPECT_EQ(back.Parity[PortKindBarcode], 'S');
    EXPECT_EQ(back.Baud[PortKindBarcode], 4800);
    EXPECT_EQ(back.Port[PortKindBarcode], 2);
}

TEST_F(NastaveniDialog, ConnectionsAreAddedChangedAndRemovedOnTheWindowsCopy)
{
    const TNastaveni s = Sample();
    Open(s);
    // Add: the defaults of a new connection; the new one is appended and selected.
    editors.answers.push_back([](RegisterFields &f) {
        f.Name = "office";
        f.Link = LinkFields::Tcpip;
        f.IPAddress = "127.0.0.1";
        f.IPPortText = "14000";
        f.IPTimeOutText = "900";
        return true;
    });
    dialog->PripPridatButtonClick();
    ASSERT_EQ(editors.calls.size(), 1u);
    EXPECT_TRUE(editors.calls[0].Asked.Adding);
    EXPECT_EQ(editors.calls[0].Asked.FocusOn, ISettingsEditors::Focus::Name);
    // These defaults were handed to the editor before the script changed them.
    EXPECT_EQ(editors.calls[0].Fields.PortText, "COM1");
    EXPECT_EQ(editors.calls[0].Fields.TimeOutText, "4000");
    ASSERT_EQ(dialog->Connections().size(), 3u);
    // The new entry is appended and selected. Its link type becomes the TCPIP flag, and its
    // timeout text is parsed into a number.
    EXPECT_EQ(dialog->PripojeniList->currentRow(), 2);
    EXPECT_TRUE(dialog->Connections()[2].TCPIP);
    EXPECT_EQ(dialog->Connections()[2].TimeOut, 900);

    // Properties: filled from the entry; Storno changes nothing, OK writes back.
    dialog->PripojeniList->setCurrentRow(0);
    // With no answer queued the editor acts as Storno. It was still filled from row 0, and that
    // entry stays equal to the original.
    dialog->PripZmenitButtonClick();
    EXPECT_EQ(editors.calls[1].Fields.Name, "shop");
    EXPECT_EQ(editors.calls[1].Fields.BaudIndex, 2); // 9600
    EXPECT_EQ(dialog->Connections()[0], s.Connections[0]);
    editors.answers.push_back([](RegisterFields &f) {
        f.Name = "shop 2";
        return true;
    });
    // OK with a new name updates both the entry and the list text, and row 0 stays selected.
    dialog->PripZmenitButtonClick();
    EXPECT_EQ(dialog->Connections()[0].Name, "shop 2");
    EXPECT_EQ(dialog->PripojeniList->item(0)->text(), QStringLiteral("shop 2"));
    EXPECT_EQ(dialog->PripojeniList->currentRow(), 0);

    // Remove asks first: No keeps it, Yes removes it and leaves nothing selected.
    dialog->PripojeniList->setCurrentRow(1);
    // The confirmations are answered in order: the first removal attempt gets No, the second Yes.
    messages.answers = {QMessageBox::No, QMessageBox::Yes};
    dialog->PripSmazatButtonClick();
    EXPECT_EQ(dialog->Connections().size(), 3u);
    // The expected question is language string 679 with its first "%s" replaced by the entry's
    // name.
    std::string question = LoadLangString(679);
    question.replace(question.find("%s"), 2, "bar");
    EXPECT_EQ(messages.asked.back().text, platform::ToQ(question));
    EXPECT_EQ(messages.asked.back().icon, QMessageBox::Question);
    dialog->PripSmazatButtonClick();
    ASSERT_EQ(dialog->Connections().size(), 2u);
    // After "bar" at row 1 is removed, the added "office" moves up to index 1 and the selection is
    // cleared.
    EXPECT_EQ(dialog->Connections()[1].Name, "office");
    EXPECT_EQ(dialog->PripojeniList->currentRow(), -1);

    // The settings get the lists back; the current connection is the command's business.
    TNastaveni back = s;
    dialog->SaveToNastaveni(back);
    EXPECT_EQ(back.Connections, dialog->Connections());
    // back already held 1, and saving leaves Current at that value.
    EXPECT_EQ(back.Current, 1);
}

TEST_F(NastaveniDialog, ANewRegisterNeedsANumberNoEntryHas)
{
    Open(Sample());
    // The first answer types a number that the second register already uses.
    editors.answers.push_back([](RegisterFields &f) {
        f.NumberText = "5"; // taken
        f.Name = "third";
        return true;
    });
    // The second answer changes only the number. The name "third" survives because the window was
    // shown again with what was typed.
    editors.answers.push_back([](RegisterFields &f) {
        f.NumberText = "9";
        return true;
    });
    dialog->MoneyPridatPoklButtonClick();
    ASSERT_EQ(editors.calls.size(), 2u);
    // The proposed number is LastECR + 1 = 5 + 1, and the number field is editable when adding.
    EXPECT_EQ(editors.calls[0].Fields.NumberText, "6"); // LastECR + 1
    EXPECT_TRUE(editors.calls[0].Fields.NumberEditable);
    // The taken number is refused with a fixed message, and the editor is opened a second time.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QString::fromUtf8("Toto \xC4\x8D\xC3\xADslo m\xC3\xA1 ji\xC5\xBE n\xC4\x9Bkter\xC3\xA1 pokladna"));
    // Shown again with what was typed, the focus on the number.
    EXPECT_EQ(editors.calls[1].Fields.Name, "third");
    EXPECT_EQ(editors.calls[1].Asked.FocusOn, ISettingsEditors::Focus::Number);
    ASSERT_EQ(dialog->Pokladny().size(), 3u);
    EXPECT_EQ(dialog->Pokladny()[2].Number, 9);
    // LastECR follows the new register's number, 9.
    EXPECT_EQ(dialog->LastECR(), 9);
    EXPECT_EQ(dialog->MoneyPoklList->currentRow(), 2);

    // Properties: the number cannot change.
    dialog->MoneyPoklList->setCurrentRow(0);
    // The number typed here is ignored because the properties window locks it; only the rename is
    // kept.
    editors.answers.push_back([](RegisterFields &f) {
        f.NumberText = "77";
        f.Name = "renamed";
        return true;
    });
    dialog->MoneyZmenitPoklButtonClick();
    EXPECT_FALSE(editors.calls[2].Fields.NumberEditable);
    EXPECT_EQ(dialog->Pokladny()[0].Number, 2);
    EXPECT_EQ(dialog->Pokladny()[0].Name, "renamed");

    // Removing a register asks with the register's current name and, on Yes, drops row 0.
    messages.answers = {QMessageBox::Yes};
    dialog->MoneyOdebratPoklButtonClick();
    EXPECT_EQ(messages.asked.back().text,
              QString::fromUtf8("Opravdu si p\xC5\x99""ejete odebrat pokladnu \"renamed\"?"));
    EXPECT_EQ(dialog->Pokladny().size(), 2u);
    // Unlike a removed connection, which leaves no selection, the register list keeps row 0
    // selected.
    EXPECT_EQ(dialog->MoneyPoklList->currentRow(), 0);
}

TEST_F(NastaveniDialog, RegisterEntriesWithTheSameAccountingFolderRefuseOk)
{
    TNastaveni s = Sample();
    // Both entries export to the same folder, so OK is refused with a message naming both.
    s.MoneyPokladny = {SampleRegister(1, "A", "/same", "/i1"), SampleRegister(2, "B", "/same", "/i2")};
    Open(s);
    dialog->OKButtonClick();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("Pokladny \"A\" a \"B\"")));
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("export")));

    // Entries without folders (as the migration from the registry makes them) do not block.
    s.MoneyPokladny = {SampleRegister(1, "A"), SampleRegister(2, "B")};
    Open(s);
    dialog->OKButtonClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(messages.asked.size(), 1u);
}

TEST_F(NastaveniDialog, ReaderTestShowsWhatTheReaderSends)
{
    // A pseudo-terminal serves port 57, with the reader set to 9600 baud, 8 bits, no parity and 1
    // stop bit.
    testing_env::PtyPair pty(57);
    TNastaveni s = Sample();
    s.Port[PortKindBarcode] = 57;
    s.Baud[PortKindBarcode] = 9600;
    s.DatBit[PortKindBarcode] = 8;
    s.Parity[PortKindBarcode] = 'N';
    s.StopBit[PortKindBarcode] = 1;
    s.TimeOut[PortKindBarcode] = 50;
    Open(s);
    TTestBCRDialog &test = dialog->TestBCRDialog();
    // A short lamp time keeps the test fast.
    test.IndicatorMs = 10;
    QString shown;
    bool portOpen = false;
    // RunModal replaces the modal loop. The checks run while the test window would be open, with
    // the port open and polling active.
    test.RunModal = [&](QDialog &) {
        portOpen = test.PortOpen();
        EXPECT_TRUE(test.TestTimer->isActive());
        // A reading followed by CR LF is sent, and the poll is run at once instead of waiting for
        // the timer. The edit shows the reading without its line ending.
        pty.Send(std::string("\x31\x32\r\n"));
        test.TestTimerTimer();
        shown = test.BCREdit->text();
        // The lamp is lit without waiting here; no poll comes until it goes out, then polling
        // goes on.
        EXPECT_FALSE(test.TestTimer->isActive());
        EXPECT_TRUE(test.LampTimer->isActive());
        // A local loop waits for the lamp timer. The queued connection lets the dialog's own
        // timeout handling run first, which restarts polling. The single shot ends the wait after
        // 2 s if the lamp never fires.
        QEventLoop lamp;
        QObject::connect(test.LampTimer, &QTimer::timeout, &lamp, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(2000, &lamp, &QEventLoop::quit);
        lamp.exec();
        EXPECT_FALSE(test.LampTimer->isActive());
        EXPECT_TRUE(test.TestTimer->isActive());
        return int(QDialog::Accepted);
    };
    // After the test window closes, the port is closed, polling stops and the settings pointer is
    // cleared.
    dialog->BCRTestButtonClick();
    EXPECT_TRUE(portOpen);
    EXPECT_EQ(shown, QStringLiteral("12"));
    EXPECT_FALSE(test.PortOpen());
    EXPECT_FALSE(test.TestTimer->isActive());
    EXPECT_EQ(test.Settings, nullptr);
    EXPECT_TRUE(messages.asked.empty());

    // A port that cannot be opened: the error is shown and no test window opens.
    dialog->BCRComEdit->setText(QStringLiteral("COM58"));
    // VITM_COM58 is pointed at a path that does not exist, so opening COM58 fails. The variable is
    // unset straight after so later tests do not see it.
    setenv("VITM_COM58", "/nonexistent/ttyUSB9", 1);
    bool opened = false;
    test.RunModal = [&](QDialog &) {
        opened = true;
        return int(QDialog::Accepted);
    };
    dialog->BCRTestButtonClick();
    unsetenv("VITM_COM58");
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.asked.size(), 1u);
    // Only the open error is shown, and its text names sio_open.
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("sio_open")));
}

TEST_F(NastaveniDialog, TheLogButtonOpensTheTextLogBesideTheProgram)
{
    // The recorder keeps the paths the dialog asks to open instead of launching anything.
    RecordingShellOpener shell;
    Open(Sample());
    dialog->MoneyLogButtonClick();
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QString::fromStdString(AppLogFileName()));
    EXPECT_TRUE(shell.opened[0].endsWith(QStringLiteral("Log.txt")));
}

TEST_F(NastaveniDialog, TheReaderTimeOutTakesDigitsOnly)
{
    Open(Sample());
    QLineEdit *edit = dialog->BCRTimeOutEdit;
    // The edit is hidden in the sample, so it is enabled here to take the key events.
    edit->setEnabled(true);
    edit->clear();
    // x, minus and space are rejected. Digits are taken up to six characters, so the seventh, 7,
    // is dropped: "123456".
    for (const char *key : {"1", "x", "2", "-", " ", "3", "4", "5", "6", "7"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text(), QStringLiteral("123456")); // at most six characters
}

TEST_F(NastaveniDialog, LanguageTextsNameItsControlsAndFollowTheLanguage)
{
    // Every control named in each window's language table exists in that window.
    EXPECT_TRUE(widgets::MissingControls(*dialog, TNastaveniDialog::LanguageTexts()).empty());
    EXPECT_TRUE(widgets::MissingControls(dialog->TestBCRDialog(), TTestBCRDialog::LanguageTexts()).empty());
    EXPECT_EQ(dialog->windowTitle(), Text(735));
    EXPECT_EQ(dialog->ZpravyCheck->text(), Text(198) + QLatin1Char(' ') + Text(199));
    EXPECT_EQ(dialog->BCRParitaCombo->itemText(0), Text(344));
    EXPECT_EQ(dialog->BCRRTSCombo->itemText(1), Text(466));
    EXPECT_EQ(dialog->TestBCRDialog().windowTitle(), Text(456));
    // Switching to base 12000 and applying the language twice shows that repeated calls rebuild
    // the combos. The count stays at 5, and the chosen parity index 3 is kept.
    LanguageScope language(12000);
    dialog->BCRParitaCombo->setCurrentIndex(3);
    dialog->ApplyLanguage();
    dialog->ApplyLanguage();
    EXPECT_EQ(dialog->windowTitle(), Text(735));
    EXPECT_EQ(dialog->BCRParitaCombo->count(), 5);
    EXPECT_EQ(dialog->BCRParitaCombo->currentIndex(), 3);
    EXPECT_EQ(dialog->BCRParitaCombo->itemText(0), QString::fromUtf8("sud\xC3\xA1"));
    EXPECT_EQ(dialog->PageControl->tabText(0), Text(454));
    EXPECT_EQ(widgets::WithoutMnemonic(dialog->TestBCRDialog().findChild<QLabel *>(QStringLiteral("Label1"))->text()), Text(457));
    EXPECT_EQ(dialog->JazykCombo->count(), 4);
    EXPECT_EQ(dialog->JazykCombo->itemText(2), QString::fromUtf8("\xC4\x8D" "esky"));
}

TEST_F(NastaveniDialog, PicturesOfThePages)
{
    // The language is applied before the settings are loaded. Each page is made current and events
    // are processed, so it is laid out before the grab.
    LanguageScope language(12000);
    dialog->ApplyLanguage();
    Open(Sample());
    dialog->show();
    for (auto [page, name] : {std::pair{dialog->ObecneSheet, "settings-general.png"},
                              std::pair{dialog->PokladnaSheet, "settings-connections.png"},
                              std::pair{dialog->BCRSheet, "settings-reader.png"}}) {
        dialog->PageControl->setCurrentWidget(page);
        QApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(ScreenshotPath(name)));
    }
    TTestBCRDialog &test = dialog->TestBCRDialog();
    // A sample code in the edit so the test window's picture shows a reading.
    test.BCREdit->setText(QStringLiteral("8594001234567"));
    test.show();
    QApplication::processEvents();
    EXPECT_TRUE(test.grab().save(ScreenshotPath("settings-reader-test.png")));
    test.hide();
}

} // namespace
