/*
 * Tests the main window's file commands (New, Open, Save, Save As and Exit) and the small file
 * dialogs, with the GUI offscreen and no real modal dialogs. The FileWindow fixture deletes the
 * settings ini and builds a fresh TMainForm for each test. It gives the form a file tree user
 * whose checks always pass, and replaces modal execution with a runner that records each dialog
 * title and answers the model dialog from flashIndex and fiscal. ScriptedMessages and
 * ScriptedFileDialogs take answers before an action runs and record every question in `asked`, so
 * tests script first, trigger an action, then inspect the open set, the window title and the
 * recorded questions. The free TEST cases build TNovyDialog, TZacatekDialog, TAboutDialog and
 * TPopisForm on their own under a LanguageScope.
 */
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "link/TNastaveni.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/file/FileCommands.h"
#include "mainwindow/file/TAboutDialog.h"
#include "mainwindow/file/TNovyDialog.h"
#include "mainwindow/file/TPopisForm.h"
#include "mainwindow/file/TZacatekDialog.h"
#include "mainwindow/table/DataArea.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/RecordingShellOpener.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "users/TManUser.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// An English main window offscreen whose model dialog picks `model` of the FLASH list.
class FileWindow : public ::testing::Test {
protected:
    // Declared first, so the language base is set before every other member is built and is still
    // held while they are destroyed; 27000 is the base the screenshot test files as "en".
    LanguageScope m_language{27000};
    void SetUp() override
    {
        // Deleting the ini before constructing the form makes it start from default settings
        // rather than from what an earlier test saved.
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form = std::make_unique<TMainForm>();
        form->resize(1000, 600);
        // Both callbacks answer true for any argument, so no check of the file tree holds back a
        // file or a cell in these tests.
        form->SetFileTreeUser({[](int) { return true; }, [](int, int) { return true; }});
        // Each dialog the form would run modally comes here instead; its title is recorded so
        // tests can count the dialogs shown, and the returned int stands for the dialog's exec
        // result.
        form->SetDialogRunnerForTesting([this](QDialog &dialog) {
            dialogs.push_back(dialog.windowTitle());
            if (auto *novy = qobject_cast<TNovyDialog *>(&dialog)) {
                // A negative flashIndex makes the model dialog answer as cancelled, before any row
                // is selected.
                if (flashIndex < 0)
                    return int(QDialog::Rejected);
                novy->PoklListViewFlash()->setCurrentRow(flashIndex);
                // Button id 1 of the radio group is checked for a fiscal set and id 0 otherwise,
                // so `fiscal` decides the Fiscal flag of a set made by New.
                novy->FiskalRadioGroup()->button(fiscal ? 1 : 0)->setChecked(true);
            }
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        // The form is destroyed before the ini is removed, so any settings it has written by then
        // are deleted too.
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    std::string Path(const std::string &name) const { return dir.path().toStdString() + "/" + name; }
    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    // Builds a non-fiscal set of the given model, puts one semicolon-separated row into file 3 and
    // saves it into the temporary directory, giving tests a valid file to open or to damage.
    std::string SavedFile(const std::string &name, const std::string &model)
    {
        auto set = FileCommands::BuildNewSet(model, false, {});
        set->GetSoubor(3)->AddRow(0, "1;11;Rohlik");
        ZefaDataFile::Save(*set, Path(name));
        return Path(name);
    }

    // QTemporaryDir deletes its directory and every file the tests wrote into it when the fixture
    // is destroyed.
    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    std::unique_ptr<TMainForm> form;
    std::vector<QString> dialogs;
    // The model list row the runner selects; the tests check the model name that row produces.
    int flashIndex = 6; // ECR 904F
    bool fiscal = false;
};

TEST_F(FileWindow, NewBuildsTheChosenModelWithItsTree)
{
    fiscal = true;
    Action("NovyMenu")->trigger();
    ASSERT_NE(form->OpenSet(), nullptr);
    EXPECT_EQ(form->OpenSet()->ModelName, "ECR 904F");
    EXPECT_TRUE(form->OpenSet()->Fiscal);
    EXPECT_FALSE(form->OpenSet()->Modified);
    EXPECT_NE(form->FileTree().FileNode(3), nullptr);
    EXPECT_TRUE(Action("UlozitMenu")->isEnabled());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], platform::ToQ(LoadLangString(74)));
    // New remembers the chosen model under "NovyPokl" in the platform registry.
    EXPECT_EQ(platform::Registry().ReadString("NovyPokl"), "ECR 904F");

    // A modified set: Cancel at the save question keeps it, and no model dialog comes.
    form->OpenSet()->Modified = true;
    // Comparing pointers shows that Cancel kept the very same set object and that no new one
    // replaced it.
    const TSoubory *before = form->OpenSet();
    messages.answers = {QMessageBox::Cancel};
    Action("NovyMenu")->trigger();
    EXPECT_EQ(form->OpenSet(), before);
    EXPECT_EQ(dialogs.size(), 1u);
    ASSERT_EQ(messages.asked.size(), 1u);
    // The save question offers three buttons, so Cancel is a real choice that stops New, separate
    // from No.
    EXPECT_EQ(messages.asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

TEST_F(FileWindow, OpenShowsTheFileAndADamagedFileLeavesTheOpenSet)
{
    const std::string good = SavedFile("good.zfd", "ECR 707T/707TF");
    files.Choose(QString::fromStdString(good));
    Action("OtevritMenu")->trigger();
    ASSERT_NE(form->OpenSet(), nullptr);
    EXPECT_EQ(form->OpenSet()->ModelName, "ECR 707T/707TF");
    EXPECT_EQ(form->OpenSet()->FileName, good);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VIT-Manager v. 3.04.05 - [") + QString::fromStdString(good) + QLatin1Char(']'));
    EXPECT_NE(form->FileTree().FileNode(3), nullptr);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].title, QStringLiteral("Open"));
    EXPECT_TRUE(files.asked[0].mustExist);
    EXPECT_TRUE(messages.asked.empty());

    // Keeping only the first half of a valid file's bytes gives a damaged file that the loader
    // must reject.
    const std::string bytes = testing_env::ReadFile(good);
    testing_env::WriteFile(Path("cut.zfd"), bytes.substr(0, bytes.size() / 2));
    const TSoubory *before = form->OpenSet();
    const QString caption = form->windowTitle();
    files.Choose(QString::fromStdString(Path("cut.zfd")));
    Action("OtevritMenu")->trigger();
    // A failed load leaves the previous set, its pointer and the window title exactly as they
    // were.
    EXPECT_EQ(form->OpenSet(), before);
    EXPECT_EQ(form->windowTitle(), caption);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Open file"));
    // Even on failure the override cursor is restored and the progress bar is hidden again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("ProgressBar"))->isVisible());
}

TEST_F(FileWindow, OpenShowsTheLoadWarningsOfAFileThatLoaded)
{
    // Table 7 is no table of the ECR 21T: its row is dropped and the user is told.
    testing_env::WriteFile(Path("old.wzm"), "WZM2\r\nECR 21T\r\n1250\r\n|\r\n~FILE3\r\n1|99|PLU|\r\n~FILE7\r\n1|2|3|\r\n");
    // OpenStartFile still returns true when rows were dropped: the warnings go in a message, not
    // into a failure.
    EXPECT_TRUE(form->FileMenu().OpenStartFile(platform::Path(Path("old.wzm"))));
    ASSERT_NE(form->OpenSet(), nullptr);
    EXPECT_EQ(form->OpenSet()->ModelName, "ECR 21T");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("old.wzm"))) << messages.asked[0].text.toStdString();
    // The warning names the file and reports table 7 with its one dropped row.
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("7 (7): 1"))) << messages.asked[0].text.toStdString();

    // Header values an older program wrote and the format reads: the file opens, the user is
    // told what was taken, and a save writes it as read.
    {
        // The header is written line by line through TDataStream, because these odd values cannot
        // be produced by saving a set.
        TDataStream stream(Path("header.zfd"), 0);
        stream.OpenWrite();
        for (const char *line : {"ZEFA4FILE", "x7", "ECR 904F", "fiskal", "1250", "", "~FILE3", "1|99|PLU|",
                                 "ENDOFZEFA3FILE"})
            stream.WriteLine(line);
        stream.Close();
    }
    messages.asked.clear();
    EXPECT_TRUE(form->FileMenu().OpenStartFile(platform::Path(Path("header.zfd"))));
    EXPECT_EQ(form->OpenSet()->FileName, Path("header.zfd"));
    // The unreadable variant "x7" gives variant 0, and the fiscal line "fiskal" leaves the set
    // non-fiscal.
    EXPECT_EQ(form->OpenSet()->ModelVariant, 0);
    EXPECT_FALSE(form->OpenSet()->Fiscal);
    ASSERT_EQ(messages.asked.size(), 1u);
    const QString text = messages.asked[0].text;
    for (const char *part : {"line 2: the model variant \"x7\"", "line 4: the fiscal line \"fiskal\"",
                             "line 6: the separator line is empty"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << text.toStdString();
    // Marking the set modified makes the Save action write the file again under its own name.
    form->OpenSet()->Modified = true;
    Action("UlozitMenu")->trigger();
    EXPECT_FALSE(form->OpenSet()->Modified);
    messages.asked.clear();
    EXPECT_TRUE(form->FileMenu().OpenStartFile(platform::Path(Path("header.zfd"))));
    // Reopening after the save shows no message, which proves the save rewrote the header lines in
    // a form the loader accepts without remarks.
    EXPECT_TRUE(messages.asked.empty()) << "saved as read: nothing to say";
}

TEST_F(FileWindow, SaveAsWritesTheFileWithTheFiscalFilterAndSaveKeepsTheName)
{
    Action("NovyMenu")->trigger();
    ASSERT_NE(form->OpenSet(), nullptr);
    form->OpenSet()->Modified = true;
    const std::string target = Path("shop.zfd");
    // The second argument picks filter 2 in the save dialog; the set was made non-fiscal and is
    // fiscal after the save, so that filter decides the Fiscal flag.
    files.Choose(QString::fromStdString(target), 2);
    Action("UlozitJakoMenu")->trigger();
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(files.asked[0].save);
    // The dialog is offered filter 1 and the default suffix wvt, although the scripted answer
    // picks another filter.
    EXPECT_EQ(files.asked[0].filterIndex, 1);
    EXPECT_EQ(files.asked[0].defaultSuffix, QStringLiteral("wvt"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(target)));
    EXPECT_TRUE(form->OpenSet()->Fiscal);
    EXPECT_FALSE(form->OpenSet()->Modified);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VIT-Manager v. 3.04.05 - [") + QString::fromStdString(target) + QLatin1Char(']'));

    form->OpenSet()->GetSoubor(3)->AddRow(0, "7;77;Chleba");
    form->OpenSet()->Modified = true;
    form->findChild<QWidget *>(QStringLiteral("UlozitButton"))->setFocus();
    Action("UlozitMenu")->trigger();
    // The file dialog count is still one, so Save with a known FileName writes straight to it.
    EXPECT_EQ(files.asked.size(), 1u); // no dialog under its own name
    EXPECT_FALSE(form->OpenSet()->Modified);
    // Loading the file back shows that file 3 holds just the row added after Save As.
    EXPECT_EQ(ZefaDataFile::Load(target, 5)->GetSoubor(3)->Rows().size(), 1u);
}

// A cell the data file cannot hold refuses the save, and the table shows with the cursor on
// that very cell: the PLU table keeps its record numbers beside the rows, so the file's column
// is not the grid model's.
TEST_F(FileWindow, ASaveRefusedForACellShowsThatCell)
{
    Action("NovyMenu")->trigger();
    ASSERT_NE(form->OpenSet(), nullptr);
    // Because the PLU table has fixed columns, a file column and a grid column are not the same
    // index.
    TSoubor &plu = *form->OpenSet()->GetSoubor(3);
    ASSERT_GT(plu.FixedColumns, 0);
    plu.AddRow(-1, "1;11;Rohlik");
    plu.AddRow(-1, "2;22;Chleba");
    // Row(1) is the second record; its name cell gets the set's own separator, which the data file
    // cannot hold.
    plu.Row(1).SetCell(2, std::string("Chle") + form->OpenSet()->Separator + "ba");
    form->OpenSet()->Modified = true;
    files.Choose(QString::fromStdString(Path("refused.zfd")), 1);
    Action("UlozitJakoMenu")->trigger();
    EXPECT_FALSE(messages.asked.empty()) << "the refusal is shown";
    // Modified stays true because nothing was written.
    EXPECT_TRUE(form->OpenSet()->Modified);
    ASSERT_EQ(form->ShownFile(), &plu);
    const GridCoordinates::Cell cell = form->Data().CurrentCell();
    // The grid shows the second record at row 2 and its name at column 2, so the cursor lands on
    // the refused cell.
    EXPECT_EQ(cell.Row, 2) << "the second record";
    EXPECT_EQ(cell.Column, 2) << "the name";
}

TEST_F(FileWindow, ExitAsksTheCloseQuery)
{
    form->show();
    Action("NovyMenu")->trigger();
    form->OpenSet()->Modified = true;
    // Cancel at the save question stops the exit and the window stays visible.
    messages.answers = {QMessageBox::Cancel};
    Action("KonecMenu")->trigger();
    EXPECT_TRUE(form->isVisible());

    // With one entry in the queue, exit first asks the queued-closure question, titled with the
    // window's caption.
    form->AutoClosures().Queue.push_back(1);
    messages.answers = {QMessageBox::No};
    Action("KonecMenu")->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages.asked.back().text, platform::ToQ(FileCommands::QueuedClosureQuestion()));
    EXPECT_EQ(messages.asked.back().title, form->windowTitle());

    // Yes goes to the queued-closure question and No to the question after it; the window then
    // closes without saving and auto closure counts as not allowed.
    messages.answers = {QMessageBox::Yes, QMessageBox::No};
    Action("KonecMenu")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages.asked.back().text, platform::ToQ(LoadLangString(72)));
    EXPECT_FALSE(form->AutoClosureAllowed());
}

TEST_F(FileWindow, StartWithAModelCodeCreatesItWithoutADialog)
{
    // A "/MODEL=" argument names the model, so New builds that set without running the model
    // dialog; this runner rejects every dialog, and an empty title list proves none was shown.
    form = std::make_unique<TMainForm>(std::vector<std::string>{"/MODEL=904"});
    form->SetDialogRunnerForTesting([this](QDialog &d) {
        dialogs.push_back(d.windowTitle());
        return int(QDialog::Rejected);
    });
    form->FileMenu().New();
    // A second New on the new, unmodified set still shows no dialog, neither a save question nor a
    // model choice.
    form->FileMenu().New();
    ASSERT_NE(form->OpenSet(), nullptr);
    EXPECT_EQ(form->OpenSet()->ModelName, "ECR 904F");
    EXPECT_TRUE(dialogs.empty());
}

// The start: the welcome dialog's "new file" leads to New, "open file" to Open.
TEST_F(FileWindow, WelcomeDialogAtStartLeadsToNewOrOpen)
{
    const std::string good = SavedFile("good.zfd", "ECR 707T/707TF");
    for (const char *button : {"NovyButton", "OpenButton"}) {
        SCOPED_TRACE(button);
        form = std::make_unique<TMainForm>();
        form->SetFileTreeUser({[](int) { return true; }, [](int, int) { return true; }});
        // The welcome dialog is answered by clicking the named button and returning the result it
        // set; a following model dialog gets row 6.
        form->SetDialogRunnerForTesting([this, button](QDialog &dialog) {
            if (auto *welcome = qobject_cast<TZacatekDialog *>(&dialog)) {
                welcome->findChild<QPushButton *>(QString::fromLatin1(button))->click();
                return welcome->result();
            }
            if (auto *novy = qobject_cast<TNovyDialog *>(&dialog))
                novy->PoklListViewFlash()->setCurrentRow(6);
            return int(QDialog::Accepted);
        });
        files.Choose(QString::fromStdString(good));
        // The welcome dialog is started by the form's timer, so the test starts it after 1 ms and
        // pumps events until a set opens or 2000 ms have passed.
        form->Timer(TimerId::ZacatekTimer)->start(1);
        QElapsedTimer waited;
        waited.start();
        while (form->OpenSet() == nullptr && waited.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        ASSERT_NE(form->OpenSet(), nullptr);
        EXPECT_EQ(form->OpenSet()->ModelName, std::string(button) == "NovyButton" ? "ECR 904F" : "ECR 707T/707TF");
        // Clearing leaves no unused file dialog answer from the New pass for the next form.
        files.answers.clear();
    }
}

TEST(NovyDialog, KeepsExactlyOneItemSelectedAndRefusesOkWithoutOne)
{
    LanguageScope language(27000);
    ScriptedMessages messages;
    TNovyDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Make a new file"));
    // Flash family row 5 with both other fields 0; the dialog must select exactly that one item.
    dialog.SetSelection({NovyChoice::Family::Flash, 5, 0, 0});
    EXPECT_EQ(dialog.SelectedModelName(), "ECR 841F");
    auto selected = [&] {
        return dialog.PoklListViewEprom()->selectedItems().size() + dialog.PoklListViewFlash()->selectedItems().size();
    };
    EXPECT_EQ(selected(), 1);
    // Choosing a row in the other list clears the first list's selection, so the selected count
    // stays one across both lists.
    dialog.PoklListViewEprom()->setCurrentRow(6);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(dialog.SelectedModelName(), "ECR 903F");
    dialog.PoklListViewFlash()->setCurrentRow(0);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(dialog.SelectedModelName(), "ECR 512T/512TF");

    dialog.PoklListViewFlash()->clearSelection();
    dialog.show();
    // With no item selected, OK shows a message titled like the dialog, leaves the dialog open and
    // keeps its result Rejected.
    dialog.OKButtonClick();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("The type of ECR must be selected."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Make a new file"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Fixed choices force fiscal to 0 and disable the radio group, so the user cannot change it.
    dialog.SetChoicesFixed(true);
    EXPECT_EQ(dialog.Selection().Fiskal, 0);
    EXPECT_FALSE(dialog.findChild<QWidget *>(QStringLiteral("FiskalRadioGroup"))->isEnabled());
}

TEST(SmallForms, WelcomeChoicesAboutTextAndDescriptionEscape)
{
    LanguageScope language(27000);
    struct Case {
        const char *button;
        int result;
        int volba;
    };
    // Volba records the choice: 1 for new, 2 for open and 0 for cancel, which alone gives
    // Rejected.
    for (const Case &c : {Case{"NovyButton", QDialog::Accepted, 1}, Case{"OpenButton", QDialog::Accepted, 2},
                          Case{"StornoButton", QDialog::Rejected, 0}}) {
        TZacatekDialog dialog;
        dialog.show();
        EXPECT_EQ(dialog.NazevLabel1()->text(), QStringLiteral("Welcome to"));
        EXPECT_EQ(dialog.NazevLabel2()->text(), QStringLiteral("VIT-Manager!"));
        // The first button's caption is at least 225 pixels wide in the button's own font.
        EXPECT_GE(dialog.NovyButton()->fontMetrics().horizontalAdvance(dialog.NovyButton()->text()), 225);
        // The first choice has the focus and shows it before any Tab.
        EXPECT_EQ(dialog.focusWidget(), dialog.NovyButton());
        EXPECT_TRUE(dialog.testAttribute(Qt::WA_KeyboardFocusChange));
        dialog.findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(dialog.result(), c.result) << c.button;
        EXPECT_EQ(dialog.Volba, c.volba) << c.button;
    }
    const QFontMetrics metrics(QApplication::font());
    // The padded caption reaches at least 100 pixels, and dropping its last character falls short,
    // so padding adds no more than needed; it still begins with the text it was given.
    const QString padded = TZacatekDialog::PadCaption(QStringLiteral("Open   "), metrics, 100);
    EXPECT_GE(metrics.horizontalAdvance(padded), 100);
    EXPECT_LT(metrics.horizontalAdvance(padded.chopped(1)), 100);
    EXPECT_TRUE(padded.startsWith(QStringLiteral("Open ")));

    TAboutDialog about;
    about.show();
    EXPECT_EQ(about.NazevLabel()->text(), QStringLiteral("VIT-Manager v. 3.04.05"));
    RecordingShellOpener shell;
    about.WebLabelClick();
    about.MailLabelClick();
    about.MailLabel()->clear();
    // A click with an empty mail label opens nothing, so the shell records exactly two openings.
    about.MailLabelClick();
    EXPECT_EQ(shell.opened, (QStringList{QStringLiteral("http://www.ferrovant.example"),
                                         QStringLiteral("mailto:info@ferrovant.example")}));

    TPopisForm popis;
    // The lines are joined with newlines into the memo; Escape then hides the form.
    popis.SetLines({"first", "second"});
    popis.show();
    EXPECT_EQ(popis.PopisMemo()->toPlainText(), QStringLiteral("first\nsecond"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&popis, &escape);
    EXPECT_FALSE(popis.isVisible());
}

// The welcome dialog's flat buttons show nothing but a focus frame: the style is told to draw it
// at once, not only after the first key.
// The welcome picture is the icon's own drawing at the largest size it has up to 64 pixels, never
// a larger picture decoded and scaled down; an icon drawn only larger is scaled to 64.
TEST(SmallForms, TheWelcomePictureIsTheLargestDrawingUpTo64Pixels)
{
    const struct {
        std::vector<int> sizes;
        int expected;
    } cases[] = {{{16, 48, 512}, 48}, {{32, 64, 128}, 64}, {{128, 512}, 64}, {{24}, 24}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.sizes));
        QIcon icon;
        for (int side : c.sizes) {
            QPixmap drawing(side, side);
            // Only the expected size is drawn green, so a green centre proves that drawing was
            // used as it is and not scaled from another.
            drawing.fill(side == c.expected ? Qt::green : Qt::red);
            icon.addPixmap(drawing);
        }
        const QImage picture = TZacatekDialog::DesktopPicture(icon).toImage();
        EXPECT_EQ(picture.size(), QSize(c.expected, c.expected));
        const bool drawnAtThatSize = std::find(c.sizes.begin(), c.sizes.end(), c.expected) != c.sizes.end();
        // The colour is checked only when a drawing of that exact size exists; a scaled result has
        // no such colour to expect.
        if (drawnAtThatSize) {
            EXPECT_EQ(picture.pixelColor(c.expected / 2, c.expected / 2), QColor(Qt::green));
        }
    }
}

TEST(SmallForms, TheWelcomeDialogShowsItsFocusBeforeTheFirstKey)
{
    LanguageScope language(27000);
    TZacatekDialog dialog;
    dialog.show();
    // Activating the window and focusing with ActiveWindowFocusReason gives the button focus the
    // way a dialog gets it when shown.
    QApplication::setActiveWindow(&dialog);
    dialog.NovyButton()->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(dialog.NovyButton()->hasFocus());
    QStyleOption option;
    // initFrom copies the widget's state into the option, the same flags a style uses to decide
    // whether to draw a focus frame.
    option.initFrom(dialog.NovyButton());
    EXPECT_TRUE(option.state & QStyle::State_HasFocus);
    EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange) << "no focus frame before a key";
}

TEST(SmallForms, Screenshots)
{
    // The scope is made without a base; each pass sets its own base and the scope holds for both
    // passes.
    LanguageScope language;
    for (int base : {12000, 27000}) {
        Language::Current().SetBase(base);
        const std::string lang = base == 12000 ? "cs" : "en";
        TZacatekDialog welcome;
        welcome.show();
        // Events are processed once before grabbing so that each dialog has laid itself out and
        // painted.
        QApplication::processEvents();
        EXPECT_TRUE(welcome.grab().save(ScreenshotPath(("welcome-" + lang + ".png").c_str())));
        TNovyDialog novy;
        novy.setWindowTitle(platform::ToQ(LoadLangString(74)));
        // The model dialog is shown with flash row 5 selected and the last field of the selection
        // set to 1, so its picture shows a chosen model.
        novy.SetSelection({NovyChoice::Family::Flash, 5, 0, 1});
        novy.show();
        QApplication::processEvents();
        EXPECT_TRUE(novy.grab().save(ScreenshotPath(("novy-" + lang + ".png").c_str())));
        TAboutDialog about;
        about.show();
        QApplication::processEvents();
        EXPECT_TRUE(about.grab().save(ScreenshotPath(("about-" + lang + ".png").c_str())));
    }
}

} // namespace
