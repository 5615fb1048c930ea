/*
 * Drives the real main window through its widgets to check the table import and export and the
 * logo page end to end. The fixture removes the ini file and four registry values before each test
 * so no earlier run leaks a remembered folder, and destroys the form before removing the ini file
 * again. File dialogs and message boxes are answered by ScriptedFileDialogs and ScriptedMessages
 * objects created inside each test, and menu popups are captured through SetMenuPopupForTesting
 * instead of being shown. Each test opens a fresh set, selects a file in the tree, clicks buttons
 * or triggers actions, and then reads the files written into a temporary folder.
 */
#include "mainwindow/exchange/ExchangeTestSupport.h"

#include "mainwindow/TMainForm.h"
#include "mainwindow/exchange/LogoPage.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/ReportTableModel.h"
#include "model/files/LogoCodec.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/AllRights.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace exchange_test;

namespace {

class ExchangeWindow : public ::testing::Test {
protected:
    // Holds the UI language for the fixture's lifetime; the expected button, menu and dialog texts
    // below depend on it.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        platform::Registry registry;
        // These are the names the exchange stores its folders under, so each test starts with
        // nothing remembered.
        for (const char *name : {"ImportCSV", "ExportCSV", "ImportLNG", "ExportLNG"})
            registry.DeleteValue(name);
    }
    void TearDown() override
    {
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }
    void Open(std::unique_ptr<TSoubory> set)
    {
        // A new form for every call to Open, given no arguments.
        form = std::make_unique<TMainForm>(std::vector<std::string>{});
        form->resize(1000, 700);
        form->SetFileTreeUser(AllRights());
        // The hook stores the menu in popped instead of opening it, so a test can inspect its
        // actions and trigger them.
        form->SetMenuPopupForTesting([this](QMenu *menu, const QPoint &) { popped = menu; });
        form->SetOpenSet(std::move(set));
        form->BuildFileTree();
        form->show();
        // Lets pending show and layout events run, so the visibility checks see the final state.
        QApplication::processEvents();
    }
    void Select(int fileNumber)
    {
        // Choosing the tree item is what makes the form show that file's page; processEvents lets
        // the selection's signals run before the test goes on.
        form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))
            ->setCurrentItem(form->FileTree().FileNode(fileNumber));
        QApplication::processEvents();
    }
    QToolButton *Button(const char *name) const
    {
        // Found by object name; null when no such button exists, and the tests dereference it
        // directly.
        return form->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    QAction *Action(const char *name) const { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    std::string Path(const std::string &name) const { return dir.path().toStdString() + "/" + name; }

    // Each fixture gets its own temporary folder, removed again with the fixture.
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    // The last menu the form tried to pop up; stays null when a click exports at once.
    QMenu *popped = nullptr;
};

} // namespace

TEST_F(ExchangeWindow, ExportButtonOfAReportOffersTheReadableExport)
{
    auto set = NewSet("ECR 707T/707TF");
    SetRows(*set->GetSoubor(1), {Cp("1|Pečivo|"), Cp("2|Mléko|")});
    SetRows(*set->GetSoubor(72), {"1|0||1250|3|2.500|0|", "2|0||4500|2|1.250|1|"});
    Open(std::move(set));
    // Import is already enabled before any file is selected; export is only checked once file 72
    // is shown.
    EXPECT_TRUE(Action("ImportMenu")->isEnabled());
    Select(72);
    EXPECT_TRUE(Action("ExportMenu")->isEnabled());
    ASSERT_TRUE(Button("ExportCSVButton")->isVisible());
    EXPECT_EQ(Button("ExportCSVButton")->text(), QStringLiteral("Export"));
    EXPECT_FALSE(Button("ImportCSVButton")->isVisible()); // a report takes no import
    // Saves a picture of the data panel for inspection; it is not compared with anything.
    form->findChild<QWidget *>(QStringLiteral("DataPanel"))->grab().save(ScreenshotPath("export-report.png"));

    ScriptedFileDialogs files;
    ScriptedMessages messages;
    // A report's export button pops a menu rather than asking for a file, which is why no dialog
    // has been asked yet.
    Button("ExportCSVButton")->click();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->objectName(), QStringLiteral("ExportZpravaMenu"));
    ASSERT_EQ(popped->actions().size(), 2);
    // WithoutMnemonic strips the accelerator marker, so the comparison holds whichever letter is
    // underlined.
    EXPECT_EQ(widgets::WithoutMnemonic(popped->actions()[0]->text()), QString::fromUtf8("Čitelný"));
    EXPECT_EQ(widgets::WithoutMnemonic(popped->actions()[1]->text()), QString::fromUtf8("Datový"));
    EXPECT_TRUE(files.asked.empty());

    // The readable export: the report's lines as the grid shows them.
    const std::string path = Path("report.csv");
    // The answer is queued before triggering, since the scripted dialog answers from its queue
    // when it opens.
    files.Choose(QString::fromStdString(path));
    popped->actions()[0]->trigger();
    // The expected file text is built from the model behind the grid, so the check follows
    // whatever the report shows.
    const auto *report = qobject_cast<const ReportTableModel *>(
        form->findChild<QTableView *>(QStringLiteral("DataGrid"))->model());
    ASSERT_NE(report, nullptr);
    // At least two rows, so an export that wrote nothing could not pass by matching an empty grid.
    ASSERT_GE(report->Rows().size(), 2u);
    EXPECT_EQ(testing_env::ReadFile(path), TableExchange::GridAsText(report->Rows()));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(files.asked[0].save);
    EXPECT_EQ(files.asked[0].title, QString::fromUtf8("Export do souboru"));
    // Nothing remembered yet: the program folder and the file's name.
    EXPECT_EQ(files.asked[0].folder.Native(),
              form->ProgramFolder().Native() +
                  platform::ToQ(TableExchange::SafeFileName(form->GetSoubor(72)->Name)).toStdString() +
                  ".csv");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Information);
    // The information message carries the written path in place of the string's placeholder.
    EXPECT_EQ(platform::FromQ(messages.asked[0].text), Text(878, path));
}

TEST_F(ExchangeWindow, TableExportsAtOnceAndACancelledDialogChangesNothing)
{
    auto set = NewSet("ECR 904F");
    SetRows(*set->GetSoubor(30), {"1|2100|1|", "2|1500|2|"});
    Open(std::move(set));
    Select(30);
    ScriptedFileDialogs files;
    ScriptedMessages messages;

    // A table exports at once, so the click asks straight for a file; cancelled, it pops no menu,
    // shows no message and stores no folder.
    files.Cancel();
    Button("ExportCSVButton")->click();
    EXPECT_EQ(popped, nullptr);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_FALSE(platform::Registry().ValueExists("ExportCSV"));

    const std::string path = Path("vat.csv");
    files.Choose(QString::fromStdString(path));
    // For a table the menu action takes the same path as the button.
    Action("ExportCSVMenu")->trigger();
    // Row numbers are left out and every record ends with a semicolon and CRLF: "1|2100|1|"
    // becomes "2100;1;".
    EXPECT_EQ(testing_env::ReadFile(path), "2100;1;\r\n1500;2;\r\n");
    // The export folder is stored with its trailing slash.
    EXPECT_EQ(platform::Registry().ReadString("ExportCSV"), dir.path().toStdString() + "/");

    // The import through the table's button: the grid shows the rows, the set is modified.
    testing_env::WriteFile(path, "1000;1;\r\n");
    // The file now holds one record, which replaces both rows and comes back numbered 1.
    files.Choose(QString::fromStdString(path));
    // Cleared so only the import's message is counted.
    messages.asked.clear();
    Button("ImportCSVButton")->click();
    EXPECT_EQ(RowTexts(*form->GetSoubor(30)), std::vector<std::string>{"1|1000|1|"});
    EXPECT_TRUE(form->OpenSet()->Modified);
    // The import remembers its own folder, apart from the export's.
    EXPECT_EQ(files.asked.back().folder, form->ProgramFolder());
    EXPECT_EQ(platform::Registry().ReadString("ImportCSV"), dir.path().toStdString() + "/");
    const QAbstractItemModel *grid = form->findChild<QTableView *>(QStringLiteral("DataGrid"))->model();
    ASSERT_EQ(grid->rowCount(), 1 + 1) << "the record and the empty row for a new one";
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(platform::FromQ(messages.asked[0].text), Text(874, path));
}

TEST_F(ExchangeWindow, LogoPageLoadsAndShowsTheLogo)
{
    auto set = NewSet("ECR 511T");
    Open(std::move(set));
    Select(44);
    // Looked up by object name, so a renamed panel fails here before any other check.
    auto *page = form->findChild<LogoPage *>(QStringLiteral("LogoPanel"));
    ASSERT_NE(page, nullptr);
    auto *area = form->findChild<DataArea *>(QStringLiteral("DataPanel"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->ShownPage(), page) << "the page stack shows the logo page";
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->Image().size(), QSize(1, 1)); // no logo stored yet
    EXPECT_EQ(page->NacistLogoButton->text(), QString::fromUtf8("Načíst"));
    EXPECT_EQ(page->OdeslatLogoButton->text(), QStringLiteral("Odeslat"));
    EXPECT_EQ(page->LogoButton->text(), QString::fromUtf8("Načíst logo"));
    // Empty when every control named in LanguageTexts exists on the page.
    EXPECT_TRUE(widgets::MissingControls(*page, LogoPage::LanguageTexts()).empty());

    // A logo drawn in a picture: a frame, a diagonal and a filled block.
    QImage picture(288, 120, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // fill(0) makes every dot index 0, white in this colour table; index 1 is black.
    picture.fill(0);
    for (int x = 0; x < 288; ++x)
        for (int y : {0, 1, 118, 119})
            picture.setPixel(x, y, 1);
    for (int y = 0; y < 120; ++y) {
        // Columns 0, 1, 286 and 287 draw the sides; 2y+20 and 2y+21 draw the diagonal, which
        // reaches columns 258 and 259 at y = 119.
        for (int x : {0, 1, 286, 287, 2 * y + 20, 2 * y + 21})
            picture.setPixel(std::min(x, 287), y, 1);
        // A 60 by 60 block in rows 30 to 89 and columns 200 to 259.
        if (y >= 30 && y < 90)
            for (int x = 200; x < 260; ++x)
                picture.setPixel(x, y, 1);
    }
    const QString bmp = dir.path() + QStringLiteral("/logo.bmp");
    ASSERT_TRUE(picture.save(bmp, "BMP"));

    ScriptedFileDialogs files;
    ScriptedMessages messages;
    files.Choose(bmp);
    page->LogoButton->click();
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(files.asked.at(0).title, QString::fromUtf8("Načíst logo ze souboru"));
    EXPECT_TRUE(form->OpenSet()->Modified);
    // The record count follows the stored size: (1 + 36 * 120 + 44) / 45 = 4365 / 45 = 97 records.
    EXPECT_EQ(form->GetSoubor(44)->RowCount(), (1 + 36 * 120 + 44) / 45);
    ASSERT_EQ(page->Image().size(), QSize(288, 120));
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 288; ++x)
            ASSERT_EQ(qGray(page->Image().pixel(x, y)) < 128, picture.pixelIndex(x, y) == 1) << x << "," << y;
    EXPECT_EQ(page->LogoDataImage->pixmap().size(), QSize(288, 120));

    // Shown again from the stored records when the file is chosen anew.
    Select(30);
    Select(44);
    EXPECT_EQ(page->Image().size(), QSize(288, 120));
    form->findChild<QWidget *>(QStringLiteral("DataPanel"))->grab().save(ScreenshotPath("logo-page.png"));
}
