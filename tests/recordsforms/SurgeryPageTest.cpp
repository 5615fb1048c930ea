// The surgery page (the receipt files with their periods, Czech texts where the language has
// none) and the two insurer dialogs; screenshots of the page and of the insurer list.

#include "recordsforms/surgery/SurgeryPage.h"
#include "widgets/TTiskForm.h"
#include "platform/Registry.h"
#include "records/closures/IClosureBracket.h"
#include "records/journal/JournalFileWriter.h"
#include "records/print/PrintText.h"
#include "recordsforms/surgery/SurgeryPrintCommands.h"
#include "recordsforms/surgery/TLekarTiskDialog.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "recordsforms/surgery/TPojistovnaDialog.h"
#include "recordsforms/surgery/TPojistovnyDialog.h"
#include "recordsforms/TestRecordsShell.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Tests the surgery page's receipt list, its texts in three languages, its button and print-menu
// hooks, the insurer entry and list dialogs, and the print commands for receipt copies and the
// insurer overview. Helpers make fresh folders under the program folder, write receipt journals
// from date values, and flatten grids into strings for comparison. Hooks passed to SetHooks supply
// the folder and stand in for reading, insurer editing, printing and the bracket around the menu.
// RunModal, PopMenu and Today hooks replace modal loops and the clock. SurgeryPrintWindowTest
// connects a test shell, page, dialog and progress form to SurgeryPrintCommands and collects every
// printed text.
std::string FreshDir(const std::string &name)
{
    // The trailing slash lets callers append file names directly. Any earlier content is removed,
    // so each test starts from an empty folder.
    const std::string dir = testing_env::ProgramDir() + name + "/";
    QDir(QString::fromStdString(dir)).removeRecursively();
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

void WriteReceiptFile(const std::string &path, const std::vector<std::string> &dates)
{
    TDataStream stream(path, 1);
    stream.OpenWrite();
    stream.WriteLine("LEKARZURNAL1");
    for (const std::string &line : dates)
        stream.WriteLine(line);
    for (const char *line : {"0", "0", "KONECZURNALU"})
        stream.WriteLine(line);
    stream.Close();
}

using Rows = std::vector<std::vector<std::string>>;

// The cells as UTF-8 text.
Rows Cells(const QTableWidget &grid)
{
    Rows rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        std::vector<std::string> cells;
        // A missing item gives an empty string, so a blank grid row compares equal to a row of
        // empty cells.
        for (int column = 0; column < grid.columnCount(); ++column)
            cells.push_back(grid.item(row, column) ? grid.item(row, column)->text().toStdString() : std::string());
        rows.push_back(cells);
    }
    return rows;
}

// Header texts per column, with an empty string wherever a column has no header item.
QStringList Headings(const QTableWidget &grid)
{
    QStringList texts;
    for (int column = 0; column < grid.columnCount(); ++column)
        texts << (grid.horizontalHeaderItem(column) ? grid.horizontalHeaderItem(column)->text() : QString());
    return texts;
}

class SurgeryPageTest : public ::testing::Test {
protected:
    // Each test starts under base 12000, whose texts the assertions expect unless a test switches
    // the base.
    LanguageScope m_language{12000};
};

TEST_F(SurgeryPageTest, PageListsTheReceiptFilesOfTheFolder)
{
    const std::string dir = FreshDir("surgery-page");
    SurgeryPage page(nullptr);
    // Only the folder hook is given; the read and insurer hooks stay empty.
    page.SetHooks({[dir] { return platform::Path(dir); }, {}, {}});
    page.ScanLekarFiles();
    // An empty folder still leaves one row of four empty cells, and no file counts as chosen.
    EXPECT_EQ(Cells(*page.LekarGrid), (Rows{{{}, {}, {}, {}}}));
    EXPECT_EQ(page.ChosenFile(), nullptr);

    // The files are written with March first. The damaged file, which has only two date values,
    // shows no row. The rows are numbered 1 and 2, with the January file first.
    WriteReceiptFile(dir + "Uctenky_20080401_100000.bin",
                     {"1", "3", "2008", "8", "5", "31", "3", "2008", "18", "0", "1", "4", "2008", "10", "0", "0"});
    WriteReceiptFile(dir + "Uctenky_20080201_100000.bin",
                     {"2", "1", "2008", "8", "0", "31", "1", "2008", "9", "30", "1", "2", "2008", "10", "0", "7"});
    WriteReceiptFile(dir + "Uctenky_damaged.bin", {"1", "2"});
    testing_env::WriteFile(dir + "pojistovny.txt", "111;VZP\r\n201;VoZP\r\n");
    page.ScanLekarFiles();
    const Rows expected = {
        {"1", " 2. 1.2008  8:00:00", "31. 1.2008  9:30:00", " 1. 2.2008 10:00:07"},
        {"2", " 1. 3.2008  8:05:00", "31. 3.2008 18:00:00", " 1. 4.2008 10:00:00"},
    };
    EXPECT_EQ(Cells(*page.LekarGrid), expected);
    // Choosing a cell in the second row picks the March file.
    page.LekarGrid->setCurrentCell(1, 2);
    ASSERT_NE(page.ChosenFile(), nullptr);
    EXPECT_EQ(page.ChosenFile()->FileName, dir + "Uctenky_20080401_100000.bin");
    // The same scan reads the insurer names from pojistovny.txt. An unknown code gives an empty
    // name.
    EXPECT_EQ(page.GetInsurerName(201), "VoZP");
    EXPECT_EQ(page.GetInsurerName(5), "");

    // A scan after the files are gone empties the list and the insurers.
    QDir(QString::fromStdString(dir)).removeRecursively();
    page.ScanLekarFiles();
    // The single blank row remains, just as with an empty folder.
    EXPECT_EQ(page.LekarGrid->rowCount(), 1);
    EXPECT_TRUE(page.LekarSoubory().empty());
    EXPECT_EQ(page.GetInsurerName(201), "");
}

TEST_F(SurgeryPageTest, ThePageSpeaksEachLanguage)
{
    const struct {
        int base;
        const char *read;
        const char *insurers;
        QStringList headings;
    } cases[] = {
        {12000, "Načíst nové účtenky z pokladny", "Pojišťovny",
         {QString(), QStringLiteral("První účtenka"), QStringLiteral("Poslední účtenka"), QStringLiteral("Načteno z pokladny")}},
        {27000, "Read new receipts from the register", "Insurers",
         {QString(), QStringLiteral("First receipt"), QStringLiteral("Last receipt"), QStringLiteral("Read from the register")}},
        {51000, "Neue Bons aus der Kasse lesen", "Krankenkassen",
         {QString(), QStringLiteral("Erster Bon"), QStringLiteral("Letzter Bon"), QStringLiteral("Aus der Kasse gelesen")}},
    };
    LanguageScope language;
    for (const auto &c : cases) {
        Language::Current().SetBase(c.base);
        // A new page is built for each base, and ApplyTexts is called after the base changes, so
        // the captions and headings follow that base. The first heading stays empty in every
        // language.
        SurgeryPage page(nullptr);
        page.ApplyTexts();
        EXPECT_EQ(page.LekarNacistZurnalButton->text(), QString::fromUtf8(c.read)) << c.base;
        EXPECT_EQ(page.LekarPojistovnyButton->text(), QString::fromUtf8(c.insurers)) << c.base;
        EXPECT_EQ(Headings(*page.LekarGrid), c.headings) << c.base;
    }
}

TEST_F(SurgeryPageTest, ButtonsRunTheirCommands)
{
    int reads = 0;
    int insurers = 0;
    SurgeryPage page(nullptr);
    // The hooks come in the order folder, read, insurers. Each click runs its own hook exactly
    // once.
    page.SetHooks({[] { return platform::Path(); }, [&] { ++reads; }, [&] { ++insurers; }});
    page.LekarNacistZurnalButton->click();
    page.LekarPojistovnyButton->click();
    page.LekarPojistovnyButton->click();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(insurers, 2);
}

TEST_F(SurgeryPageTest, InsurerEntryRefusesCodeZeroAndAnEmptyName)
{
    TPojistovnaDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zdravotní pojišťovna"));
    // Empty, non-numeric and zero codes all give the code warning, and an empty name gives the
    // name warning. A leading zero parses to 111, and a negative code is accepted and stored as
    // -5.
    const struct {
        const char *code, *name;
        bool accepted;
        const char *warning;
        int storedCode;
    } cases[] = {
        {"", "VZP", false, "Musíte vyplnit kód pojišťovny.", 0},
        {"abc", "VZP", false, "Musíte vyplnit kód pojišťovny.", 0},
        {"0", "VZP", false, "Musíte vyplnit kód pojišťovny.", 0},
        {"111", "", false, "Musíte vyplnit název pojišťovny.", 0},
        {"0111", "VZP", true, "", 111},
        {"-5", "Záporná", true, "", -5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        ScriptedMessages messages;
        bool accepted = false;
        // Every run must find the code field empty. Clicking OK sets the dialog's result, which
        // both Ask and the accepted flag read.
        dialog.RunModal = [&](QDialog &shown) {
            EXPECT_TRUE(dialog.KodEdit->text().isEmpty());
            dialog.KodEdit->setText(QString::fromUtf8(c.code));
            dialog.NazevEdit->setText(QString::fromUtf8(c.name));
            dialog.OKButton->click();
            accepted = shown.result() == QDialog::Accepted;
            return shown.result();
        };
        // Reset to Rejected so that an accepted result left by the previous case cannot pass for
        // acceptance in this one.
        dialog.setResult(QDialog::Rejected);
        EXPECT_EQ(dialog.Ask(), c.accepted);
        EXPECT_EQ(accepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(messages.asked.empty());
            EXPECT_EQ(dialog.Code, c.storedCode);
            EXPECT_EQ(dialog.Name(), platform::FromQ(QString::fromUtf8(c.name)));
        } else {
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_EQ(messages.asked[0].text, QString::fromUtf8(c.warning));
            EXPECT_EQ(messages.asked[0].title, QStringLiteral("Zdravotní pojišťovna"));
        }
    }
}

TEST_F(SurgeryPageTest, InsurerListAddsInCodeOrderAndRewritesTheFile)
{
    const std::string dir = FreshDir("surgery-insurers");
    TPojistovnyDialog dialog;
    // The list dialog has two columns: code, then name.
    EXPECT_EQ(Headings(*dialog.SeznamGrid), (QStringList{QStringLiteral("Kód"), QStringLiteral("Název")}));
    {
        // A missing file is named in a warning; the blank row stays.
        ScriptedMessages messages;
        // The folder is empty, so loading warns with the native path of pojistovny.txt under the
        // list title.
        dialog.LoadFromFile(dir);
        ASSERT_EQ(messages.asked.size(), 1u);
        const QString path = QDir::toNativeSeparators(QString::fromStdString(dir + "pojistovny.txt"));
        EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("Při načtení souboru s pojišťovnami \"") + path +
                                                      QStringLiteral("\" došlo k chybě: ")))
            << messages.asked[0].text.toStdString();
        EXPECT_EQ(messages.asked[0].title, QStringLiteral("Zdravotní pojišťovny"));
        EXPECT_EQ(dialog.SeznamGrid->rowCount(), 1);
    }
    // Sets the entry dialog to fill in the code and name and press OK, then runs the add. The code
    // and name are captured by value because RunModal keeps the lambda after add returns.
    const auto add = [&](const char *code, const char *name) {
        dialog.Entry->RunModal = [&, code, name](QDialog &shown) {
            dialog.Entry->KodEdit->setText(QString::fromUtf8(code));
            dialog.Entry->NazevEdit->setText(QString::fromUtf8(name));
            dialog.Entry->OKButton->click();
            return shown.result();
        };
        dialog.NovaButtonClick();
    };
    ScriptedMessages quiet;
    // Each add rewrites the file at once, as the read right after the first add shows.
    add("211", "Zaměstnanecká pojišťovna MV");
    EXPECT_EQ(testing_env::ReadFile(dir + "pojistovny.txt"), ";\r\n211;Zam\xECstnaneck\xE1 poji\x9A\x9Dovna MV\r\n");
    // The entries are added out of order, with 211 twice. The grid sorts by code and places the
    // second 211 after the first.
    add("111", "Všeobecná zdravotní pojišťovna");
    add("211", "Druhá 211");
    add("201", "Vojenská zdravotní pojišťovna");
    EXPECT_TRUE(quiet.asked.empty());
    EXPECT_EQ(Cells(*dialog.SeznamGrid),
              (Rows{
                  {"111", "Všeobecná zdravotní pojišťovna"},
                  {"201", "Vojenská zdravotní pojišťovna"},
                  {"211", "Zaměstnanecká pojišťovna MV"},
                  {"211", "Druhá 211"},
              }));
    // The rewritten file now begins with code 111, matching the grid's first row.
    EXPECT_EQ(testing_env::ReadFile(dir + "pojistovny.txt").substr(0, 9), "111;V\x9A\x65ob");

    // Storno adds nothing.
    dialog.Entry->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
    // A rejected entry must leave the file exactly as it was.
    const std::string before = testing_env::ReadFile(dir + "pojistovny.txt");
    dialog.NovaButtonClick();
    EXPECT_EQ(testing_env::ReadFile(dir + "pojistovny.txt"), before);

    dialog.resize(520, 360);
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(ScreenshotPath("surgery-insurers.png")));
}

TEST_F(SurgeryPageTest, FailedInsurerSaveNamesTheFileAndKeepsTheList)
{
    const std::string dir = FreshDir("surgery-insurers-fail");
    // One entry is loaded first, so there is a list for the failed save to keep.
    testing_env::WriteFile(dir + "pojistovny.txt", "111;VZP\r\n");
    TPojistovnyDialog dialog;
    dialog.LoadFromFile(dir);
    // The folder goes away: the file cannot be written.
    QDir(QString::fromStdString(dir)).removeRecursively();
    dialog.Entry->RunModal = [&](QDialog &shown) {
        dialog.Entry->KodEdit->setText(QStringLiteral("201"));
        dialog.Entry->NazevEdit->setText(QStringLiteral("VoZP"));
        dialog.Entry->OKButton->click();
        return shown.result();
    };
    ScriptedMessages messages;
    dialog.NovaButtonClick();
    ASSERT_EQ(messages.asked.size(), 2u); // the save, then the reload
    const QString path = QDir::toNativeSeparators(QString::fromStdString(dir + "pojistovny.txt"));
    EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("Při uložení souboru s pojišťovnami \"") + path +
                                                  QStringLiteral("\" došlo k chybě: ")))
        << messages.asked[0].text.toStdString();
    // The grid still shows only the loaded entry; the new 201 row is not kept.
    EXPECT_EQ(Cells(*dialog.SeznamGrid), (Rows{{"111", "VZP"}}));
}

TEST_F(SurgeryPageTest, Screenshot)
{
    const std::string dir = FreshDir("surgery-shot");
    // The same two files as in the listing test, shown under base 27000, whose texts the language
    // test expects in English.
    WriteReceiptFile(dir + "Uctenky_20080401_100000.bin",
                     {"1", "3", "2008", "8", "5", "31", "3", "2008", "18", "0", "1", "4", "2008", "10", "0", "0"});
    WriteReceiptFile(dir + "Uctenky_20080201_100000.bin",
                     {"2", "1", "2008", "8", "0", "31", "1", "2008", "9", "30", "1", "2", "2008", "10", "0", "7"});
    LanguageScope language(27000);
    SurgeryPage page(nullptr);
    page.SetHooks({[dir] { return platform::Path(dir); }, {}, {}});
    page.ScanLekarFiles();
    page.resize(640, 300);
    page.show();
    EXPECT_TRUE(page.grab().save(ScreenshotPath("surgery-page-en.png")));
}

TEST_F(SurgeryPageTest, PrintMenuItemsTagsAndSeparators)
{
    SurgeryPage page(nullptr);
    page.ApplyTexts();
    // ApplyTexts gives the print button its caption. Each menu item is listed as its object name,
    // its Tag and its text, with a dash for a separator.
    EXPECT_EQ(page.LekarTiskButton->text(), QStringLiteral("Tiskové výstupy"));
    std::vector<std::string> items;
    for (QAction *action : page.LekarTiskMenu->actions())
        items.push_back(action->isSeparator() ? "-"
                                              : action->objectName().toStdString() + " " +
                                                    std::to_string(action->property("Tag").toInt()) + " " +
                                                    action->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{
                         "LekarPrehledMenu 0 Přehled pro pojištovny...",
                         "-",
                         "LekarUctenky1Menu 1 Kopie účtenek vybraného řádku - malé písmo",
                         "LekarUctenky2Menu 2 Kopie účtenek vybraného řádku - střední písmo",
                         "LekarUctenky3Menu 3 Kopie účtenek vybraného řádku - velké písmo",
                         "-",
                         "LekarZurnal1Menu 4 Kompletní žurnál vybraného řádku - malé písmo",
                         "LekarZurnal2Menu 5 Kompletní žurnál vybraného řádku - střední písmo",
                         "LekarZurnal3Menu 6 Kompletní žurnál vybraného řádku - velké písmo",
                     }));

    // The button pops the menu at its lower left corner with the closures held back; an item
    // runs the print with its Tag.
    std::vector<int> printed;
    bool bracketed = false;
    bool heldWhilePopped = false;
    // Five hooks: folder, read, insurers, a print hook that receives the Tag, and a bracket that
    // runs inner with bracketed set. heldWhilePopped then shows whether the menu popped up inside
    // the bracket.
    page.SetHooks({{}, {}, {}, [&](int tag) { printed.push_back(tag); }, [&](const std::function<void()> &inner) {
                       bracketed = true;
                       inner();
                       bracketed = false;
                   }});
    page.resize(600, 300);
    page.show();
    QPoint shownAt;
    // Replaces showing the menu. It records where the menu would appear and triggers the third
    // journal item, whose Tag 6 reaches the print hook.
    page.PopMenu = [&](QMenu &menu, const QPoint &at) {
        heldWhilePopped = bracketed;
        shownAt = at;
        for (QAction *action : menu.actions())
            if (action->objectName() == QStringLiteral("LekarZurnal3Menu"))
                action->trigger();
    };
    page.LekarTiskButton->click();
    EXPECT_TRUE(heldWhilePopped);
    // The menu's position is the button's lower left corner in screen coordinates.
    EXPECT_EQ(shownAt, page.LekarTiskButton->mapToGlobal(QPoint(0, page.LekarTiskButton->height())));
    EXPECT_EQ(printed, std::vector<int>{6});
}

// A receipt file of two receipts of patient 800101/1234 of insurer 111 in March 2008.
void WriteSurgeryReceipts(const std::string &path)
{
    TDataStream stream(path, 1);
    stream.OpenWrite();
    stream.WriteLine("LEKARZURNAL1");
    for (const char *line : {"1", "3", "2008", "8", "0", "31", "3", "2008", "18", "0", "1", "4", "2008", "10", "5", "7"})
        stream.WriteLine(line);
    // After the 16 date values, the receipts are written through JournalFileWriter instead of as
    // plain lines.
    JournalFileWriter writer(stream);
    writer.WriteHeaderLines({});
    // raw pads each record's first field with '0' to exactly 40 characters.
    const auto raw = [](std::string text) {
        text.resize(40, '0');
        return text;
    };
    // The two receipts differ only in their number (10001234, then 10001235) and in the digit
    // after 8008031500 in their CELKEM field (8, then 9).
    for (int n = 0; n < 2; ++n) {
        writer.WriteRecord({raw("40000000" + std::to_string(10001234 + n)), "UCTENKA", "", ""});
        writer.WriteRecord({raw("200000000000000001118001011234"), "RC", "", ""});
        writer.WriteRecord({raw("05000000000012340000000000000000000001"), "05  VYSETRENI", "", ""});
        writer.WriteRecord({raw("80080315000" + std::to_string(8 + n) + "00"), "CELKEM", "", ""});
    }
    writer.WriteEnd();
    stream.Close();
}

class SurgeryPrintWindowTest : public SurgeryPageTest {
protected:
    // SetUp writes one receipt file and two insurers and scans the page, then builds the commands.
    // Its print sink checks that the shell is suspended while each text is delivered.
    void SetUp() override
    {
        SurgeryPageTest::SetUp();
        m_dir = FreshDir("surgery-prints-window");
        WriteSurgeryReceipts(m_dir + "Uctenky_20080401_100000.bin");
        testing_env::WriteFile(m_dir + "pojistovny.txt", "111;VZP\r\n201;VoZP\r\n");
        // All five hooks are passed, but only the folder hook is set.
        m_page.SetHooks({[this] { return platform::Path(m_dir); }, {}, {}, {}, {}});
        m_page.ScanLekarFiles();
        m_commands = std::make_unique<SurgeryPrintCommands>(m_services, m_page, m_dialog, m_progress,
                                                            [this](const PrintText &text) {
                                                                EXPECT_TRUE(m_services.Suspended);
                                                                m_printed.push_back(text);
                                                            });
    }

    // These are declared before m_commands, so C++ destroys them after it.
    std::string m_dir;
    TestRecordsShell m_services;
    SurgeryPage m_page{nullptr};
    TLekarTiskDialog m_dialog;
    TTiskForm m_progress;
    std::unique_ptr<SurgeryPrintCommands> m_commands;
    std::vector<PrintText> m_printed;
};

TEST_F(SurgeryPrintWindowTest, CopiesOfTheChosenRow)
{
    ScriptedMessages messages;
    // After SetUp's scan the single file is the chosen row, so one copy text prints. Suspended is
    // false again once printing ends.
    m_commands->LekarUctenky1MenuClick(2);
    ASSERT_EQ(m_printed.size(), 1u);
    EXPECT_EQ(m_printed[0].Lines()[0], platform::FromQ(QStringLiteral("TSKS1F[Courier New,7][Kopie účtenek]")));
    EXPECT_FALSE(m_services.Suspended);

    // A file changed after writing: the warning and nothing printed.
    testing_env::WriteFile(m_dir + "Uctenky_20080401_100000.bin", "garbage");
    // The changed file gives the format warning, titled by the shell, and nothing prints.
    m_commands->LekarUctenky1MenuClick(4);
    EXPECT_EQ(m_printed.size(), 1u);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("Chybný formát souboru.\r\rPřevod zašifrovaného žurnálu se "
                                                     "nezdařil. Soubor musel být dodatečně změněn."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Test v. 1")) << "titled by the shell";
    // No row chosen: nothing happens.
    m_page.LekarGrid->setCurrentCell(-1, -1);
    // With no current row the click produces neither a message nor a print, and the shell is not
    // left suspended.
    m_commands->LekarUctenky1MenuClick(1);
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_FALSE(m_services.Suspended);
}

TEST_F(SurgeryPrintWindowTest, OverviewDialogDefaultsAndStoredSize)
{
    // A stored size of 2 must come back as the dialog's preselected size.
    platform::Registry().WriteInteger("PrehledPojPismo", 2);
    // The default span is the whole month before Today. 20 January 2009 gives 1 to 31 December
    // 2008, and 10 March 2008 gives 1 to 29 February 2008, since 2008 is a leap year.
    const struct {
        QDate today;
        QDate from, to;
    } days[] = {
        {QDate(2009, 1, 20), QDate(2008, 12, 1), QDate(2008, 12, 31)},
        {QDate(2008, 3, 10), QDate(2008, 2, 1), QDate(2008, 2, 29)},
    };
    for (const auto &d : days) {
        // Today is a hook, so the default span does not depend on the real date.
        m_commands->Today = [&] { return d.today; };
        LekarTiskChoice shown;
        QStringList insurers;
        // The hook records what the dialog offers and then rejects, so nothing prints. Combo index
        // 0 stands for all insurers; the other entries read code - name, taken from
        // pojistovny.txt.
        m_dialog.RunModal = [&](QDialog &) {
            shown = m_dialog.Choice();
            insurers.clear();
            for (int i = 0; i < m_dialog.PojistovnyCombo->count(); ++i)
                insurers << m_dialog.PojistovnyCombo->itemText(i);
            return int(QDialog::Rejected);
        };
        m_commands->LekarPrehledMenuClick();
        EXPECT_EQ(shown.From, d.from);
        EXPECT_EQ(shown.To, d.to);
        EXPECT_EQ(shown.Size, 2);
        EXPECT_EQ(shown.Insurer, 0);
        EXPECT_EQ(insurers, (QStringList{QStringLiteral("všechny pojišťovny"), QStringLiteral("111 - VZP"),
                                         QStringLiteral("201 - VoZP")}));
    }
    EXPECT_TRUE(m_printed.empty());

    // Tisk: the size is stored, the overview printed for the chosen insurer and days.
    ScriptedMessages messages;
    // Choosing insurer index 1 (111 - VZP) and size index 1 for March 2008 stores size 1 and
    // prints an overview that contains that insurer's heading.
    m_dialog.RunModal = [&](QDialog &dialog) {
        m_dialog.DatumOd->setDate(QDate(2008, 3, 1));
        m_dialog.DatumDo->setDate(QDate(2008, 3, 31));
        m_dialog.PojistovnyCombo->setCurrentIndex(1);
        m_dialog.PismoCombo->setCurrentIndex(1);
        m_dialog.OKButton->click();
        return dialog.result();
    };
    m_commands->LekarPrehledMenuClick();
    EXPECT_EQ(platform::Registry().ReadInteger("PrehledPojPismo"), 1);
    ASSERT_EQ(m_printed.size(), 1u);
    EXPECT_NE(m_printed[0].Joined().find("[[~+03B~111 - VZP]]"), std::string::npos);
    EXPECT_TRUE(messages.asked.empty());
    // The progress form is hidden again once printing ends.
    EXPECT_FALSE(m_progress.isVisible());

    // Another insurer without receipts: the message, nothing printed.
    m_dialog.RunModal = [&](QDialog &dialog) {
        m_dialog.DatumOd->setDate(QDate(2008, 3, 1));
        m_dialog.DatumDo->setDate(QDate(2008, 3, 31));
        m_dialog.PojistovnyCombo->setCurrentIndex(2);
        m_dialog.OKButton->click();
        return dialog.result();
    };
    // 201 has no receipts in the file, so a message appears instead of a print, and the shell is
    // no longer suspended afterwards.
    m_commands->LekarPrehledMenuClick();
    EXPECT_EQ(m_printed.size(), 1u);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text,
              QStringLiteral("Nebyla nalezena žádná data v zadaném období pro danou zdravotní pojišťovnu."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("Test v. 1"));
    EXPECT_FALSE(m_services.Suspended);

    // An unreadable stored size chooses the small one.
    platform::Registry().WriteInteger("PrehledPojPismo", 7);
    // A stored size of 7 is outside the list, so the dialog falls back to index 0.
    m_commands->Today = [] { return QDate(2008, 4, 2); };
    m_dialog.RunModal = [&](QDialog &) { return int(QDialog::Rejected); };
    m_commands->LekarPrehledMenuClick();
    EXPECT_EQ(m_dialog.PismoCombo->currentIndex(), 0);

    m_dialog.show();
    EXPECT_TRUE(m_dialog.grab().save(ScreenshotPath("surgery-overview-dialog.png")));
}

} // namespace
