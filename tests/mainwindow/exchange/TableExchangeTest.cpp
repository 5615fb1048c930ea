/*
 * Unit tests of TableExchange's CSV, data-file and translation-file paths against
 * FakeExchangePorts, with no window. The fixture makes a program folder inside a temporary
 * directory and a fresh set of one model; each test picks a file with ports.Show, queues dialog
 * answers and then reads the files written or the rows left behind. Most tests end with
 * ExpectSettled, so every closure, progress and busy bracket the exchange opens must be closed on
 * success, failure and cancel alike. Rows are pipe-separated texts with the row number first, CSV
 * lines are semicolon-separated with CRLF endings.
 */
#include "mainwindow/exchange/ExchangeTestSupport.h"

#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

using namespace exchange_test;
using Icon = ITableExchangePorts::Icon;

namespace {

class TableExchangeTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        // The program folder ends in a slash, so proposed paths are the folder directly followed
        // by a file name.
        ports.programFolder = Path("program/");
        QDir().mkpath(QString::fromStdString(ports.programFolder));
        ports.set = NewSet("ECR 904F");
    }

    std::string Path(const std::string &name) const { return dir.path().toStdString() + "/" + name; }
    static void Write(const std::string &path, const std::string &bytes)
    {
        testing_env::WriteFile(path, bytes);
    }
    static std::string Read(const std::string &path) { return testing_env::ReadFile(path); }

    QTemporaryDir dir;
    FakeExchangePorts ports;
    TableExchange exchange{ports};
};

} // namespace

// --- Names and folders ----------------------------------------------------------------------

TEST(TableExchangeNames, SafeFileNameRemovesOnlyTheCharactersAPathCannotHold)
{
    // These cases drop the nine characters double quote, asterisk, slash, colon, less than,
    // greater than, question mark, backslash and bar; spaces, control characters and bytes above
    // 127 pass through, and an empty name stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"PLU (03)", "PLU (03)"},
        {"a\"b*c/d:e<f>g?h\\i|j", "abcdefghij"},
        {"DPH: 21/15", "DPH 2115"},
        {"tab\tle\x01", "tab\tle\x01"},       // control characters stay
        {"Z\xE1lohy \xE9", "Z\xE1lohy \xE9"}, // so do the characters above 127 ("á", "é")
        {"", ""},
    };
    for (const auto &[name, safe] : cases)
        EXPECT_EQ(TableExchange::SafeFileName(name), safe) << name;
}

TEST(TableExchangeNames, ReadableExportOfAReportGrid)
{
    // Each cell is followed by a semicolon and each row by CRLF; a leading ~ and the letter after
    // it are cut, so "~LPRODEJ PLU" gives "PRODEJ PLU", "~Bx" gives "x", a lone "~" gives nothing,
    // and an empty row gives just CRLF.
    const std::vector<std::vector<std::string>> grid = {
        {"~LPRODEJ PLU", "", ""},
        {"Rohl\xEDk", "      3", "      12,50 K\xE8"},
        {"~L", "~Bx", "~"},
        {},
    };
    EXPECT_EQ(TableExchange::GridAsText(grid), "PRODEJ PLU;;;\r\n"
                                               "Rohl\xEDk;      3;      12,50 K\xE8;\r\n"
                                               ";x;;\r\n"
                                               "\r\n");
    // FolderOf keeps everything up to and including the last slash or backslash; with neither, the
    // folder is empty.
    EXPECT_EQ(TableExchange::FolderOf("/data/out/plu.csv"), "/data/out/");
    EXPECT_EQ(TableExchange::FolderOf("C:\\data\\plu.csv"), "C:\\data\\");
    EXPECT_EQ(TableExchange::FolderOf("plu.csv"), "");
}

TEST_F(TableExchangeTest, ProposedNamesAndRememberedFolders)
{
    ports.Show(30);
    // A name with a colon and a slash shows the proposed name going through SafeFileName.
    ports.current->Name = "DPH: 21/15";
    // Nothing stored: the program folder.
    EXPECT_EQ(exchange.ProposedPath(TableExchange::ExportCsvFolder, *ports.current, "csv"),
              ports.programFolder + "DPH 2115.csv");

    const std::string out = Path("out/");
    QDir().mkpath(QString::fromStdString(out));
    struct Case {
        const char *name;
        std::string stored;
        std::string expected;
    };
    // A stored folder without its slash gets one; a folder that no longer exists and an empty
    // setting both fall back to the program folder.
    const Case cases[] = {
        {"stored with a slash", out, out},
        {"stored without one", Path("out"), out},
        {"folder gone", Path("gone/"), ports.programFolder},
        {"empty", "", ports.programFolder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ports.settings[TableExchange::ExportLngFolder] = c.stored;
        EXPECT_EQ(exchange.StoredFolder(TableExchange::ExportLngFolder), c.expected);
        EXPECT_EQ(exchange.ProposedPath(TableExchange::ExportLngFolder, *ports.current, "lng"),
                  c.expected + "DPH 2115.lng");
    }
}

TEST_F(TableExchangeTest, EachDialogRemembersItsOwnFolderAndACancelledOneNothing)
{
    ports.Show(30);
    SetRows(*ports.current, {"1|2100|1|"});
    const std::string a = Path("a/");
    const std::string b = Path("b/");
    QDir().mkpath(QString::fromStdString(a));
    QDir().mkpath(QString::fromStdString(b));

    // Cancelled: no folder stored, no file shown again, no message.
    exchange.ExportCSVFile(false);
    exchange.ImportCSVButtonClick();
    exchange.ExportLNGFile();
    EXPECT_FALSE(exchange.ImportLNGFile());
    EXPECT_TRUE(ports.settings.empty());
    EXPECT_TRUE(ports.messages.empty());
    EXPECT_EQ(ports.shownFiles, 0);
    EXPECT_FALSE(ports.set->Modified);
    ports.ExpectSettled();

    // Each export pops one answer in order: the CSV goes to a, the translation file to b.
    ports.answers = {a + "vat", b + "vat.lng"};
    exchange.ExportCSVFile(false); // the extension is added to a name without one
    exchange.ExportLNGFile();
    EXPECT_EQ(Read(a + "vat.csv"), "2100;1;\r\n");
    // Only the exports' folders are stored so far, each under its own name.
    EXPECT_EQ(ports.settings, (std::map<std::string, std::string>{{"ExportCSV", a}, {"ExportLNG", b}}));
    ports.answers = {a + "vat.csv", b + "vat.lng"};
    exchange.ImportCSVButtonClick();
    EXPECT_TRUE(exchange.ImportLNGFile());
    EXPECT_EQ(ports.settings.at("ImportCSV"), a);
    EXPECT_EQ(ports.settings.at("ImportLNG"), b);

    // The next dialogs start there.
    ports.asked.clear();
    exchange.ExportCSVFile(false);
    exchange.ImportCSVButtonClick();
    exchange.ExportLNGFile();
    exchange.ImportLNGFile();
    ASSERT_EQ(ports.asked.size(), 4u);
    const std::string name = TableExchange::SafeFileName(ports.current->Name);
    // Exports start at the remembered folder plus the proposed name, imports at the folder alone.
    EXPECT_EQ(ports.asked[0].Start.Native(), a + name + ".csv");
    EXPECT_EQ(ports.asked[1].Start.Native(), a);
    EXPECT_EQ(ports.asked[2].Start.Native(), b + name + ".lng");
    EXPECT_EQ(ports.asked[3].Start.Native(), b);
    // Titles, filters and suffixes.
    const std::vector<std::tuple<bool, int, int, std::string>> dialogs = {
        {true, 876, 872, "csv"}, {false, 871, 872, ""}, {true, 876, 1011, "lng"}, {false, 871, 1011, ""}};
    for (size_t i = 0; i < dialogs.size(); ++i) {
        EXPECT_EQ(ports.asked[i].Save, std::get<0>(dialogs[i])) << i;
        EXPECT_EQ(ports.asked[i].TitleId, std::get<1>(dialogs[i])) << i;
        EXPECT_EQ(ports.asked[i].FilterId, std::get<2>(dialogs[i])) << i;
        EXPECT_EQ(ports.asked[i].DefaultSuffix, std::get<3>(dialogs[i])) << i;
    }
    ports.ExpectSettled();
}

// --- CSV files ------------------------------------------------------------------------------

TEST_F(TableExchangeTest, CsvExportWritesTheRecordsAndSaysWhere)
{
    ports.Show(30);
    SetRows(*ports.current, {"1|2100|1|", "2|1500|2|"});
    const std::string path = Path("vat.csv");
    ports.answers = {path};
    exchange.ExportCSVButtonClick(); // a table exports at once
    EXPECT_EQ(ports.menuPops, 0);
    EXPECT_EQ(Read(path), "2100;1;\r\n1500;2;\r\n");
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0].icon, Icon::Information);
    // Table messages carry the product name as title.
    EXPECT_EQ(ports.messages[0].title, "VIT-Manager");
    EXPECT_EQ(ports.messages[0].text, Text(878, path));
    EXPECT_EQ(ports.shownFiles, 1);
    EXPECT_FALSE(ports.set->Modified);

    // A folder that does not exist: 877 with the writer's error; nothing escapes.
    ports.messages.clear();
    ports.answers = {Path("missing/vat.csv")};
    exchange.ExportCSVFile(false);
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0].icon, Icon::Warning);
    EXPECT_EQ(ports.messages[0].text.substr(0, Head(877).size()), Head(877));
    EXPECT_NE(ports.messages[0].text.find("missing/vat.csv"), std::string::npos);
    // The failed write still closes every bracket it opened.
    ports.ExpectSettled();
}

TEST_F(TableExchangeTest, ReportShownInTheGridOffersTheReadableExport)
{
    ports.Show(72);
    // With Shown set, the button pops the export menu instead of asking for a file.
    ports.current->Shown = true;
    ports.grid = {{"~LODDELENI", "", ""}, {"Pe\xE8ivo", "3", "12,50"}};
    exchange.ExportCSVButtonClick();
    EXPECT_EQ(ports.menuPops, 1);
    EXPECT_TRUE(ports.asked.empty());

    ports.answers = {Path("readable.csv"), Path("data.csv")};
    // true writes the readable text from GridTexts; false writes the file's records, and file 72
    // holds none here, so that file comes out empty.
    exchange.ExportCSVFile(true);
    EXPECT_EQ(Read(Path("readable.csv")), "ODDELENI;;;\r\nPe\xE8ivo;3;12,50;\r\n");
    exchange.ExportCSVFile(false); // the records, as for a table
    EXPECT_EQ(Read(Path("data.csv")), "");
    // Both exports succeed, so each shows one message.
    ASSERT_EQ(ports.messages.size(), 2u);
    EXPECT_EQ(ports.messages[0].text, Text(878, Path("readable.csv")));
    ports.ExpectSettled();
}

TEST_F(TableExchangeTest, CsvImportTakesTheRowsMarksTheSetAndSorts)
{
    for (const bool sortEnabled : {true, false}) {
        SCOPED_TRACE(sortEnabled);
        ports.Show(30);
        ports.current->ClearRows();
        ports.set->Modified = false;
        ports.sorts = 0;
        ports.messages.clear();
        ports.sortEnabled = sortEnabled;
        const std::string path = Path("in.csv");
        // The first line lacks its last semicolon and the second has spaces around its fields;
        // both still read, and the rows are numbered 1 and 2.
        Write(path, "2100;1\r\n 1500 ; 2 ;\r\n");
        ports.answers = {path};
        exchange.ImportCSVButtonClick();
        EXPECT_EQ(RowTexts(*ports.current), (std::vector<std::string>{"1|2100|1|", "2|1500|2|"}));
        EXPECT_TRUE(ports.set->Modified);
        ASSERT_EQ(ports.messages.size(), 1u);
        EXPECT_EQ(ports.messages[0].icon, Icon::Information);
        EXPECT_EQ(ports.messages[0].text, Text(874, path));
        // The sort runs only when SortEnabled says so.
        EXPECT_EQ(ports.sorts, sortEnabled ? 1 : 0);
        EXPECT_FALSE(ports.suspendedAtSort); // the sort runs after the import's bracket
        ports.ExpectSettled();
    }
}

TEST_F(TableExchangeTest, FailedCsvImportLeavesRowsAndFlagAsTheyWere)
{
    struct Case {
        const char *name;
        const char *bytes; // null: the file does not exist
        const char *inError;
    };
    // The two damaged files must name "#22:" in the message, the missing file its name.
    const Case cases[] = {
        {"a field too many", "2100;1;5;\r\n", "#22:"},
        {"second line damaged", "2100;1;\r\nabc;1;\r\n", "#22:"},
        {"no such file", nullptr, "in.csv"},
    };
    // Each case runs with Modified false and then true, showing that a failure neither sets nor
    // clears the flag.
    for (const bool modified : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (modified ? ", modified before" : ""));
            ports.Show(30);
            SetRows(*ports.current, {"1|1000|3|"});
            ports.set->Modified = modified;
            ports.sortEnabled = true;
            ports.sorts = 0;
            ports.messages.clear();
            const std::string path = Path("in.csv");
            // Removed first so the no-file case has no file left from an earlier pass.
            QFile::remove(QString::fromStdString(path));
            if (c.bytes != nullptr)
                Write(path, c.bytes);
            ports.answers = {path};
            exchange.ImportCSVButtonClick();
            EXPECT_EQ(RowTexts(*ports.current), std::vector<std::string>{"1|1000|3|"});
            EXPECT_EQ(ports.set->Modified, modified);
            // No sort after a failed import, although sorting is enabled.
            EXPECT_EQ(ports.sorts, 0);
            ASSERT_EQ(ports.messages.size(), 1u);
            EXPECT_EQ(ports.messages[0].icon, Icon::Warning);
            EXPECT_EQ(ports.messages[0].title, "VIT-Manager");
            const std::string head = Head(873);
            EXPECT_EQ(ports.messages[0].text.substr(0, head.size()), head);
            EXPECT_NE(ports.messages[0].text.find(c.inError), std::string::npos) << ports.messages[0].text;
            ports.ExpectSettled();
        }
    }
}

TEST_F(TableExchangeTest, RowNumbersAreLeftOutAndRenumberedUnlessTheFileKeepsThem)
{
    struct Case {
        int file;
        std::vector<std::string> rows;
        std::string csv;
    };
    // Files 2 and 5 keep their row numbers in the CSV, while file 30 leaves them out and numbers
    // the imported rows anew.
    const Case cases[] = {
        {2, {"7|Pekarna|", "9|Mleko|"}, "7;Pekarna;\r\n9;Mleko;\r\n"},
        {5, {"3|Napoje|"}, "3;Napoje;\r\n"},
        {30, {"1|2100|1|", "2|1500|2|"}, "2100;1;\r\n1500;2;\r\n"},
        {16, {"1|EUR|"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ports.Show(c.file);
        if (c.file == 16) {
            // File 16 leaves its number out: rows numbered 5 and 8 come back as 1 and 2.
            SetRows(*ports.current, {"5|EUR|", "8|USD|"});
            ports.answers = {Path("f16.csv"), Path("f16.csv")};
            exchange.ExportCSVFile(false);
            exchange.ImportCSVButtonClick();
            const std::vector<std::string> rows = RowTexts(*ports.current);
            ASSERT_EQ(rows.size(), 2u);
            // Only the first six characters of each imported row are compared.
            EXPECT_EQ(rows[0].substr(0, 6), "1|EUR|");
            EXPECT_EQ(rows[1].substr(0, 6), "2|USD|");
            continue;
        }
        SetRows(*ports.current, c.rows);
        const std::string path = Path("f" + std::to_string(c.file) + ".csv");
        ports.answers = {path, path};
        exchange.ExportCSVFile(false);
        EXPECT_EQ(Read(path), c.csv);
        // Cleared before the import, so the round trip has to rebuild the rows from the CSV alone.
        ports.current->ClearRows();
        exchange.ImportCSVButtonClick();
        EXPECT_EQ(RowTexts(*ports.current), c.rows);
    }
    ports.ExpectSettled();
}

// --- Data files -----------------------------------------------------------------------------

TEST_F(TableExchangeTest, DataExportOfOneFileImportsIntoAnotherSetOfTheModel)
{
    ports.Show(3);
    SetRows(*ports.current, {"1|11|Rohlik|", "2|22|Chleba|"});
    // File 30 gets a row of its own, so the single-file export can be told apart from a whole set.
    SetRows(*ports.set->GetSoubor(30), {"1|2100|1|"});
    const std::string path = Path("plu.wvt");
    ports.answers = {path};
    exchange.ExportMenuClick();
    // The streamed text is only evaluated when the assertion fails, so messages[0] is never read
    // from an empty vector.
    ASSERT_TRUE(ports.messages.empty()) << ports.messages[0].text;
    EXPECT_EQ(DetectFileType(path), 5);
    EXPECT_EQ(ports.asked.at(0).TitleId, 120);
    EXPECT_EQ(ports.asked.at(0).Start.Native(), ports.programFolder);
    // Exactly one progress display, with string 121.
    EXPECT_EQ(ports.progressTexts, std::vector<std::string>{LoadLangString(121)});
    const std::vector<std::string> exported = RowTexts(*ports.current);

    // Another set of the same model: only file 3 changes, and the set is to be saved.
    FakeExchangePorts other;
    other.programFolder = ports.programFolder;
    other.set = NewSet("ECR 904F");
    SetRows(*other.set->GetSoubor(3), {"5|55|Mleko|"});
    SetRows(*other.set->GetSoubor(30), {"1|1500|2|"});
    other.Show(30);
    other.answers = {path};
    TableExchange(other).ImportMenuClick();
    EXPECT_TRUE(other.messages.empty());
    EXPECT_EQ(other.asked.at(0).TitleId, 122);
    EXPECT_EQ(RowTexts(*other.set->GetSoubor(3)), exported);
    // File 30 keeps its own row, since the export held file 3 only.
    EXPECT_EQ(RowTexts(*other.set->GetSoubor(30)), std::vector<std::string>{"1|1500|2|"});
    EXPECT_TRUE(other.set->Modified);
    EXPECT_EQ(other.shownFiles, 1);

    // A whole data file replaces every file it has.
    const std::string whole = Path("whole.wvt");
    // Saved straight from the first set, so all its files, file 30 included, replace the second
    // set's.
    ZefaDataFile::Save(*ports.set, whole);
    other.answers = {whole};
    TableExchange(other).ImportMenuClick();
    EXPECT_EQ(RowTexts(*other.set->GetSoubor(3)), exported);
    EXPECT_EQ(RowTexts(*other.set->GetSoubor(30)), RowTexts(*ports.set->GetSoubor(30)));
    ports.ExpectSettled();
    other.ExpectSettled();
}

TEST_F(TableExchangeTest, DamagedDataFilesChangeNothingAndSayWhy)
{
    ports.Show(3);
    SetRows(*ports.current, {"1|11|Rohlik|"});
    const std::vector<std::string> before = RowTexts(*ports.current);
    // A real data file, cut in half for one of the cases.
    std::string valid = ZefaDataFile::SaveBytes(*ports.set, "x");
    struct Case {
        const char *name;
        std::string bytes;
    };
    const Case cases[] = {
        {"no data file", "hello\r\n"},
        {"empty", ""},
        {"cut in half", valid.substr(0, valid.size() / 2)},
    };
    for (const bool modified : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Each case runs with Modified false and then true; the flag must come through
            // unchanged.
            ports.set->Modified = modified;
            ports.messages.clear();
            const std::string path = Path("bad.wvt");
            Write(path, c.bytes);
            ports.answers = {path};
            exchange.ImportMenuClick();
            EXPECT_EQ(RowTexts(*ports.current), before);
            EXPECT_EQ(ports.set->Modified, modified);
            ASSERT_EQ(ports.messages.size(), 1u);
            EXPECT_EQ(ports.messages[0].icon, Icon::Warning);
            // Data-file warnings carry the main title, where the CSV warnings carry the product
            // name.
            EXPECT_EQ(ports.messages[0].title, "VIT-Manager v. 3.04.05");
            EXPECT_FALSE(ports.messages[0].text.empty());
        }
    }
    // An export that cannot be written says so and leaves no progress display behind.
    ports.messages.clear();
    ports.answers = {Path("missing/plu.wvt")};
    exchange.ExportMenuClick();
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0].icon, Icon::Warning);
    ports.ExpectSettled();
}

// --- Translation files ----------------------------------------------------------------------

TEST_F(TableExchangeTest, TranslationFilesGoBothWaysAndRefuseAnotherFile)
{
    ports.Show(16);
    SetRows(*ports.current, {"1|EUR|", "2|USD|"});
    const std::vector<std::string> currencies = RowTexts(*ports.current);
    ports.answers = {Path("f16.lng")};
    // File 16's translation file is kept for the refusal check at the end.
    exchange.ExportLNGFile();
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0].text, Text(878, Path("f16.lng")));

    ports.Show(30);
    SetRows(*ports.current, {"1|2100|1|"});
    ports.answers = {Path("f30.lng")};
    exchange.ExportLNGFile();
    ports.current->ClearRows();
    ports.answers = {Path("f30.lng")};
    EXPECT_TRUE(exchange.ImportLNGFile());
    EXPECT_EQ(RowTexts(*ports.current), std::vector<std::string>{"1|2100|1|"});
    EXPECT_TRUE(ports.set->Modified);
    EXPECT_EQ(ports.messages.back().text, Text(874, Path("f30.lng")));

    // The translation file of file 16 does not go into file 30.
    ports.set->Modified = false;
    ports.answers = {Path("f16.lng")};
    // False: the file was exported from file 16, so the import into file 30 is refused and the
    // rows and flag stay.
    EXPECT_FALSE(exchange.ImportLNGFile());
    EXPECT_EQ(RowTexts(*ports.current), std::vector<std::string>{"1|2100|1|"});
    EXPECT_FALSE(ports.set->Modified);
    EXPECT_EQ(ports.messages.back().icon, Icon::Warning);
    EXPECT_NE(ports.messages.back().text.find("#22:"), std::string::npos) << ports.messages.back().text;
    // Exporting and the refused import left file 16's rows as they were.
    EXPECT_EQ(RowTexts(*ports.set->GetSoubor(16)), currencies);
    ports.ExpectSettled();
}
