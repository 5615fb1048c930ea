// The journal page: what it shows per language, fiscal flag and reset right; the existing-file
// dialog keeping its choice; the page in the main window, read and cleared against the
// simulated register; screenshots in Czech and English.

#include "recordsforms/journal/JournalPage.h"
#include "link/ForbiddenLink.h"
#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/RegSimModel.h"
#include "records/journal/JournalFileFormat.h"
#include "records/print/PrintText.h"
#include "recordsforms/journal/JournalOpenCommand.h"
#include "recordsforms/journal/JournalPageInstaller.h"
#include "recordsforms/journal/JournalPrintCommand.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "recordsforms/journal/TZurnalSouborDialog.h"
#include "support/AllRights.h"
#include "support/Cp1250Text.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "users/TManUser.h"
#include "widgets/AccessibleNames.h"
#include "widgets/WindowTexts.h"
#include "widgets/Mnemonics.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Strips the mnemonic marker from a button's caption and converts it to std::string, so captions
// compare directly with the set's plain journal texts and language strings.
std::string Text(const QAbstractButton *button)
{
    return platform::FromQ(widgets::WithoutMnemonic(button->text()));
}

// Each test starts and ends without the settings ini file. The helpers share form, shell, page,
// sim and dir. OpenWindow must run before ShowJournalNode, and page is a plain pointer that is
// filled only by OpenWindow.
class JournalPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removing the ini here means every test reads default settings rather than values a
        // previous test or run left behind.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void TearDown() override
    {
        // The window goes first, then the simulator, and only then is the ini removed. Anything
        // the closing window writes, such as "ZurnalSifra", is deleted with it and never reaches
        // the next test.
        form.reset();
        sim.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    // Replaces the stored user with a fresh one named "U" holding only the given rights string. If
    // a window exists, its current user is swapped too, so a changed right shows the next time the
    // page is filled, without reopening. For example, "-----X--" sets only the sixth position,
    // which the tests call right 6.
    void Login(const std::string &rights)
    {
        m_user = TManUser();
        m_user.Name = "U";
        m_user.Rights = rights;
        if (form)
            form->Users().Current = m_user;
    }

    // A main window with the set open, its tree built and the journal page installed.
    void OpenWindow(bool fiscal)
    {
        // Assigning form destroys any earlier window before the new one exists. The shell is then
        // rebuilt over the new window because it takes the window by reference.
        form = std::make_unique<TMainForm>();
        // The user is set before the shell and page exist, so the page's first fill already sees
        // this user's rights.
        form->Users().Current = m_user;
        shell = std::make_unique<MainRecordsShell>(*form);
        form->resize(900, 520);
        // The tree is given AllRights() rather than the logged-in user, so the file nodes built
        // next do not vary with the rights a test is checking.
        form->SetFileTreeUser(AllRights());
        form->SetOpenSet(NewSet(kModel, fiscal));
        // The installer returns the page's holder; PageAs gives the JournalPage that later tests
        // click and inspect.
        page = InstallJournalPage(*shell, *shell)->PageAs<JournalPage>();
        form->BuildFileTree();
        form->show();
        // Lets show and layout run to completion before any caller reads visibility or geometry.
        QApplication::processEvents();
    }

    void ShowJournalNode()
    {
        // Selecting file node 87 in the tree is what brings up the journal page. ASSERT_NE in a
        // void helper returns only from this helper, not from the calling test.
        QTreeWidgetItem *node = form->FileTree().FileNode(87);
        ASSERT_NE(node, nullptr);
        form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(node);
        // Delivers the current-item change so the page has been filled before the caller checks
        // it.
        QApplication::processEvents();
    }

    std::unique_ptr<TMainForm> form;

    std::unique_ptr<MainRecordsShell> shell; // the records windows' view of form
    JournalPage *page = nullptr;
    // Stays empty except in the read-and-clear test, which starts a simulated register in it.
    std::unique_ptr<transfer_test::RegSim> sim;
    std::string dir;

private:
    // Private so tests change the user only through Login, which also keeps an open window's user
    // in step.
    TManUser m_user;
};

// Runs 16 cases, four language bases times fiscal times right 6, each on a standalone JournalPage
// driven by hooks instead of a main window. For example, base 39000 fiscal hides Zurnal2 and the
// check box and shows the label, while base 27000 non-fiscal hides both check box and label.
TEST_F(JournalPageTest, ShowsWhatLanguageFiscalFlagAndRightAllow)
{
    LanguageScope language;
    struct Language {
        int base;
        bool local; // Czech or Slovak
        bool slovak;
    };
    // Bases 12000 and 39000 are marked local, and only 39000 is also slovak, so it is the only row
    // that hides the clearing button.
    const Language languages[] = {
        {12000, true, false}, {27000, false, false}, {39000, true, true}, {51000, false, false}};
    for (const Language &language : languages)
        for (bool fiscal : {false, true})
            for (bool right : {false, true}) {
                // Each failure message carries the case, e.g. "12000 fiscal right 6", since the
                // loop body is otherwise identical for all 16 cases.
                SCOPED_TRACE(testing::Message()
                             << language.base << (fiscal ? " fiscal" : "") << (right ? " right 6" : ""));
                ::Language::Current().SetBase(language.base);
                auto set = NewSet(kModel, fiscal);
                // Entries 0 to 4 are read unconditionally below, so fewer than five texts would
                // index past the vector.
                ASSERT_GE(set->JournalTexts.size(), 5u);
                JournalPage::Hooks hooks;
                // shown is declared after set, so it is destroyed first and this hook never
                // returns a pointer to a freed set.
                hooks.OpenSet = [&set]() -> const TSoubory * { return set.get(); };
                hooks.ResetRight = [right] { return right; };
                hooks.Language = [] { return ::Language::Current().Base(); };
                // No parent is passed, so the page is a top-level widget, and show() is needed for
                // isVisible() to report anything but false.
                JournalPage shown(nullptr, hooks);
                shown.show();
                EXPECT_EQ(Text(shown.Zurnal1Button), set->JournalTexts[0]);
                EXPECT_EQ(Text(shown.Zurnal2Button), set->JournalTexts[1]);
                EXPECT_EQ(Text(shown.Zurnal4Button), set->JournalTexts[3]);
                EXPECT_EQ(Text(shown.ZurnalSifraCheck), set->JournalTexts[4]);
                EXPECT_EQ(platform::FromQ(shown.ZurnalSifraLabel->text()), LoadLangString(1981));
                // isVisible() is true only for a shown widget, so these checks depend on
                // shown.show() above.
                EXPECT_EQ(shown.Zurnal2Button->isVisible(), !language.slovak);
                EXPECT_EQ(shown.Zurnal2Button->isEnabled(), right);
                EXPECT_EQ(shown.ZurnalSifraCheck->isVisible(), language.local && !fiscal);
                EXPECT_EQ(shown.ZurnalSifraLabel->isVisible(), language.local && fiscal);
                EXPECT_TRUE(shown.Zurnal1Button->isVisible());
                EXPECT_TRUE(shown.Zurnal1Button->isEnabled());
                // The open button waits for the journal-open command.
                EXPECT_TRUE(shown.Zurnal4Button->isVisible());
                EXPECT_FALSE(shown.Zurnal4Button->isEnabled());
                // A hidden choice never counts.
                shown.ZurnalSifraCheck->setChecked(true);
                EXPECT_EQ(shown.SifraChecked(), language.local && !fiscal);
                EXPECT_TRUE(widgets::MissingControls(shown, JournalPage::LanguageTexts()).empty());
                // The prints: receipt copies only in Czech and Slovak; both wait for the command.
                EXPECT_EQ(Text(shown.Zurnal3Button), set->JournalTexts[set->JournalTexts.size() > 5 ? 5 : 2]);
                EXPECT_TRUE(shown.Zurnal3Button->isVisible());
                EXPECT_EQ(shown.Zurnal6Button->isVisible(), language.local);
                EXPECT_FALSE(shown.Zurnal3Button->isEnabled());
                EXPECT_FALSE(shown.Zurnal6Button->isEnabled());
                EXPECT_EQ(platform::FromQ(shown.ZurnalTiskLabel->text()), LoadLangString(896));
                // The three font-size items come from language strings 784, 785 and 786 in that
                // order.
                ASSERT_EQ(shown.ZurnalTiskCombo->count(), 3);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(platform::FromQ(shown.ZurnalTiskCombo->itemText(i)), LoadLangString(784 + i));
                // A screen reader announces each button by the caption the set gives it.
                for (QPushButton *button : {shown.Zurnal1Button, shown.Zurnal2Button, shown.Zurnal3Button,
                                            shown.Zurnal6Button, shown.Zurnal4Button})
                    EXPECT_EQ(widgets::AnnouncedName(*button).toStdString(), button->text().toStdString());
            }
    // The open command enables its button and runs on a click.
    ::Language::Current().SetBase(12000);
    // Empty hooks mean no open set and no language hook, so the buttons get no caption from a set.
    JournalPage shown(nullptr, {});
    // With no set open the buttons have no caption yet; the language table names them.
    EXPECT_EQ(platform::FromQ(widgets::AnnouncedName(*shown.Zurnal3Button)), LoadLangString(1350));
    int opened = 0;
    // Setting an open command is what enables Zurnal4; the loop above showed it disabled without
    // one.
    shown.SetOpenCommand([&opened] { ++opened; });
    EXPECT_TRUE(shown.Zurnal4Button->isEnabled());
    shown.Zurnal4Button->click();
    EXPECT_EQ(opened, 1);

    // The print buttons pass their Tag and the size; the stored size is chosen at start.
    JournalPage::Hooks hooks;
    // The stored size 2 selects the third combo item when the page is built.
    hooks.TiskPismoStored = [] { return 2; };
    hooks.Language = [] { return ::Language::Current().Base(); };
    JournalPage importing(nullptr, hooks);
    importing.show();
    EXPECT_EQ(importing.ZurnalTiskCombo->currentIndex(), 2);
    std::vector<std::pair<int, int>> prints;
    // Each print call records the button's tag and the combo index at click time.
    importing.SetPrintCommand([&prints](int tag, int size) { prints.emplace_back(tag, size); });
    importing.Zurnal3Button->click();
    importing.ZurnalTiskCombo->setCurrentIndex(0);
    importing.Zurnal6Button->click();
    // Zurnal3 sends tag 1 with the stored size 2; after the index is set to 0, Zurnal6 sends tag 2
    // with size 0.
    EXPECT_EQ(prints, (std::vector<std::pair<int, int>>{{1, 2}, {2, 0}}));
    // A language change keeps the chosen size.
    importing.ZurnalTiskCombo->setCurrentIndex(1);
    ::Language::Current().SetBase(27000);
    // Refilling after the switch to base 27000 rebuilds the combo texts, item 1 becomes "regular",
    // yet index 1 survives the refill.
    importing.Fill();
    EXPECT_EQ(importing.ZurnalTiskCombo->currentIndex(), 1);
    EXPECT_EQ(importing.ZurnalTiskCombo->itemText(1), QStringLiteral("regular"));
    // A stored index out of range falls back to the first item.
    hooks.TiskPismoStored = [] { return 9; };
    // The hooks are reused with only the stored size changed. Index 9 is past the three items, so
    // the combo falls back to index 0.
    JournalPage outOfRange(nullptr, hooks);
    EXPECT_EQ(outOfRange.ZurnalTiskCombo->currentIndex(), 0);
}

TEST_F(JournalPageTest, ExistingFileDialogKeepsItsChoice)
{
    LanguageScope language(12000);
    TZurnalSouborDialog dialog;
    EXPECT_TRUE(widgets::MissingControls(dialog, TZurnalSouborDialog::LanguageTexts()).empty());
    EXPECT_EQ(platform::FromQ(dialog.windowTitle()), LoadLangString(279));
    EXPECT_EQ(platform::FromQ(widgets::WithoutMnemonic(dialog.JakRadioGroup->title())), LoadLangString(280));
    EXPECT_EQ(Text(dialog.JakRadioItem0), LoadLangString(281));
    EXPECT_EQ(Text(dialog.JakRadioItem1), LoadLangString(282));
    // A fresh dialog starts on item 0; the next steps show that later dialogs start on the
    // previous choice instead.
    EXPECT_EQ(dialog.ItemIndex(), 0) << "append is chosen at start";

    QString shownText;
    // RunModal replaces the real modal loop. This one records the file label Choose filled in,
    // picks item 1 and accepts, so Choose returns that index.
    dialog.RunModal = [&shownText](QDialog &d) {
        // The cast assumes RunModal receives the same TZurnalSouborDialog it was set on.
        auto &self = static_cast<TZurnalSouborDialog &>(d);
        shownText = self.SouborLabel->text();
        self.JakRadioItem1->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    };
    // Choose puts its argument into SouborLabel before running the modal step, which is why the
    // lambda saw "file".
    EXPECT_EQ(dialog.Choose(QStringLiteral("file")), 1);
    EXPECT_EQ(shownText, QStringLiteral("file"));
    // Next time the last choice is preselected; Storno gives -1.
    int preselected = -1;
    // Rejecting the dialog makes Choose return -1 whatever radio is selected; the lambda only
    // reads which item came preselected.
    dialog.RunModal = [&preselected](QDialog &d) {
        preselected = static_cast<TZurnalSouborDialog &>(d).ItemIndex();
        return static_cast<int>(QDialog::Rejected);
    };
    EXPECT_EQ(dialog.Choose(QStringLiteral("file")), -1);
    EXPECT_EQ(preselected, 1);
}

TEST_F(JournalPageTest, MainWindowShowsThePageAndKeepsTheChoice)
{
    LanguageScope language(12000);
    // Only right 6 is granted, enough to enable the clearing button on the first fill.
    Login("-----X--");
    OpenWindow(false);
    ShowJournalNode();
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->ZurnalSifraCheck->isVisible());
    EXPECT_TRUE(page->Zurnal2Button->isEnabled());
    EXPECT_FALSE(page->ZurnalSifraCheck->isChecked());
    page->ZurnalSifraCheck->setChecked(true);
    // Ticking the box updates the window's layout value at once; the window only writes it out
    // when it closes.
    EXPECT_TRUE(form->Layout().ZurnalSifra) << "written to \"ZurnalSifra\" when the window closes";
    // Without right 6 the clearing button is disabled the next time the page is filled.
    Login("--------");
    // Re-selecting the node that is already current triggers no change. Switching to node 1 and
    // back is what makes the page fill again with the rights of the new user.
    ShowJournalNode();
    form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(form->FileTree().FileNode(1));
    ShowJournalNode();
    EXPECT_FALSE(page->Zurnal2Button->isEnabled());
    // The new fill disables Zurnal2 for the user without rights but leaves the box as it was
    // ticked.
    EXPECT_TRUE(page->ZurnalSifraCheck->isChecked());
}

TEST_F(JournalPageTest, ReadAndClearAgainstTheRegister)
{
    LanguageScope language(12000);
    Login("XXXXXXXX");
    OpenWindow(false);
    dir = transfer_test::MakeDataDir("journal-page");
    // Writes the models file the simulator reads, built from the open set.
    transfer_test::WriteModels(dir + "/models.json", *form->OpenSet(), 11, 12);
    // The simulator's journal content, given as hex text lines.
    testing_env::WriteFile(dir + "/journal.hex",
                           "3026030500090701\n01000000000125500101\n3126030500091501\n");
    // The simulator runs against dir with the model and models file. On a failed start, StartError
    // explains why, and the test stops.
    sim = std::make_unique<transfer_test::RegSim>(
        dir, std::vector<std::string>{"--model", kModel, "--models", dir + "/models.json"});
    ASSERT_TRUE(sim->Ready()) << sim->StartError();
    TNastaveni &settings = form->Nastaveni();
    // NotConfirm, a loopback TCP address on the simulator's port, a 400 timeout for the register
    // port kind and one default connection selected as current make the read go to the simulator.
    settings.NotConfirm = true;
    settings.TCPIP = true;
    settings.TCPIPAddr = "127.0.0.1";
    settings.TCPIPPort = sim->Port();
    settings.TimeOut[PortKindRegister] = 400;
    settings.Connections.clear();
    settings.Connections.push_back(TPripojeni{});
    settings.Current = 0;
    // The dialog opens in the stored folder and the read stores the folder of the file chosen
    // there; a print offers that folder and stores nothing, whatever it opens.
    const std::string stored = dir + "/stored/";
    // Three separate folders show which folder each dialog offers and which one gets stored.
    const std::string chosen = dir + "/chosen/";
    const std::string printFolder = dir + "/printed/";
    for (const std::string &folder : {stored, chosen, printFolder})
        QDir().mkpath(QString::fromStdString(folder));
    // ZurnalDir is the stored journal folder that the save dialog must open in.
    platform::Registry().WriteString("ZurnalDir", stored);
    // The clock is a local, while the transfer window lives until TearDown, so it is detached
    // again at the end of the test.
    transfer_test::SkippingClock clock; // the protocol's pauses pass at once
    form->KomDialog()->SetClock(&clock);
    ShowJournalNode();
    page->ZurnalSifraCheck->setChecked(true);

    // One file is scripted for the save dialog, and one Yes answers the single question the read
    // asks.
    ScriptedFileDialogs dialogs;
    const std::string target = chosen + "zurnal.txt";
    dialogs.Choose(QString::fromStdString(target));
    ScriptedMessages messages;
    messages.answers.push_back(QMessageBox::Yes);
    page->Zurnal2Button->click();

    // The read asks exactly one file dialog: a save with no overwrite prompt, suffix txt, title
    // 52, filter 51, opened in the stored folder.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const widgets::FileDialogRequest &request = dialogs.asked[0];
    EXPECT_TRUE(request.save);
    EXPECT_FALSE(request.overwritePrompt);
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(platform::FromQ(request.title), LoadLangString(52));
    EXPECT_EQ(platform::FromQ(request.filter), LoadLangString(51));
    EXPECT_EQ(request.folder.Native(), stored);

    // The only message is a question under the product name that contains string 127. The saved
    // file then starts with the journal header shown.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Question);
    EXPECT_EQ(platform::FromQ(messages.asked[0].title), TMainForm::ProductName());
    EXPECT_TRUE(messages.asked[0].text.contains(platform::ToQ(LoadLangString(127))));
    EXPECT_EQ(ReadJournalFileHeader(target).Magic, "ZURNALZEFAMANAGERSOUBOR2");
    // At "hotovo" both bars of the transfer window stand at their end.
    const QProgressBar *bars[] = {form->KomDialog()->ProgressBar1, form->KomDialog()->ProgressBar2};
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(bars[i]->maximum(), 0);
        EXPECT_EQ(bars[i]->value(), bars[i]->maximum()) << "bar " << i + 1;
    }
    // The simulator is stopped here with exit status 0; everything after works on files only.
    EXPECT_EQ(sim->Stop(), 0);

    // The file just saved is no table export: the open says so in the user's words.
    {
        // Opening the saved journal as a table export is refused with a message naming string
        // 1997.
        QTemporaryDir temp;
        dialogs.Choose(QString::fromStdString(target));
        RunJournalOpen(*shell, *JournalViewerDialog(*shell), *JournalFileChoiceDialog(*shell),
                       temp.path().toStdString());
        // The extra message and file-dialog entries are popped so later counts start from one
        // each: one read message and one read dialog.
        ASSERT_EQ(messages.asked.size(), 2u);
        EXPECT_NE(platform::FromQ(messages.asked[1].text).find(LoadLangString(1997)), std::string::npos);
        messages.asked.pop_back();
        dialogs.asked.pop_back();
    }
    // The simulator logged a single reset, so the clear ran once.
    EXPECT_EQ(testing_env::ReadFile(dir + "/resets.log"), "reset 17\n");
    // The read stored the folder of the file chosen in its dialog, not the folder it opened in.
    EXPECT_EQ(platform::Registry().ReadString("ZurnalDir"), chosen);
    EXPECT_FALSE(form->IsCommBusy());
    EXPECT_TRUE(form->AutoClosureAllowed()) << "closures resumed after the read";
    EXPECT_EQ(form->GetSoubor(87)->RowCount(), 0);

    // The journal just read, printed both ways from the page: the size chosen is kept, the
    // journal folder offered and left as it was.
    std::vector<std::string> printed;
    // Prints go through RunJournalPrint with a hand-off that collects each joined print text
    // instead of printing.
    page->SetPrintCommand([this, &printed](int tag, int size) {
        RunJournalPrint(*shell, tag, size, [&printed](const PrintText &text) { printed.push_back(text.Joined()); });
    });
    // Every print opens a copy in printFolder, so a print that stored its folder would move
    // ZurnalDir away from chosen.
    const std::string printedCopy = printFolder + "zurnal.txt";
    QFile::copy(QString::fromStdString(target), QString::fromStdString(printedCopy));
    // Each round sets a size, then prints with Zurnal3 and Zurnal6, giving six texts. Even indexes
    // come from Zurnal3 and odd ones from Zurnal6. After each round the registry holds that
    // round's size.
    for (const int size : {2, 1, 0}) {
        page->ZurnalTiskCombo->setCurrentIndex(size);
        dialogs.Choose(QString::fromStdString(printedCopy));
        page->Zurnal3Button->click();
        dialogs.Choose(QString::fromStdString(printedCopy));
        page->Zurnal6Button->click();
        EXPECT_EQ(platform::Registry().ReadInteger("ZurnalTiskPismo", -1), size);
    }
    // Seven dialogs: the read's save dialog plus six print dialogs. Index 1 is the first print
    // dialog, an open dialog whose file must exist, titled 411.
    ASSERT_EQ(dialogs.asked.size(), 7u);
    EXPECT_FALSE(dialogs.asked[1].save);
    EXPECT_TRUE(dialogs.asked[1].mustExist);
    EXPECT_EQ(platform::FromQ(dialogs.asked[1].title), LoadLangString(411));
    // Every print dialog offered the stored folder chosen, even though the file came from
    // printFolder.
    for (size_t i = 1; i < dialogs.asked.size(); ++i)
        EXPECT_EQ(dialogs.asked[i].folder.Native(), chosen) << "print dialog " << i;
    EXPECT_EQ(messages.asked.size(), 1u) << "no refusal";
    ASSERT_EQ(printed.size(), 6u);
    const std::string title = LoadLangString(69);
    // printed[0] is Zurnal3 at size 2 and starts with the font header and title 69; printed[1] is
    // Zurnal6 at size 2, with its title converted through Cp.
    EXPECT_EQ(printed[0].rfind("TSKS1F[Courier New,9][" + title + "]", 0), 0u) << printed[0];
    EXPECT_EQ(printed[1].rfind(Cp("TSKS1F[Courier New,9][Kopie účtenek]"), 0), 0u) << printed[1];
    // Zurnal6 sets its table columns by size: size 2 in printed[1] uses one column of 100, size 1
    // in printed[3] two of 050, and size 0 in printed[5] three of 033, 033 and 034.
    EXPECT_NE(printed[1].find("[[[TB1W100[LTW100]"), std::string::npos);
    EXPECT_NE(printed[3].find("[[[TB1W100[LTW050,LTW050]"), std::string::npos);
    EXPECT_NE(printed[5].find("[[[TB1W100[LTW033,LTW033,LTW034]"), std::string::npos);
    EXPECT_EQ(platform::Registry().ReadString("ZurnalDir"), chosen) << "a print stores no folder";
    EXPECT_TRUE(form->AutoClosureAllowed());

    // A cancelled dialog prints nothing but keeps the size; a fiscal set refuses the file.
    dialogs.Cancel();
    // With the dialog cancelled, nothing is printed and no message appears.
    page->Zurnal3Button->click();
    EXPECT_EQ(printed.size(), 6u);
    // After the set turns fiscal, a chosen file is refused with warning 895 under the main title,
    // and nothing is printed.
    form->OpenSet()->Fiscal = true;
    dialogs.Choose(QString::fromStdString(target));
    page->Zurnal3Button->click();
    EXPECT_EQ(printed.size(), 6u);
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[1].icon, QMessageBox::Warning);
    EXPECT_EQ(platform::FromQ(messages.asked[1].title), TMainForm::MainTitle());
    EXPECT_EQ(platform::FromQ(messages.asked[1].text), LoadLangString(895));
    // A damaged file: UI 641, an empty line and the cause.
    form->OpenSet()->Fiscal = false;
    // Cutting the last 20 bytes damages the saved journal. Zurnal6 then reports string 641, a
    // blank line and the cause, and prints nothing.
    std::string bytes = testing_env::ReadFile(target);
    bytes.resize(bytes.size() - 20);
    const std::string damaged = dir + "/damaged.txt";
    testing_env::WriteFile(damaged, bytes);
    dialogs.Choose(QString::fromStdString(damaged));
    page->Zurnal6Button->click();
    EXPECT_EQ(printed.size(), 6u);
    ASSERT_EQ(messages.asked.size(), 3u);
    EXPECT_TRUE(messages.asked[2].text.startsWith(platform::ToQ(LoadLangString(641) + "\n\n")))
        << messages.asked[2].text.toStdString();
    EXPECT_TRUE(form->AutoClosureAllowed());
    // Detaches the local clock before it goes out of scope while the window lives on until
    // TearDown.
    form->KomDialog()->SetClock(nullptr);
}

TEST_F(JournalPageTest, RefusalsInTheWindowLeaveTheRegisterAlone)
{
    // Runs in base 27000 with all rights, so only the missing connection and then the denied file
    // stop the read.
    LanguageScope language(27000);
    Login("XXXXXXXX");
    OpenWindow(false);
    int linkOpened = 0;
    // The forbidden link counts every attempt to open a connection; with the connections cleared,
    // none may be made.
    form->KomDialog()->SetLinkFactory(transfer_test::ForbiddenLink(&linkOpened));
    form->Nastaveni().Connections.clear();
    ShowJournalNode();
    // The target is removed first so that the final existence check cannot pass on a file left by
    // an earlier run.
    const std::string target = testing_env::ProgramDir() + "refused.txt";
    QFile::remove(QString::fromStdString(target));

    // No connection chosen: the window says so and nothing is written.
    {
        // A file is scripted, but the refusal comes first: warning 1945 because no connection is
        // chosen.
        ScriptedFileDialogs dialogs;
        dialogs.Choose(QString::fromStdString(target));
        ScriptedMessages messages;
        page->Zurnal1Button->click();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(platform::FromQ(messages.asked[0].text), LoadLangString(1945));
    }
    // A user barred from the journal file: UI 759 under the main window's title, no dialog.
    form->Users().Current.DeniedFiles = "[87]";
    {
        // With file 87 denied, the click shows message 759 under the main title before any file
        // dialog opens.
        ScriptedFileDialogs dialogs;
        ScriptedMessages messages;
        page->Zurnal1Button->click();
        EXPECT_TRUE(dialogs.asked.empty());
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(platform::FromQ(messages.asked[0].title), TMainForm::MainTitle());
        EXPECT_EQ(platform::FromQ(messages.asked[0].text), LoadLangString(759));
    }
    // Neither refusal opened a link, wrote the file, left the transfer marked busy or blocked
    // automatic closures.
    EXPECT_EQ(linkOpened, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
    EXPECT_FALSE(form->IsCommBusy());
    EXPECT_TRUE(form->AutoClosureAllowed());
}

TEST_F(JournalPageTest, Screenshots)
{
    LanguageScope language;
    Login("XXXXXXXX");
    struct Shot {
        int base;
        bool fiscal;
        const char *name;
    };
    // Two Czech shots, plain and fiscal, and one English shot. Each builds a fresh window and
    // releases it before the next.
    for (const Shot &shot :
         {Shot{12000, false, "journal-page-cs.png"}, Shot{12000, true, "journal-page-cs-fiscal.png"},
          Shot{27000, false, "journal-page-en.png"}}) {
        ::Language::Current().SetBase(shot.base);
        OpenWindow(shot.fiscal);
        ShowJournalNode();
        ASSERT_TRUE(page->isVisible());
        EXPECT_TRUE(form->grab().save(ScreenshotPath(shot.name)));
        form.reset();
    }
    ::Language::Current().SetBase(12000);
    TZurnalSouborDialog dialog;
    // String 125 must contain "%s"; otherwise find returns npos and replace throws
    // std::out_of_range.
    std::string text = LoadLangString(125);
    text.replace(text.find("%s"), 2, "/data/zurnal.txt");
    dialog.SouborLabel->setText(platform::ToQ(text));
    // adjustSize fits the dialog to the longer label before it is grabbed.
    dialog.adjustSize();
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(ScreenshotPath("journal-existing-file-cs.png")));
}

} // namespace

// Covers the open command end to end: decoding with a department name from the set, viewing,
// printing, saving and appending, damaged input and the tool bar button.
TEST_F(JournalPageTest, OpenShowsTheJournalAndSavesEveryLine)
{
    LanguageScope language(12000);
    Login("XXXXXXXX");
    OpenWindow(false);
    TSoubory &set = *form->OpenSet();
    // Department 1 gets the name CHLEBA, which the decoder puts into each line read from the file.
    set.GetSoubor(1)->AddRow(-1, "1|CHLEBA|");
    QTemporaryDir dir;
    QTemporaryDir temp;
    const std::string folder = dir.path().toStdString() + "/";
    platform::Registry().WriteString("ZurnalDir", folder);
    const std::string source = folder + "tabulka.txt";
    // The source holds the same raw line twice, with suffixes ";1" and ";2" and CRLF endings.
    const std::string raw = "01000000001990000101";
    testing_env::WriteFile(source, raw + ";1\r\n" + raw + ";2\r\n");
    // Decoded with the name of department 1 from the set (the copies were empty before).
    const std::string line = "    CHLEBA                             1990.00 A";
    // The viewer joins decoded lines with "\n", while the saved file ends each line with "\r\n".
    const std::vector<std::string> decoded = {line, line};
    std::string expected;
    for (const std::string &line : decoded)
        expected += line + "\r\n";

    // Asking twice must return the same viewer, so hooks set on it here stay in place for every
    // later open.
    TZurnalDialog *viewer = JournalViewerDialog(*shell);
    EXPECT_EQ(viewer, JournalViewerDialog(*shell)) << "made once";
    EXPECT_TRUE(widgets::MissingControls(*viewer, TZurnalDialog::LanguageTexts()).empty());
    EXPECT_EQ(platform::FromQ(viewer->windowTitle()), LoadLangString(69));
    QString shown;
    std::vector<std::string> printed;
    viewer->PrintHandOff = [&printed](const PrintText &text) { printed = text.Lines(); };
    // Replaces the viewer's modal run: it records the memo text, takes the viewer screenshot,
    // clicks Tisk so PrintHandOff receives the lines, then accepts.
    viewer->RunModal = [&](QDialog &d) {
        auto &self = static_cast<TZurnalDialog &>(d);
        shown = self.ZurnalMemo->toPlainText();
        self.resize(560, 300);
        self.show();
        QApplication::processEvents();
        EXPECT_TRUE(self.grab().save(ScreenshotPath("journal-viewer-cs.png")));
        self.TiskButton->click();
        self.hide();
        return static_cast<int>(QDialog::Accepted);
    };
    // The existing-file dialog always answers append, so a second save adds to the file instead of
    // replacing it.
    TZurnalSouborDialog *choice = JournalFileChoiceDialog(*shell);
    choice->RunModal = [](QDialog &d) {
        static_cast<TZurnalSouborDialog &>(d).JakRadioItem0->setChecked(true); // append
        return static_cast<int>(QDialog::Accepted);
    };

    // The save dialog opens in the stored folder and stores the folder of its target.
    const std::string savedFolder = folder + "saved/";
    QDir().mkpath(QString::fromStdString(savedFolder));
    // Round 1's save dialog opens in the stored folder. It stores savedFolder, so round 2's dialog
    // opens there.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const std::string stored = round == 1 ? folder : savedFolder;
        ScriptedFileDialogs dialogs;
        dialogs.Choose(QString::fromStdString(source));
        dialogs.Choose(QString::fromStdString(savedFolder + "citelny.txt"));
        ScriptedMessages messages;
        messages.answers.push_back(QMessageBox::Yes);
        // Each open asks for the source, then a save target, answers Yes to question 419, and ends
        // with an information message naming citelny.txt.
        RunJournalOpen(*shell, *viewer, *choice, temp.path().toStdString());
        EXPECT_EQ(platform::FromQ(shown), decoded[0] + "\n" + decoded[1]);
        ASSERT_EQ(dialogs.asked.size(), 2u);
        EXPECT_TRUE(dialogs.asked[0].mustExist);
        EXPECT_EQ(platform::FromQ(dialogs.asked[0].title), LoadLangString(411));
        EXPECT_TRUE(dialogs.asked[1].save);
        EXPECT_EQ(dialogs.asked[1].folder.Native(), stored);
        EXPECT_EQ(platform::Registry().ReadString("ZurnalDir"), savedFolder);
        ASSERT_EQ(messages.asked.size(), 2u);
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Question);
        EXPECT_EQ(platform::FromQ(messages.asked[0].text), LoadLangString(419));
        EXPECT_EQ(messages.asked[1].icon, QMessageBox::Information);
        EXPECT_EQ(platform::FromQ(messages.asked[1].title), TMainForm::ProductName());
        EXPECT_TRUE(messages.asked[1].text.contains(QStringLiteral("citelny.txt")));
        // The second round appends to the file the first one wrote.
        std::string all;
        // After round n the file holds the two decoded lines n times: two lines in round 1, four
        // in round 2.
        for (int i = 0; i < round; ++i)
            all += expected;
        EXPECT_EQ(testing_env::ReadFile(savedFolder + "citelny.txt"), all);
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty()) << "no temporary file left";
        // The journal copy keeps one row after both rounds, so each open replaces the copies
        // rather than adding to them.
        EXPECT_EQ(set.JournalCopy(1)->RowCount(), 1) << "copies replaced, not appended";
        EXPECT_TRUE(form->AutoClosureAllowed());
    }
    // The viewer's printed lines include, at index 3, string 412 and the source path in double
    // brackets.
    ASSERT_GE(printed.size(), 5u);
    EXPECT_EQ(printed[3], "[[" + LoadLangString(412) + " " + source + "]]");

    // A damaged file: UI 420 with the cause; nothing shown, nothing saved, file 87 as it was.
    const int rows = set.GetSoubor(87)->RowCount();
    // A single raw line without the ";n" suffix is what makes the source damaged here.
    testing_env::WriteFile(source, raw + "\r\n");
    shown.clear();
    {
        ScriptedFileDialogs dialogs;
        dialogs.Choose(QString::fromStdString(source));
        ScriptedMessages messages;
        RunJournalOpen(*shell, *viewer, *choice, temp.path().toStdString());
        EXPECT_EQ(dialogs.asked.size(), 1u);
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(platform::FromQ(messages.asked[0].title), TMainForm::ProductName());
        // Takes string 420 up to its "%s". If it had none, find returns npos and the whole string
        // becomes the head.
        const std::string head = LoadLangString(420).substr(0, LoadLangString(420).find("%s"));
        EXPECT_EQ(platform::FromQ(messages.asked[0].text).rfind(head, 0), 0u);
        // In the user's words: which file the open takes and where a journal read is viewed.
        EXPECT_NE(platform::FromQ(messages.asked[0].text).find(LoadLangString(1997)), std::string::npos);
        // The text 1997 must itself contain string 6, so the message names the export command.
        EXPECT_NE(LoadLangString(1997).find(LoadLangString(6)), std::string::npos)
            << "names the export command";
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(set.GetSoubor(87)->RowCount(), rows);
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
    }
    // Cancel at the open dialog and No at the save question end quietly.
    {
        ScriptedFileDialogs dialogs;
        ScriptedMessages messages;
        // Nothing is scripted for the dialogs, and the open must end without raising any message
        // box.
        RunJournalOpen(*shell, *viewer, *choice, temp.path().toStdString());
        EXPECT_TRUE(messages.asked.empty());
    }
    // The tool bar's import button, shown with "/IMPORTZURNAL", runs the open once installed.
    auto *tool = form->findChild<QAbstractButton *>(QStringLiteral("Zurnal5Button"));
    // Zurnal4 was disabled until an open command was set, so it being enabled shows the installer
    // set one, as it did for the tool bar's Zurnal5Button.
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isEnabled());
    EXPECT_TRUE(page->Zurnal4Button->isEnabled());
}
