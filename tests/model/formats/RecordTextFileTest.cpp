/*
 * Tests RecordTextFile, which imports and exports one table as a text file. It covers separated or
 * fixed-width lines, the Windows or the register code page, reversed row order, and the key-design
 * block at the head of the keyboard file. Tables come from MakeFile with a layout string.
 * FakeFileSet stands in for the file set: it supplies the data file's separator, keeps the
 * key-design texts and counts how often they are replaced. Exports go to the program folder
 * through TempPath and are loaded back. A failing import must throw ETextImportError naming the
 * line, field and reason, and must leave both the table's rows and the designs untouched.
 */
#include "model/DataFileFixture.h"
#include "model/RegisterFileFixture.h"

#include "model/formats/RecordTextFile.h"
#include "model/text/AppLog.h"
#include "model/text/RegisterData.h"
#include "support/Cp1250Text.h"
#include "support/PythonOracle.h"
#include "support/TestEnvironment.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstdio>

using register_file_fixture::MakeFile;
using Reason = ETextImportError::Reason;

namespace {

// The file set as the text file sees it.
class FakeFileSet : public IFileSetServices {
public:
    // Load refuses any cell that holds this character, as the test of the data-file separator
    // shows.
    char separator = '|';
    std::vector<std::string> designs;
    // Counts calls to ReplaceKeyDesigns, so a test can tell that no replacement happened even when
    // the texts are the same.
    int replaced = 0;

    char FieldSeparator() const override { return separator; }
    std::vector<std::string> KeyDesignTexts() const override { return designs; }
    void ReplaceKeyDesigns(const std::vector<std::string> &texts) override
    {
        designs = texts;
        ++replaced;
    }
};

// An editable PLU-like file: the row number is left out of its text files.
const char PluLayout[] = "I2 B7 T18 D4 I1 H1";

// Builds file 3 with PluLayout and adds each text as given: cells separated by "|", with the row
// number first.
std::unique_ptr<TSoubor> PluFile(const std::vector<std::string> &rows = {})
{
    auto file = MakeFile(3, PluLayout);
    for (const std::string &row : rows)
        file->AddRow(-1, row);
    return file;
}

using data_file_fixture::RowTexts;

std::string TempPath(const std::string &name)
{
    // Joins ProgramDir and the name directly, adding no separator between them.
    return testing_env::ProgramDir() + name;
}

// Two rows with bytes above 127 in their texts, a "^", a negative decimal, and the byte extremes
// 255 and FF. The exported lines check these exactly.
const std::vector<std::string> SampleRows = {
    "1|8590000000001|" +
        std::string("Rohl\xED"
                    "k") +
        "|12.500|7|0A|",
    "2|12|Chl\xE9"
    "b^|-1.000|255|FF|",
};

} // namespace

// CR LF, a lone LF and a lone CR each end one line. A final line end adds no empty line, "\n\r"
// counts as two ends (hence the empty line between a and b), and empty input gives no lines at
// all.
TEST(RecordTextFile, LinesOfATextFile)
{
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\n", {"a", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecordTextFile::SplitLines(c.bytes), c.lines);
}

TEST(RecordTextFile, ExportSeparatedAndFixedWidth)
{
    const auto file = PluFile(SampleRows);
    const std::string path = TempPath("plu-export.csv");

    // Default options: ';' after every field including the last, CR LF line ends, and file 3's row
    // number left out.
    RecordTextFile::Save(*file, path, {});
    EXPECT_EQ(testing_env::ReadFile(path), "8590000000001;Rohl\xED"
                                           "k;12.500;7;0A;\r\n12;Chl\xE9"
                                           "b^;-1.000;255;FF;\r\n");

    std::vector<std::pair<int, int>> progress;
    // With reverse, rows are written last first. Progress is reported once per row as (rows
    // written, row count), giving {1,2} then {2,2}.
    RecordTextFile::Save(*file, path, {.separator = '\t', .reverse = true}, nullptr,
                         [&](int position, int maximum) { progress.emplace_back(position, maximum); });
    EXPECT_EQ(testing_env::ReadFile(path), "12\tChl\xE9"
                                           "b^\t-1.000\t255\tFF\t\r\n8590000000001\tRohl\xED"
                                           "k\t12.500\t7\t0A\t\r\n");
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    // Fixed width: numbers right-aligned, texts left-aligned; a binary byte gets three places.
    RecordTextFile::Save(*file, path, {.format = RecordTextFile::FormatFixedWidth});
    EXPECT_EQ(testing_env::ReadFile(path), " 8590000000001Rohl\xED"
                                           "k               12.500  70A\r\n"
                                           "            12Chl\xE9"
                                           "b^               -1.000255FF\r\n");

    // A file that keeps its row number in the text (file 1) and one that is not editable.
    auto departments = MakeFile(1, "I2 T18");
    departments->AddRow(-1, "1|Pekarna|");
    RecordTextFile::Save(*departments, path, {});
    EXPECT_EQ(testing_env::ReadFile(path), "1;Pekarna;\r\n");
    // The false makes the file not editable, so every column is written. Its H1x cell goes out as
    // a decimal: 0B becomes 11.
    auto tables = MakeFile(89, "I2 H1x B7", false);
    tables->AddRow(-1, "4|0B|1250|");
    RecordTextFile::Save(*tables, path, {});
    EXPECT_EQ(testing_env::ReadFile(path), "4;11;1250;\r\n"); // the table number as a decimal
}

TEST(RecordTextFile, RegisterCodePageMatchesCp852)
{
    // The register's letter table is code page 852 for the Czech and Slovak letters;
    // Python's codec judges the exported bytes.
    const char *utf8 = "8590000000001;Žluťoučký kůň úpěl;12.500;7;0A;";
    // Python's cp852 codec turns the same text into hex bytes that serve as the expected output.
    // An empty result means python3 did not run.
    const std::string oracle =
        testing_env::RunPython(QStringLiteral("import sys\nsys.stdout.write('%1'.encode('cp852').hex())")
                                   .arg(QString::fromUtf8(utf8)));
    ASSERT_FALSE(oracle.empty()) << "python3 did not run";
    const std::string expected = HexToBytes(oracle) + "\r\n";

    auto file = PluFile({"1|8590000000001|" + Cp("Žluťoučký kůň úpěl") + "|12.500|7|0A|"});
    const std::string path = TempPath("plu-852.csv");
    RecordTextFile::Save(*file, path, {.codePage = RecordTextFile::CodePageRegister});
    // The comparison is done in hex, so a mismatch prints readable digits rather than raw bytes.
    EXPECT_EQ(BytesToHex(testing_env::ReadFile(path)), BytesToHex(expected));

    auto loaded = PluFile();
    // Start column 1, because the export left out the row number. The load numbers the rows again
    // from 1.
    RecordTextFile::Load(*loaded, path, {.codePage = RecordTextFile::CodePageRegister, .startColumn = 1});
    EXPECT_EQ(RowTexts(*loaded), RowTexts(*file));
}

TEST(RecordTextFile, RoundTripInBothFormatsAndCodePages)
{
    const struct {
        int format;
        int codePage;
        char separator;
    } cases[] = {
        {RecordTextFile::FormatSeparated, RecordTextFile::CodePageWindows, ';'},
        {RecordTextFile::FormatSeparated, RecordTextFile::CodePageRegister, '\t'},
        {RecordTextFile::FormatSeparated, RecordTextFile::CodePageRegister, '|'},
        {RecordTextFile::FormatFixedWidth, RecordTextFile::CodePageWindows, ';'},
        {RecordTextFile::FormatFixedWidth, RecordTextFile::CodePageRegister, ';'},
    };
    std::vector<std::string> rows = SampleRows;
    // A leading blank and a comma in the text: the separated format trims the blank, while fixed
    // width keeps it.
    rows.push_back("3|0|" + Cp(" Dvě mezery, čárka") + "|-1234.567|0|00|");
    const auto file = PluFile(rows);
    for (const auto &c : cases) {
        const std::string path = TempPath("roundtrip.txt");
        RecordTextFile::Save(*file, path,
                             {.codePage = c.codePage, .format = c.format, .separator = c.separator});
        // The table starts with one old row, so each load must replace the rows, not add to them.
        auto loaded = PluFile({"9|9|old|0.000|0|00|"});
        RecordTextFile::Load(
            *loaded, path,
            {.codePage = c.codePage, .format = c.format, .separator = c.separator, .startColumn = 1});
        std::vector<std::string> expected = RowTexts(*file);
        if (c.format == RecordTextFile::FormatSeparated) // fields are trimmed on both sides
            expected[2] = "3|0|" + Cp("Dvě mezery, čárka") + "|-1234.567|0|00|";
        EXPECT_EQ(RowTexts(*loaded), expected) << c.format << " " << c.codePage << " " << c.separator;
    }

    // The binary values of file 21 (an IP address) survive the fixed-width form.
    auto tcp = MakeFile(21, "I2 I1 I1 I1 I1");
    // In fixed width each I1 takes three places right-aligned, so 1 becomes "  1" and the line is
    // "192168  1255".
    tcp->AddRow(-1, "1|192|168|1|255|");
    const std::string path = TempPath("tcp.txt");
    RecordTextFile::Save(*tcp, path, {.format = RecordTextFile::FormatFixedWidth});
    EXPECT_EQ(testing_env::ReadFile(path), "192168  1255\r\n");
    auto back = MakeFile(21, "I2 I1 I1 I1 I1");
    RecordTextFile::Load(*back, path, {.format = RecordTextFile::FormatFixedWidth, .startColumn = 1});
    EXPECT_EQ(RowTexts(*back), RowTexts(*tcp));

    // Open tables: the decimal table number goes back into its hex pair.
    auto tables = MakeFile(89, "I2 H1x B7", false);
    tables->AddRow(-1, "4|0B|1250|");
    tables->AddRow(-1, "5|FF|0|");
    for (int format : {RecordTextFile::FormatSeparated, RecordTextFile::FormatFixedWidth}) {
        RecordTextFile::Save(*tables, path, {.format = format});
        auto loaded = MakeFile(89, "I2 H1x B7", false);
        RecordTextFile::Load(*loaded, path, {.format = format});
        EXPECT_EQ(RowTexts(*loaded), RowTexts(*tables)) << format;
    }
}

// Fixed-width lines written out by hand in the format's layout (two characters a byte,
// three for a byte written as a decimal number) import, and export again to the same
// line; the wider lines of earlier builds still import to the same rows.
TEST(RecordTextFile, FixedWidthLinesInTheFormatsLayout)
{
    const struct {
        int number;
        const char *layout;
        bool editable;
        int startColumn;
        std::string line;    // as written by hand, every column from the start column
        std::string widened; // the same row as earlier builds wrote it
    } cases[] = {
        // Departments: I2 4, T18 18, B4 8, B4 8, B1 2, B1 2, B1 2, B2 4, H1 2, B1 2 = 52.
        {1, "I2 T18 B4 B4 B1 B1 B1 B2 H1 B1", true, 0, "  12Pecivo                1234       5 1 0 2  1501 3",
         "   12Pecivo                1234       5 1 0 2  1501 3"},
        {2, "I2 T18", true, 0, "   7Napoje            ", "    7Napoje            "},
        {4, "I2 T18 B4 B4 B1 B1 B1 B1", true, 0, "  50Obal                   500      12 1 0 9 2",
         "   50Obal                   500      12 1 0 9 2"},
        {5, "I2 T18", true, 0, "  99Skupina 99        ", "   99Skupina 99        "},
        // TCP/IP: the row number is left out; every octet three digits wide.
        {21, "I2 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1 I1", true, 1,
         "192168  1 10255255255  0192168  1  1  0  0", ""},
        // Stock counter: I2 4, D4 9.
        {66, "I2 D4", true, 0, "   3  -12.500", "    3  -12.500"},
        // Open tables (not editable: every column): I2 4, H1x 3, B7 14.
        {89, "I2 H1x B7", false, 0, "   4255      12345678", "    4255      12345678"},
    };
    const std::string path = TempPath("fixed.txt");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // Adds up FileFieldWidth for each column from the start column. The hand-written line must
        // have exactly this length, which also checks the widths listed in the case comments.
        int width = 0;
        {
            auto probe = MakeFile(c.number, c.layout, c.editable);
            for (int col = c.startColumn; col < probe->ColumnCount(); ++col)
                width += probe->GetColumn(col)->FileFieldWidth();
        }
        ASSERT_EQ(c.line.size(), static_cast<size_t>(width)) << "hand-written line";
        testing_env::WriteFile(path, c.line + "\r\n");
        auto file = MakeFile(c.number, c.layout, c.editable);
        // Only file 21 starts its text at column 1; the other cases include the row number.
        ASSERT_EQ(file->TextStartColumn(), c.startColumn);
        RecordTextFile::Load(*file, path,
                             {.format = RecordTextFile::FormatFixedWidth, .startColumn = c.startColumn});
        ASSERT_EQ(file->RowCount(), 1);
        // Saved with no startColumn option, so the file's own start column applies, and the output
        // must be the hand-written line.
        RecordTextFile::Save(*file, path, {.format = RecordTextFile::FormatFixedWidth});
        EXPECT_EQ(testing_env::ReadFile(path), c.line + "\r\n");
        // File 21 has no wider form to try.
        if (c.widened.empty())
            continue;
        // In the wider form the row number takes one place more ("   12" against "  12"). It must
        // still load to the same rows.
        testing_env::WriteFile(path, c.widened + "\r\n");
        auto old = MakeFile(c.number, c.layout, c.editable);
        RecordTextFile::Load(*old, path,
                             {.format = RecordTextFile::FormatFixedWidth, .startColumn = c.startColumn});
        EXPECT_EQ(RowTexts(*old), RowTexts(*file));
    }
}

TEST(RecordTextFile, ImportOfHandWrittenCsv)
{
    const std::string path = TempPath("hand.csv");
    // No trailing separator, blanks around fields, hundredths with a comma or a dot in a BCD
    // column, an integer stays, LF line ends.
    testing_env::WriteFile(path, " 12,5 ; Pivo ;1.000;1;0a\n12;x;-0.500;0;00;\n3.456;;0.000;255;FF\n");
    auto file = PluFile();
    int calls = 0;
    // The callback runs once for each of the three lines.
    RecordTextFile::Load(*file, path, {.startColumn = 1}, nullptr, [&](int, int) { ++calls; });
    EXPECT_EQ(RowTexts(*file), (std::vector<std::string>{"1|1250|Pivo|1.000|1|0a|", "2|12|x|-0.500|0|00|",
                                                         "3|345||0.000|255|FF|"}));
    EXPECT_EQ(calls, 3);

    // Start column 0: the file holds column 0 itself.
    testing_env::WriteFile(path, "7;Maso;\r\n");
    auto departments = MakeFile(1, "I2 T18");
    RecordTextFile::Load(*departments, path, {});
    EXPECT_EQ(RowTexts(*departments), (std::vector<std::string>{"7|Maso|"}));

    // A text kind keeps the first characters only, and no blank at their end.
    testing_env::WriteFile(path, "ab cd;\r\nxyz;\r\n");
    // Under this layout "ab cd" is cut to its first characters, and the blank left at the cut end
    // is dropped, giving "ab". "xyz" stays whole.
    auto logo = MakeFile(31, "I2 T48k1");
    RecordTextFile::Load(*logo, path, {.startColumn = 1});
    EXPECT_EQ(RowTexts(*logo), (std::vector<std::string>{"1|ab|", "2|xyz|"}));

    // An empty file empties the table.
    testing_env::WriteFile(path, "");
    // The table loaded above is cleared to no rows by an empty file.
    RecordTextFile::Load(*departments, path, {});
    EXPECT_EQ(departments->RowCount(), 0);
}

TEST(RecordTextFile, BadFilesLeaveTableAndKeyDesignsAlone)
{
    const struct {
        const char *file;
        int format;
        int line;
        Reason reason;
        int field;
    } cases[] = {
        {"too_many_fields.csv", RecordTextFile::FormatSeparated, 2, Reason::FieldCount, 0},
        {"too_few_fields.csv", RecordTextFile::FormatSeparated, 3, Reason::FieldCount, 0},
        {"blank_line.csv", RecordTextFile::FormatSeparated, 2, Reason::FieldCount, 0},
        {"bar_in_text.csv", RecordTextFile::FormatSeparated, 2, Reason::RowSeparatorInText, 2},
        {"binary_300_in_one_byte.csv", RecordTextFile::FormatSeparated, 1, Reason::ValueTooLarge, 4},
        {"decimal_reaches_sign_nibble.csv", RecordTextFile::FormatSeparated, 2, Reason::ValueTooLarge, 3},
        {"decimal_malformed.csv", RecordTextFile::FormatSeparated, 1, Reason::InvalidValue, 3},
        {"bcd_letters.csv", RecordTextFile::FormatSeparated, 1, Reason::InvalidValue, 1},
        {"bcd_too_long.csv", RecordTextFile::FormatSeparated, 1, Reason::ValueTooLong, 1},
        {"text_too_long.csv", RecordTextFile::FormatSeparated, 1, Reason::ValueTooLong, 2},
        {"hex_invalid.csv", RecordTextFile::FormatSeparated, 4, Reason::InvalidValue, 5},
        {"key_designs_cut.csv", RecordTextFile::FormatSeparated, 1, Reason::KeyDesignsCut, 0},
        {"fixed_one_short.txt", RecordTextFile::FormatFixedWidth, 2, Reason::LineLength, 0},
        {"fixed_bar_in_text.txt", RecordTextFile::FormatFixedWidth, 1, Reason::RowSeparatorInText, 2},
    };
    // A fresh table for each case. Row(0).Sent is set so that, after the failure, the test can
    // tell the same row objects remain rather than equal copies.
    for (const auto &c : cases) {
        auto file = PluFile(SampleRows);
        const std::vector<std::string> before = RowTexts(*file);
        file->Row(0).Sent = true;
        FakeFileSet set;
        set.designs = {"old design~"};
        try {
            RecordTextFile::Load(*file, std::string(VITM_TEST_DATA_DIR) + "/recordtextfile/" + c.file,
                                 {.format = c.format, .startColumn = 1}, &set);
            ADD_FAILURE() << c.file << " was taken";
        } catch (const ETextImportError &e) {
            // Every import error carries code 22, and its text begins with "#22:".
            EXPECT_EQ(e.Code(), 22) << c.file;
            EXPECT_EQ(e.Line(), c.line) << c.file;
            EXPECT_EQ(e.GetReason(), c.reason) << c.file;
            EXPECT_EQ(e.Field(), c.field) << c.file;
            EXPECT_EQ(std::string(e.what()).rfind("#22:", 0), 0u) << e.what();
        }
        EXPECT_EQ(RowTexts(*file), before) << c.file;
        EXPECT_TRUE(file->Row(0).Sent) << c.file; // the very same rows
        EXPECT_EQ(set.replaced, 0) << c.file;
        EXPECT_EQ(set.designs, std::vector<std::string>{"old design~"}) << c.file;
    }
}

TEST(RecordTextFile, ImportErrorNamesLineAndField)
{
    // Until the string tables hold the texts, English stands in beside the error text.
    const ETextImportError e(7, Reason::RowSeparatorInText, 2);
    const std::string text = e.what();
    EXPECT_NE(text.find("line 7"), std::string::npos) << text;
    EXPECT_NE(text.find("field 2"), std::string::npos) << text;
    EXPECT_NE(text.find("\"|\""), std::string::npos) << text;
    const ETextImportError separator(1, Reason::FieldSeparatorInText, 1, ';');
    EXPECT_NE(std::string(separator.what()).find("\";\""), std::string::npos) << separator.what();
}

TEST(RecordTextFile, TheDataFileSeparatorIsRefusedInCells)
{
    // The file set writes ";" between the cells of its data file, so no cell may hold it.
    FakeFileSet set;
    set.separator = ';';
    const std::string path = TempPath("separator.csv");
    // A tab-separated line whose text field holds "; ". Field 2 is the text, counted as in the
    // case table above.
    testing_env::WriteFile(path, "1\tPivo; 10\t1.000\t1\t00\t\r\n");
    auto file = PluFile(SampleRows);
    try {
        RecordTextFile::Load(*file, path, {.separator = '\t', .startColumn = 1}, &set);
        ADD_FAILURE() << "taken";
    } catch (const ETextImportError &e) {
        EXPECT_EQ(e.GetReason(), Reason::FieldSeparatorInText);
        EXPECT_EQ(e.Field(), 2);
    }
    // The refused load left both rows in place.
    EXPECT_EQ(file->RowCount(), 2);
    set.separator = '|';
    // With "|" as the data separator, the same line is accepted and replaces the rows.
    RecordTextFile::Load(*file, path, {.separator = '\t', .startColumn = 1}, &set);
    EXPECT_EQ(file->Row(0).GetCell(2), "Pivo; 10");
}

TEST(RecordTextFile, KeyDesignsTravelWithTheKeyboardFile)
{
    auto keyboard = MakeFile(15, "I2 H2");
    keyboard->AddRow(-1, "1|0A0B|");
    keyboard->AddRow(-1, "2|0C0D|");
    FakeFileSet set;
    set.designs = {"PLU 1~1~2~", "PLU 2~|~"};
    const std::string path = TempPath("keyboard.csv");
    // File 15 is exported with a head: "~KLAVESYDESIGN" followed by the count, then one line per
    // design, then the rows. Designs holding "|" or "~" pass through unchanged.
    RecordTextFile::Save(*keyboard, path, {}, &set);
    EXPECT_EQ(testing_env::ReadFile(path), "~KLAVESYDESIGN2\r\nPLU 1~1~2~\r\nPLU 2~|~\r\n0A0B;\r\n0C0D;\r\n");

    auto loaded = MakeFile(15, "I2 H2");
    FakeFileSet target;
    target.designs = {"old~"};
    RecordTextFile::Load(*loaded, path, {.startColumn = 1}, &target);
    EXPECT_EQ(target.designs, set.designs);
    // The designs are replaced once, as a whole.
    EXPECT_EQ(target.replaced, 1);
    EXPECT_EQ(RowTexts(*loaded), RowTexts(*keyboard)); // rows numbered from 1, design lines not counted

    // Without a file set the designs are passed over; a count that is no number is 0.
    auto alone = MakeFile(15, "I2 H2");
    // With no file set, the design lines are skipped and only the rows load.
    RecordTextFile::Load(*alone, path, {.startColumn = 1});
    EXPECT_EQ(RowTexts(*alone), RowTexts(*keyboard));
    // "xy" is no number, so the count is 0: no design lines are taken, the designs become empty,
    // and "0A0B;" is read as row 1.
    testing_env::WriteFile(path, "~KLAVESYDESIGNxy\r\n0A0B;\r\n");
    RecordTextFile::Load(*loaded, path, {.startColumn = 1}, &target);
    EXPECT_TRUE(target.designs.empty());
    EXPECT_EQ(RowTexts(*loaded), (std::vector<std::string>{"1|0A0B|"}));

    // Other files write no designs.
    RecordTextFile::Save(*PluFile(SampleRows), path, {}, &set);
    EXPECT_EQ(testing_env::ReadFile(path).find("~KLAVESYDESIGN"), std::string::npos);
}

TEST(RecordTextFile, FileErrorsNameTheFile)
{
    auto file = PluFile(SampleRows);
    // The folder does not exist, so both the read and the write fail. The path must appear in the
    // message.
    const std::string missing = TempPath("no-such-folder/plu.csv");
    try {
        RecordTextFile::Load(*file, missing, {.startColumn = 1});
        ADD_FAILURE() << "read a missing file";
    } catch (const ETextFileError &e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    // The failed load left the two rows.
    EXPECT_EQ(file->RowCount(), 2);
    EXPECT_THROW(RecordTextFile::Save(*file, missing, {}), ETextFileError);
}

TEST(RecordTextFile, ExportStepsGoToTheCommunicationLog)
{
    const std::string log = TempPath("export-commlog.txt");
    // Removes the log of an earlier run, so old steps cannot be matched.
    std::remove(log.c_str());
    CommLog commLog(log);
    const CommLog::Use inCommLog(commLog);
    const std::string path = TempPath("logged.csv");
    RecordTextFile::Save(*PluFile(SampleRows), path,
                         {.format = RecordTextFile::FormatFixedWidth, .reverse = true});
    // Detaches the log from its file before the file is read.
    commLog.SetFileName({});

    const std::string text = testing_env::ReadFile(log);
    const std::string steps[] = {"Uloz begin",      "AssignFile \"" + path + "\"",
                                 "Rewrite",         "Rewrite OK",
                                 "Format2 radek 1", "Kodovani",
                                 "Write",           "Format2 radek 0",
                                 "Kodovani",        "Write",
                                 "Close",           "Close OK"};
    // Each step is searched for only after the previous match, so the steps must appear in this
    // order. With reverse, row 1 comes before row 0.
    size_t at = 0;
    for (const std::string &step : steps) {
        const size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order in\n" << text;
        at = found + 1;
    }
}
