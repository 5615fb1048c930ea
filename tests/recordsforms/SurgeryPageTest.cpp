// The surgery page (the receipt files with their periods, Czech texts where the language has
// none) and the two insurer dialogs; screenshots of the page and of the insurer list.

#include "recordsforms/surgery/SurgeryPage.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "recordsforms/surgery/TPojistovnaDialog.h"
#include "recordsforms/surgery/TPojistovnyDialog.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

std::string FreshDir(const std::string &name)
{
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
        for (int column = 0; column < grid.columnCount(); ++column)
            cells.push_back(grid.item(row, column) ? grid.item(row, column)->text().toStdString() : std::string());
        rows.push_back(cells);
    }
    return rows;
}

QStringList Headings(const QTableWidget &grid)
{
    QStringList texts;
    for (int column = 0; column < grid.columnCount(); ++column)
        texts << (grid.horizontalHeaderItem(column) ? grid.horizontalHeaderItem(column)->text() : QString());
    return texts;
}

class SurgeryPageTest : public ::testing::Test {
protected:
    void SetUp() override { LanguageBase = 12000; }
    void TearDown() override { LanguageBase = 0; }
};

TEST_F(SurgeryPageTest, PageListsTheReceiptFilesOfTheFolder)
{
    const std::string dir = FreshDir("surgery-page");
    SurgeryPage page(nullptr);
    page.SetHooks({[dir] { return dir; }, {}, {}});
    page.ScanLekarFiles();
    EXPECT_EQ(Cells(*page.LekarGrid), (Rows{{{}, {}, {}, {}}}));
    EXPECT_EQ(page.ChosenFile(), nullptr);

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
    page.LekarGrid->setCurrentCell(1, 2);
    ASSERT_NE(page.ChosenFile(), nullptr);
    EXPECT_EQ(page.ChosenFile()->FileName, dir + "Uctenky_20080401_100000.bin");
    EXPECT_EQ(page.GetInsurerName(201), "VoZP");
    EXPECT_EQ(page.GetInsurerName(5), "");

    // A scan after the files are gone empties the list and the insurers.
    QDir(QString::fromStdString(dir)).removeRecursively();
    page.ScanLekarFiles();
    EXPECT_EQ(page.LekarGrid->rowCount(), 1);
    EXPECT_TRUE(page.LekarSoubory().empty());
    EXPECT_EQ(page.GetInsurerName(201), "");
}

TEST_F(SurgeryPageTest, CzechTextsWhereTheLanguageHasNone)
{
    for (int base : {12000, 27000, 51000}) {
        LanguageBase = base;
        SurgeryPage page(nullptr);
        page.ApplyTexts();
        EXPECT_EQ(page.LekarNacistZurnalButton->text(), QStringLiteral("Načíst nové účtenky z pokladny")) << base;
        EXPECT_EQ(page.LekarPojistovnyButton->text(), QStringLiteral("Pojišťovny")) << base;
        EXPECT_EQ(Headings(*page.LekarGrid),
                  (QStringList{QString(), QStringLiteral("První účtenka"), QStringLiteral("Poslední účtenka"),
                               QStringLiteral("Načteno z pokladny")}))
            << base;
    }
}

TEST_F(SurgeryPageTest, ButtonsRunTheirCommands)
{
    int reads = 0;
    int insurers = 0;
    SurgeryPage page(nullptr);
    page.SetHooks({[] { return std::string(); }, [&] { ++reads; }, [&] { ++insurers; }});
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
        dialog.RunModal = [&](QDialog &shown) {
            EXPECT_TRUE(dialog.KodEdit->text().isEmpty());
            dialog.KodEdit->setText(QString::fromUtf8(c.code));
            dialog.NazevEdit->setText(QString::fromUtf8(c.name));
            dialog.OKButton->click();
            accepted = shown.result() == QDialog::Accepted;
            return shown.result();
        };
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
    EXPECT_EQ(Headings(*dialog.SeznamGrid), (QStringList{QStringLiteral("Kód"), QStringLiteral("Název")}));
    {
        // A missing file is named in a warning; the blank row stays.
        ScriptedMessages messages;
        dialog.LoadFromFile(dir);
        ASSERT_EQ(messages.asked.size(), 1u);
        const QString path = QDir::toNativeSeparators(QString::fromStdString(dir + "pojistovny.txt"));
        EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("Při načtení souboru s pojišťovnami \"") + path +
                                                      QStringLiteral("\" došlo k chybě: ")))
            << messages.asked[0].text.toStdString();
        EXPECT_EQ(messages.asked[0].title, QStringLiteral("Zdravotní pojišťovny"));
        EXPECT_EQ(dialog.SeznamGrid->rowCount(), 1);
    }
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
    add("211", "Zaměstnanecká pojišťovna MV");
    EXPECT_EQ(testing_env::ReadFile(dir + "pojistovny.txt"), ";\r\n211;Zam\xECstnaneck\xE1 poji\x9A\x9Dovna MV\r\n");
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
    EXPECT_EQ(testing_env::ReadFile(dir + "pojistovny.txt").substr(0, 9), "111;V\x9A\x65ob");

    // Storno adds nothing.
    dialog.Entry->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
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
    EXPECT_EQ(Cells(*dialog.SeznamGrid), (Rows{{"111", "VZP"}}));
}

TEST_F(SurgeryPageTest, Screenshot)
{
    const std::string dir = FreshDir("surgery-shot");
    WriteReceiptFile(dir + "Uctenky_20080401_100000.bin",
                     {"1", "3", "2008", "8", "5", "31", "3", "2008", "18", "0", "1", "4", "2008", "10", "0", "0"});
    WriteReceiptFile(dir + "Uctenky_20080201_100000.bin",
                     {"2", "1", "2008", "8", "0", "31", "1", "2008", "9", "30", "1", "2", "2008", "10", "0", "7"});
    LanguageBase = 27000;
    SurgeryPage page(nullptr);
    page.SetHooks({[dir] { return dir; }, {}, {}});
    page.ScanLekarFiles();
    page.resize(640, 300);
    page.show();
    EXPECT_TRUE(page.grab().save(ScreenshotPath("surgery-page-en.png")));
}

} // namespace
