/*
 * Tests the file 24 and file 28 text pages, which show the set's texts in a grid, edit them in
 * place and print them. MakePage gives a page hooks that record each command's name in calls, with
 * ImportLNG and SortEnabled answering from calls. It also supplies a temporary program folder and
 * a fake viewer starter, then shows and fills the page. Tests drive the grid with synthetic key
 * events and check both the model's cell text and the raw row stored in the set. They also check
 * the command hooks, the tisk.tmp written for the viewer, and the drawing by measuring dark pixels
 * in grabbed images.
 */
#include "recordsforms/textpages/F24Page.h"
#include "recordsforms/textpages/F28Page.h"
#include "recordsforms/textpages/TextPageGrid.h"

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Replaces every row of the file with one row per line: column 0 gets the 1-based number, column 1
// the line. An empty list leaves the file with no rows.
void FillFile(TSoubory &set, int number, std::initializer_list<const char *> lines)
{
    TSoubor &file = *set.GetSoubor(number);
    file.ClearRows();
    int n = 0;
    for (const char *line : lines) {
        file.AddRow(-1, "");
        file.Row(n).SetCell(0, std::to_string(n + 1));
        file.Row(n++).SetCell(1, line);
    }
}

// Seven file-24 texts: a heading, plain, fixed, framed, euro, plain, plain. By hand: the
// model's own descriptions would add texts of their own.
std::unique_ptr<TSoubory> SevenTexts(const char *model = "ECR 22T/24T")
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = model;
    // The description lengths 5, 3, 5, 4, 3 and 4 add up to the 24 bytes of this row: Hello, FIX,
    // (abc), "10 " with the 0x80 byte, xyz and Last. The heading takes no bytes.
    FillFile(*set, 24,
             {"HelloFIX(abc)10 \x80"
              "xyzLast"});
    for (const char *line :
         {";Sales;;G", ";Greeting;5;", ";Fixed;3;N", ";Framed;5;O", ";Price;4;E", ";Short;3;", ";Final;4;"})
        set->AddPopisText(line);
    // Cleared so a test can see that only its own edits set Modified again.
    set->Modified = false;
    return set;
}

// File 28 of a set without a model: a heading, a caret text, a framed text, a display text.
std::unique_ptr<TSoubory> File28Set()
{
    auto set = std::make_unique<TSoubory>();
    FillFile(*set, 28, {});
    set->AddPopisText28("1;;Heading", TPopisText28::PrintKind);
    set->AddPopisText28("1;12;Plain;", TPopisText28::PrintKind);
    set->AddPopisText28("1;7;Framed;O", TPopisText28::PrintKind);
    set->AddPopisText28("1;9;Display;", TPopisText28::DisplayKind);
    set->BuildText28Layout();
    auto &e = set->Texts28.Entries();
    // Characters are set after BuildText28Layout, and Text28ToRecords then writes them back into
    // file 28's row.
    e[1].Characters = "^AB Total";
    e[2].Characters = "(abc)";
    e[3].Characters = "Hi";
    e[5].Characters = "^CENA";
    set->Text28ToRecords();
    set->Modified = false;
    return set;
}

// Height of the dark pixels in the first width pixels of a cell (2 pixels in), and how many.
struct Ink {
    int height = 0;
    int dark = 0;
};
// Scans the cell without its first and last pixel rows, from 2 pixels in, over width columns.
// Pixels with gray below 128 count as dark; height runs from the first dark row to the last and is
// 0 when nothing is dark.
Ink InkIn(const QImage &image, const QRect &cell, int width)
{
    int top = -1, bottom = -1;
    Ink ink;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        for (int x = cell.left() + 2; x < cell.left() + 2 + width; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                ++ink.dark;
            }
    ink.height = top < 0 ? 0 : bottom - top + 1;
    return ink;
}

class TextPageFakeStarter : public IViewerStarter {
public:
    // Same as the table print test's starter: it records the arguments and reports success without
    // starting anything.
    bool StartDetached(const std::string &, const std::vector<std::string> &arguments, std::string &) override
    {
        starts.push_back(arguments);
        return true;
    }
    std::vector<std::vector<std::string>> starts;
};

// names keeps hook calls in order; importResult is what ImportLNG answers and sortEnabled what
// SortEnabled answers, so a test can change them between clicks.
struct Calls {
    std::vector<std::string> names;
    bool importResult = true;
    bool sortEnabled = true;
};

class TextPageTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};

    template <class Page> std::unique_ptr<Page> MakePage(TSoubory &set)
    {
        auto page = std::make_unique<Page>();
        TextPage::Hooks hooks;
        // The hook holds set by reference, so the set must outlive the page;
        // File28PageEditsPrintsAndDrawsCarets keeps without alive until the test ends for this
        // reason.
        hooks.OpenSet = [&set] { return &set; };
        auto record = [this](const char *name) { return [this, name] { calls.names.push_back(name); }; };
        hooks.Read = record("Read");
        hooks.Send = record("Send");
        hooks.ExportLNG = record("ExportLNG");
        hooks.ExportCSV = record("ExportCSV");
        hooks.ImportCSV = record("ImportCSV");
        hooks.ImportLNG = [this] {
            calls.names.push_back("ImportLNG");
            return calls.importResult;
        };
        hooks.SortEnabled = [this] { return calls.sortEnabled; };
        hooks.Sort = record("Sort");
        hooks.FileName = [] { return std::string("Popisn\xE9 texty (24)"); };
        hooks.ProductName = [] { return std::string("VIT-Manager"); };
        hooks.MainTitle = [] { return std::string("VIT-Manager - shop"); };
        page->SetHooks(std::move(hooks));
        page->SetViewerStarterForTesting(&starter);
        PrintEnvironment env;
        env.ProgramFolder = (dir.path() + QStringLiteral("/program/")).toStdString();
        env.ExecutableFolder = env.ProgramFolder;
        env.CacheFolder = (dir.path() + QStringLiteral("/cache/")).toStdString();
        env.Variable = [](const char *) { return std::string(); };
        QDir().mkpath(QString::fromStdString(env.ProgramFolder));
        programFolder = env.ProgramFolder;
        page->SetEnvironmentForTesting(env);
        page->resize(900, 300);
        page->show();
        // Fill runs after show, so the grid's column widths and visibility come from the shown
        // layout.
        page->Fill();
        QApplication::processEvents();
        return page;
    }
    // An empty file is enough for the page to find the viewer; QFile closes it when it is
    // destroyed.
    void AddViewer()
    {
        QFile viewer(QString::fromStdString(programFolder + "Tiskomat"));
        viewer.open(QIODevice::WriteOnly);
    }
    // An empty string means no print file was written.
    std::string PrintFile() const
    {
        QFile f(QString::fromStdString(programFolder + "tisk.tmp"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // Only a press is sent, without a release, straight to target; nothing goes through focus
    // handling.
    static void Key(QWidget *target, int key, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    static void Type(QWidget *target, const QString &text)
    {
        // Letters map to Key_A plus their offset in the upper-case alphabet, other characters use
        // their code as the key. The text carries the character itself, so "0 EUR" arrives as six
        // typed keys.
        for (const QChar c : text)
            Key(target, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode(), QString(c));
    }
    static void Select(TextPage &page, int row, int column)
    {
        // Focus goes back to the grid so the next key is handled by the grid and not by a
        // still-open edit.
        page.Grid->setCurrentIndex(page.Grid->model()->index(row, column));
        page.Grid->setFocus();
    }
    // The raw text of file 24: column 1 of row 0, where every text sits at its own offset.
    static std::string Row24(TSoubory &set) { return set.GetSoubor(24)->Row(0).GetCell(1); }

    QTemporaryDir dir;
    std::string programFolder;
    TextPageFakeStarter starter;
    Calls calls;
};

} // namespace

TEST_F(TextPageTest, File24PageShowsTheTextsByKind)
{
    auto set = SevenTexts();
    auto page = MakePage<F24Page>(*set);
    EXPECT_EQ(page->objectName(), QStringLiteral("F24Panel"));
    EXPECT_TRUE(widgets::MissingControls(*page, F24Page::LanguageTexts()).empty());
    // Seven texts make 3 rows of 6 columns.
    EXPECT_EQ(page->Grid->model()->rowCount(), 3);
    EXPECT_EQ(page->Grid->model()->columnCount(), 6);
    EXPECT_EQ(page->findChild<QToolButton *>(QStringLiteral("F24VychoziButton"))->text(),
              platform::ToQ(LoadLangString(622)));
    EXPECT_TRUE(page->VychoziButton->isVisible());
    EXPECT_LT(page->Grid->columnWidth(0), page->Grid->columnWidth(1));
    EXPECT_TRUE(page->grab().save(ScreenshotPath("text-page-24.png")));

    set->ModelName = "KX-620/622";
    page->Fill();
    EXPECT_FALSE(page->VychoziButton->isVisible()) << "the KX-620/622 has no defaults";
}

TEST_F(TextPageTest, File24EditsInPlace)
{
    auto set = SevenTexts();
    auto page = MakePage<F24Page>(*set);
    QApplication::setActiveWindow(page.get());

    // A framed text opens inside its frame; what is typed is stored at once, frame kept.
    Select(*page, 0, 3);
    Key(page->Grid, Qt::Key_Return);
    ASSERT_TRUE(page->Edit->isVisible());
    EXPECT_EQ(page->Edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(page->Edit->maxLength(), 3);
    page->Edit->clear();
    Type(page->Edit, QStringLiteral("xyz"));
    // Bytes 8 to 12 of the row belong to the framed text, so its brackets stay and only the inside
    // changes.
    EXPECT_EQ(Row24(*set).substr(8, 5), "(xyz)");
    EXPECT_TRUE(set->Modified);
    EXPECT_TRUE(page->Edit->isVisible()) << "the grid's texts are refreshed without closing the edit";
    EXPECT_EQ(page->Grid->model()->index(0, 3).data().toString(), QStringLiteral("O(xyz)"));

    // Down moves the row and gives the focus back to the grid, which hides the edit.
    Key(page->Edit, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(page->Grid->currentIndex().row(), 1);
    EXPECT_FALSE(page->Edit->isVisible());

    // A key typed on the grid starts the edit and goes into it: "10 EUR" becomes one euro byte.
    Select(*page, 1, 3);
    Type(page->Grid, QStringLiteral("1"));
    ASSERT_TRUE(page->Edit->isVisible());
    EXPECT_EQ(page->Edit->text(), QStringLiteral("1"));
    Type(page->Edit, QStringLiteral("0 EUR"));
    // Bytes 13 to 16 are the price text; the typed "EUR" is stored as the single 0x80 byte, so "10
    // EUR" fits in 4 bytes.
    EXPECT_EQ(Row24(*set).substr(13, 4), "10 \x80");
    Key(page->Edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(page->Edit->isVisible());
    EXPECT_EQ(page->Grid->currentIndex().row(), 1) << "Enter keeps the row";

    // Backspace on the grid opens the edit and empties the selected text.
    Select(*page, 1, 1);
    Key(page->Grid, Qt::Key_Backspace);
    ASSERT_TRUE(page->Edit->isVisible());
    EXPECT_EQ(page->Edit->text(), QString());
    // Emptying a text fills its bytes with spaces, so a 5-byte text becomes five spaces and the
    // row keeps its length.
    EXPECT_EQ(Row24(*set).substr(0, 5), "     ");
    // Other control keys on the grid open nothing.
    Select(*page, 0, 5);
    QApplication::processEvents();
    Key(page->Grid, Qt::Key_Tab);
    EXPECT_FALSE(page->Edit->isVisible());

    // Up stops at the first row.
    Select(*page, 0, 1 + 2);
    Key(page->Grid, Qt::Key_Return);
    Key(page->Edit, Qt::Key_Up);
    EXPECT_EQ(page->Grid->currentIndex().row(), 0);

    // Headings, fixed texts and the grey fillers are not edited.
    for (const auto &[row, column] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 5}}) {
        ScriptedMessages messages;
        Select(*page, row, column);
        Key(page->Grid, Qt::Key_Return);
        EXPECT_FALSE(page->Edit->isVisible()) << row << "," << column;
        if (column == 5) {
            EXPECT_TRUE(messages.asked.empty()) << "a filler is no entry";
            continue;
        }
        ASSERT_EQ(messages.asked.size(), 1u) << row;
        EXPECT_EQ(messages.asked[0].text, platform::ToQ(LoadLangString(623)));
        EXPECT_EQ(messages.asked[0].title, QStringLiteral("VIT-Manager - shop"));
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    }
}

TEST_F(TextPageTest, File24DefaultsAndExchangeCommands)
{
    auto set = SevenTexts();
    auto page = MakePage<F24Page>(*set);
    page->VychoziButton->click();
    EXPECT_TRUE(set->Modified);
    // Defaults cut each description to its length: Greeting to "Greet", Fixed to "Fix", Framed to
    // "Frame", Price to "Pric", Short to "Sho" and Final to "Fina".
    EXPECT_EQ(Row24(*set), "GreetFixFramePricShoFina");
    EXPECT_EQ(page->Grid->model()->index(1, 1).data().toString(), QStringLiteral(" Greet"));

    page->ExportCSVButton->click();
    page->ImportCSVButton->click();
    calls.sortEnabled = false;
    page->ImportCSVButton->click();
    calls.importResult = false;
    calls.sortEnabled = true;
    page->ImportCSVButton->click();
    // For this model both buttons use the LNG hooks, and Sort follows ImportLNG only when that
    // returns true and SortEnabled is true. The three imports therefore give ImportLNG plus Sort,
    // ImportLNG alone, then ImportLNG alone.
    const std::vector<std::string> translation = {"ExportLNG", "ImportLNG", "Sort", "ImportLNG", "ImportLNG"};
    EXPECT_EQ(calls.names, translation);

    calls.names.clear();
    // With this model the same buttons call the CSV hooks instead.
    set->ModelName = "ECR 512T/512TF";
    page->ExportCSVButton->click();
    page->ImportCSVButton->click();
    EXPECT_EQ(calls.names, (std::vector<std::string>{"ExportCSV", "ImportCSV"}));
    page->NacistButton->click();
    page->OdeslatButton->click();
    EXPECT_EQ(calls.names.back(), "Send");
}

TEST_F(TextPageTest, File24PrintGoesToTheViewer)
{
    auto set = SevenTexts();
    auto page = MakePage<F24Page>(*set);
    {
        ScriptedMessages messages;
        // Without the viewer file the print warns once and neither writes tisk.tmp nor starts
        // anything.
        page->TiskButton->click();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, platform::ToQ(LoadLangString(130)));
        EXPECT_EQ(messages.asked[0].title, platform::ToQ(LoadLangString(129)));
        EXPECT_TRUE(starter.starts.empty());
        EXPECT_EQ(PrintFile(), "") << "nothing built without a viewer";
    }
    AddViewer();
    page->TiskButton->click();
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0][0], "FILE");
    const std::string text = PrintFile();
    EXPECT_EQ(
        text.rfind("TSKS1F[Courier New,9]\r\n[VIT-Manager - Popisn\xE9 texty (24)][TB0W100[CCW100]\r\n", 0),
        0u)
        << text;
    EXPECT_NE(text.find("\r\n[1][~B~Sales]\r\n[4][(abc)]\r\n[7][Last]\r\n]\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[~X~][]"), std::string::npos);
    // The print file ends by closing three nested brackets, then the outer one.
    EXPECT_EQ(text.substr(text.size() - 8), "]]]\r\n]\r\n");
}

TEST_F(TextPageTest, File28PageEditsPrintsAndDrawsCarets)
{
    auto set = File28Set();
    auto page = MakePage<F28Page>(*set);
    EXPECT_EQ(page->objectName(), QStringLiteral("F28Panel"));
    EXPECT_TRUE(widgets::MissingControls(*page, F28Page::LanguageTexts()).empty());
    EXPECT_FALSE(page->VychoziButton->isVisible());
    EXPECT_EQ(page->Grid->model()->rowCount(), 5);
    // The first grid row is labelled "Jazyk #1"; the print menu has four items, the last named
    // F28TiskMenu4.
    EXPECT_EQ(page->Grid->model()->index(0, 1).data().toString(), QStringLiteral("Jazyk #1"));
    EXPECT_EQ(page->Grid->model()->index(2, 0).data().toString(), QStringLiteral("Tisk 1"));
    ASSERT_EQ(page->TiskMenu->actions().size(), 4);
    EXPECT_EQ(page->TiskMenu->actions()[3]->text(), QStringLiteral("Jazyk #4"));
    EXPECT_EQ(page->TiskMenu->actions()[3]->objectName(), QStringLiteral("F28TiskMenu4"));
    EXPECT_TRUE(page->grab().save(ScreenshotPath("text-page-28.png")));
    // "^CENA" draws its C bold and half again as high in two units; "Hi" in one unit each.
    const QImage image = page->Grid->viewport()->grab().toImage();
    // One unit is the grid font's width of "A". Only the first two units of each cell are
    // measured, so the caret's C is compared with the "Hi" of the display text.
    const int unit = page->Grid->fontMetrics().horizontalAdvance(QLatin1Char('A'));
    const Ink caret = InkIn(image, page->Grid->visualRect(page->Grid->model()->index(2, 2)), 2 * unit);
    const Ink plain = InkIn(image, page->Grid->visualRect(page->Grid->model()->index(4, 1)), 2 * unit);
    // caret.height * 4 > plain.height * 5 requires the caret letter to be more than 1.25 times as
    // tall as the plain one.
    EXPECT_GT(caret.height * 4, plain.height * 5) << caret.height << " " << plain.height;
    EXPECT_GT(caret.dark, plain.dark) << "bold";

    QApplication::setActiveWindow(page.get());
    Select(*page, 3, 1);
    Key(page->Grid, Qt::Key_Return);
    ASSERT_TRUE(page->Edit->isVisible());
    EXPECT_EQ(page->Edit->text(), QStringLiteral("abc"));
    page->Edit->clear();
    Type(page->Edit, QStringLiteral("xy"));
    // The framed text keeps its brackets after editing.
    EXPECT_EQ(set->Texts28.Entries()[2].Characters.substr(0, 4), "(xy)");
    // The shorter edit is padded with a space, so the stored row becomes "^AB Total   (xy)".
    EXPECT_EQ(set->GetSoubor(28)->Row(0).GetCell(1), "^AB Total   (xy)");
    EXPECT_TRUE(set->Modified);

    // The print menu pops up below the button; each item prints its language.
    std::vector<std::string> popups;
    page->SetMenuPopupForTesting(
        [&](QMenu *menu, const QPoint &) { popups.push_back(menu->objectName().toStdString()); });
    AddViewer();
    page->TiskButton->click();
    EXPECT_EQ(popups, std::vector<std::string>{"F28TiskMenu"});
    // Item 1 prints the "Tisk 1" line, with the caret of "^CENA" printed as a space; item 0 prints
    // the "Tisk 2" line with the frame drawn as bars.
    page->TiskMenu->actions()[1]->trigger();
    ASSERT_EQ(starter.starts.size(), 1u);
    const std::string text = PrintFile();
    EXPECT_NE(text.find("\r\n[Tisk 1][ CENA]\r\n"), std::string::npos) << text;
    page->TiskMenu->actions()[0]->trigger();
    EXPECT_NE(PrintFile().find("\r\n[Tisk 2][|xy|]\r\n"), std::string::npos) << PrintFile();

    // Without file 28 the page does nothing.
    TSoubory without;
    without.ModelName = "ECR 22T/24T";
    without.ApplyModel();
    auto empty = MakePage<F28Page>(without);
    calls.names.clear();
    empty->ExportCSVButton->click();
    empty->ImportCSVButton->click();
    empty->TiskButton->click();
    EXPECT_TRUE(calls.names.empty());
    EXPECT_EQ(popups.size(), 1u);
}
