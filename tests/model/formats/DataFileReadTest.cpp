/*
 * Tests for reading data files. DetectFileType and ReadFileModelName only look at a file's first
 * lines to find its version and model name. ZefaDataFile::Load, LoadBytes and Open parse a file
 * into a TSoubory set, and Save and SaveBytes write a set back out. Each test builds file bytes
 * with StreamBytes (versions 4 and 5) or TextBytes (versions 1 to 3), writes them through Put, and
 * checks three things: the fields of the set, the warnings gathered through LoadOptions::warnings,
 * and the EDataFileError thrown for refused files. Several tests save what they loaded and read it
 * again to show that a save keeps what was read.
 */
#include "model/DataFileFixture.h"
#include "model/formats/DataFileType.h"
#include "model/formats/EDataFileError.h"
#include "model/text/RegisterData.h"
#include "model/formats/ZefaDataFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using namespace data_file_fixture;

namespace {

// Fixture that gives each test a fresh temporary directory, because gtest builds a new fixture
// object for every TEST_F. QTemporaryDir deletes the directory when the fixture is destroyed.
class DataFileRead : public ::testing::Test {
protected:
    // Writes the given bytes to a file of that name inside the test's directory and returns the
    // full path, so that path-based calls such as DetectFileType and Load have a real file to
    // open.
    std::string Put(const std::string &name, const std::string &bytes)
    {
        const std::string path = m_dir.path().toStdString() + "/" + name;
        WriteBytes(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

} // namespace

// Every version's reader on a small file, with the version test and the model peek.
TEST_F(DataFileRead, EveryVersion)
{
    // Czech text in the Windows code page, plus the same text in the register's own encoding. The
    // assertion makes sure the two differ. If they were equal, the cases with code page 852 would
    // pass without any conversion happening.
    const std::string zlut = Cp("Žluťoučký");
    const std::string zlutRegister = WinToRegisterText(zlut);
    ASSERT_NE(zlut, zlutRegister);

    // One file and everything expected from reading it. Rows are compared through Heads, which
    // joins the first two cells with "|" whatever the file's separator was. So "1;FOOD;" and
    // "1\0FOOD\0" both show as "1|FOOD|".
    struct Case {
        const char *name;
        std::string bytes;
        int version;
        std::string model; // after normalisation
        std::string peek;  // ReadFileModelName
        int variant;
        bool fiscal;
        bool meridan;
        int codePage;
        char separator;
        int fileNumber;
        std::vector<std::string> rows; // first two cells
        std::vector<std::string> flash;
    };
    // Worked cases. In the version-4 case, "~FILE1" appears twice and both rows go to file 1. "ECR
    // 841" becomes "ECR 841/841R" in both the peek and the load, except in the MRD2 case, where
    // the name is kept as written. MERIDAN files give an empty peek. Rows written in the register
    // encoding under code page 852 come back as zlut. A NUL separator line loads as '|'. The
    // version-1 file keeps only the first two cells of "1|99|PLU|".
    const std::vector<Case> cases = {
        {"version 5, fiscal, separator ;",
         StreamBytes({"ZEFA4FILE", "7", "ECR 904F", "FISKAL", "1250", ";", "~FLASH", "Hello", "", "~FILE1",
                      "1;FOOD;", "2;" + zlut + ";", "ENDOFZEFA3FILE"}),
         5,
         "ECR 904F",
         "ECR 904F",
         7,
         true,
         false,
         1250,
         ';',
         1,
         {"1|FOOD|", "2|" + zlut + "|"},
         {"Hello", ""}},
        // A NUL separator is a separator like any: the row keeps its cells.
        {"version 5, NUL separator",
         StreamBytes({"ZEFA4FILE", "7", "ECR 904F", "", "1250", std::string(1, '\0'), "~FILE1",
                      std::string("1\0FOOD\0", 7), std::string("2\0", 2) + zlut + std::string(1, '\0'),
                      "ENDOFZEFA3FILE"}),
         5,
         "ECR 904F",
         "ECR 904F",
         7,
         false,
         false,
         1250,
         '|',
         1,
         {"1|FOOD|", "2|" + zlut + "|"},
         {}},
        {"version 5, empty fiscal line, register code page",
         StreamBytes({"ZEFA4FILE", "0", "ECR 512T/512F", "", "852", "|", "~FILE1", "1|" + zlutRegister + "|",
                      "ENDOFZEFA3FILE"}),
         5,
         "ECR 512T/512TF",
         "ECR 512T/512TF",
         0,
         false,
         false,
         852,
         '|',
         1,
         {"1|" + zlut + "|"},
         {}},
        {"version 5, MERIDAN",
         StreamBytes(
             {"MRD4", "3", "KX-2730F", "FISKAL", "1250", "|", "~FILE2", "1|" + zlut + "|", "ENDOFMRDFILE"}),
         5,
         "KX-2730F",
         "",
         3,
         true,
         true,
         1250,
         '|',
         2,
         {"1|" + zlut + "|"},
         {}},
        {"version 4: no fiscal line, model renamed",
         StreamBytes(
             {"ZEFA3FILE", "2", "ECR 841", "1250", ";", "~FILE1", "5;A;", "~FILE1", "6;B;", "ENDOFZEFA3FILE"}),
         4,
         "ECR 841/841R",
         "ECR 841/841R",
         2,
         false,
         false,
         1250,
         ';',
         1,
         {"5|A|", "6|B|"},
         {}},
        {"version 4, MERIDAN",
         StreamBytes({"MRD3", "0", "KX-620/622", "1250", "|", "~FILE1", "1|X|", "ENDOFZEFA3FILE"}),
         4,
         "KX-620/622",
         "",
         0,
         false,
         true,
         1250,
         '|',
         1,
         {"1|X|"},
         {}},
        {"version 3, CR LF, register code page, ~KOM lines",
         TextBytes({"WZM3", "4", "ECR 512T/512F", "852", ";", "~KOM comment", "~FILE1",
                    "1;" + zlutRegister + ";", "~KOM 2", "2;B;", "~FLASH", "~FILE5", "7;G;"}),
         3,
         "ECR 512T/512TF",
         "ECR 512T/512TF",
         4,
         false,
         false,
         852,
         ';',
         1,
         {"1|" + zlut + "|", "2|B|"},
         {}},
        {"version 3, LF",
         TextBytes({"WZM3", "1", "ECR 707T/707TF", "1250", "|", "~FLASH", "F1", "F2", "~FILE1", "1|A|"},
                   "\n"),
         3,
         "ECR 707T/707TF",
         "ECR 707T/707TF",
         1,
         false,
         false,
         1250,
         '|',
         1,
         {"1|A|"},
         {"F1", "F2"}},
        {"version 2, model renamed",
         TextBytes({"WZM2", "ECR 841", "1250", ";", "~FILE1", "1;A;"}),
         2,
         "ECR 841/841R",
         "ECR 841/841R",
         0,
         false,
         false,
         1250,
         ';',
         1,
         {"1|A|"},
         {}},
        {"version 2, MERIDAN name kept as written",
         TextBytes({"MRD2", "ECR 841", "1250", "|", "~FILE1", "1|A|"}, "\n"),
         2,
         "ECR 841",
         "",
         0,
         false,
         false,
         1250,
         '|',
         1,
         {"1|A|"},
         {}},
        {"version 1: no header, no model",
         TextBytes({"WZM1", "~KOM x", "~FILE28", "1|" + zlut + "|", "~FILE3", "1|99|PLU|"}),
         1,
         "",
         "",
         0,
         false,
         false,
         0,
         '|',
         3,
         {"1|99|"},
         {}},
    };

    // Every case goes through the same three entry points on the same file name: the version test,
    // the model peek, and a full load at the detected version.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put("case.zfd", c.bytes);
        EXPECT_EQ(DetectFileType(path), c.version);
        EXPECT_EQ(ReadFileModelName(path), c.peek);

        // Load reports progress through this callback. Each call must give 99 as the maximum; the
        // positions are only collected so the test can require at least one call.
        std::vector<int> progress;
        ZefaDataFile::LoadOptions options;
        options.progress = [&progress](int position, int maximum) {
            EXPECT_EQ(maximum, 99);
            progress.push_back(position);
        };
        // Load is told the version instead of detecting it. Here it gets the value the case
        // expects DetectFileType to return.
        const std::unique_ptr<TSoubory> set = ZefaDataFile::Load(path, c.version, options);
        EXPECT_EQ(set->ModelName, c.model);
        EXPECT_EQ(set->ModelVariant, c.variant);
        EXPECT_EQ(set->Fiscal, c.fiscal);
        EXPECT_EQ(set->Meridan, c.meridan);
        EXPECT_EQ(set->CodePage, c.codePage);
        EXPECT_EQ(set->Separator, c.separator);
        EXPECT_EQ(Heads(set->GetSoubor(c.fileNumber), 2), c.rows);
        EXPECT_EQ(set->FlashLines, c.flash);
        // A loaded set remembers the path it came from and starts unmodified, even when loading
        // renamed the model or converted text.
        EXPECT_EQ(set->FileName, path);
        EXPECT_FALSE(set->Modified);
        EXPECT_FALSE(progress.empty());
    }
}

TEST_F(DataFileRead, ModelIsAppliedBeforeTheRows)
{
    // File 64 exists only in some models; ECR 904F lacks it, ECR 903F has it and a
    // sixteenth PLU column.
    const std::vector<std::string> body = {"~FILE64", "1|2.000|", "~FILE3", "1|5|A|"};
    // Builds a version-5 file where only the model line changes. The header has an empty fiscal
    // line, code page 1250 and separator "|". The body holds a file-64 section and a file-3
    // section.
    auto bytes = [&body](const std::string &model) {
        std::vector<std::string> lines = {"ZEFA4FILE", "0", model, "", "1250", "|"};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back("ENDOFZEFA3FILE");
        return StreamBytes(lines);
    };
    // LoadBytes parses bytes held in memory. The name stands in for the path and is not opened.
    const auto without = ZefaDataFile::LoadBytes(bytes("ECR 904F"), "a.zfd", 5);
    EXPECT_EQ(without->GetSoubor(64), nullptr);
    EXPECT_EQ(without->GetSoubor(3)->RowCount(), 1);
    // The line "1|5|A|" holds three cells, yet the row has 15. The model's layout decides how wide
    // a row is, and the missing cells are filled.
    EXPECT_EQ(without->GetSoubor(3)->Row(0).CellCount(), 15);

    const auto with = ZefaDataFile::LoadBytes(bytes("ECR 903F"), "b.zfd", 5);
    ASSERT_NE(with->GetSoubor(64), nullptr);
    EXPECT_EQ(Heads(with->GetSoubor(64), 2), std::vector<std::string>{"1|2.000|"});
    EXPECT_EQ(with->GetSoubor(3)->Row(0).CellCount(), 16);
    EXPECT_EQ(with->GetSoubor(3)->Row(0).GetCell(15), "0.000"); // defaults fill what the line lacks
}

TEST_F(DataFileRead, BodyRules)
{
    // All lines the load drops are gathered into a single warning string pushed onto this vector.
    std::vector<std::string> warnings;
    ZefaDataFile::LoadOptions options;
    options.warnings = &warnings;
    const auto set = ZefaDataFile::LoadBytes(StreamBytes({"ZEFA4FILE",
                                                          "0",
                                                          "ECR 904F",
                                                          "",
                                                          "1250",
                                                          "|",
                                                          "dropped: no file, no flash",
                                                          "~FLASH",
                                                          "flash 1",
                                                          "~FILE100",
                                                          "dropped: no such file number",
                                                          "~FILE64",
                                                          "dropped: the model lacks the file",
                                                          "~FILE1",
                                                          "1|A|",
                                                          "~FILE2",
                                                          "~FLASH",
                                                          "1|G|",
                                                          "ENDOFZEFA3FILE",
                                                          "after the end"}),
                                             "body.zfd", 5, options);
    // What was not loaded is told, by table, line of its mark and row count.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"body.zfd\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("- (7): 1, 100 (10): 1, 64 (12): 1"), std::string::npos) << warnings[0];
    EXPECT_EQ(set->FlashLines, std::vector<std::string>{"flash 1"});
    EXPECT_EQ(Heads(set->GetSoubor(1), 2), std::vector<std::string>{"1|A|"});
    // "~FLASH" inside a section leaves the rows with the file.
    EXPECT_EQ(Heads(set->GetSoubor(2), 2), std::vector<std::string>{"1|G|"});
}

TEST_F(DataFileRead, KeyDesignsAndStockCards)
{
    // The second design puts a "~" inside Line3. Comparing RecordFields after the load shows the
    // value comes back whole and is not mistaken for a section mark.
    auto designA = SampleDesign("12");
    auto designB = SampleDesign("ZUR");
    designB->Line3 = "x~y";
    const auto card = SampleCard(9);
    // A "~KLAVESYDESIGN" mark is followed by a count line and then the RecordFields lines of each
    // design. A "~SKLADKARTY" mark is followed by a count line and one ToText line per card.
    std::vector<std::string> lines = {"ZEFA4FILE", "0", "ECR 906F", "", "1250", "|", "~KLAVESYDESIGN", "2"};
    for (const auto *design : {designA.get(), designB.get()})
        for (const std::string &field : design->RecordFields())
            lines.push_back(field);
    lines.insert(lines.end(), {"~SKLADKARTY", "1", card->ToText(), "~FILE1", "1|A|", "ENDOFZEFA3FILE"});

    const auto set = ZefaDataFile::LoadBytes(StreamBytes(lines), "k.zfd", 5);
    ASSERT_EQ(set->KeyDesigns.size(), 2u);
    EXPECT_EQ(set->KeyDesigns[0]->RecordFields(), designA->RecordFields());
    EXPECT_EQ(set->KeyDesigns[1]->RecordFields(), designB->RecordFields());
    ASSERT_EQ(set->SkladKarty.Count(), 1);
    EXPECT_EQ(set->SkladKarty.Card(0).ToText(), card->ToText());
    EXPECT_EQ(set->GetSoubor(1)->RowCount(), 1);

    // Out of order the stock-card section is no section: its lines are dropped.
    std::vector<std::string> swapped = {
        "ZEFA4FILE",      "0", "ECR 906F", "",     "1250",          "|", "~SKLADKARTY", "1", card->ToText(),
        "~KLAVESYDESIGN", "0", "~FILE1",   "1|A|", "ENDOFZEFA3FILE"};
    // With the stock cards first, the card is still read. The "~KLAVESYDESIGN" mark after it has a
    // count of 0, so no designs are loaded.
    const auto other = ZefaDataFile::LoadBytes(StreamBytes(swapped), "s.zfd", 5);
    EXPECT_EQ(other->SkladKarty.Count(), 1);
    EXPECT_TRUE(other->KeyDesigns.empty());
}

// A damaged file hands no set over; the error names the file and the line.
TEST_F(DataFileRead, DamagedFilesAreRefusedWithFileAndLine)
{
    const std::vector<std::string> header = {"ZEFA4FILE", "0", "ECR 904F", "", "1250", "|"};
    auto stream = [&header](std::vector<std::string> body) {
        std::vector<std::string> lines = header;
        lines.insert(lines.end(), body.begin(), body.end());
        return StreamBytes(lines);
    };
    const std::string good = stream({"~FILE1", "1|A|", "2|B|", "ENDOFZEFA3FILE"});

    struct Case {
        const char *name;
        std::string bytes;
        int version;
        int line;
        const char *cause; // part of the message
    };
    const std::vector<Case> cases = {
        {"no end marker", stream({"~FILE1", "1|A|"}), 5, 9, "ends too early"},
        {"cut inside a row", good.substr(0, good.size() - 20), 5, 9, "ends too early"},
        {"cut inside the header", good.substr(0, 20), 5, 3, "ends too early"},
        {"file number no number", stream({"~FILE1x", "1|A|", "ENDOFZEFA3FILE"}), 5, 7, "1x"},
        {"code page no number", StreamBytes({"ZEFA4FILE", "0", "ECR 904F", "", "12a", "|"}), 5, 5, "12a"},
        {"key-design count no number", stream({"~KLAVESYDESIGN", "two"}), 5, 8, "two"},
        // Before, these loaded: a negative count dropped the sections after it.
        {"negative key-design count", stream({"~KLAVESYDESIGN", "-1", "~SKLADKARTY", "0", "~FILE1", "1|A|"}), 5, 8,
         "\"-1\" is no count"},
        {"negative stock-card count", stream({"~SKLADKARTY", "-3", "~FILE1", "1|A|", "ENDOFZEFA3FILE"}), 5, 8,
         "\"-3\" is no count"},
        {"key designs cut", stream({"~KLAVESYDESIGN", "1", "name", "line"}), 5, 11, "ends too early"},
        {"text version ends in the header", TextBytes({"WZM3", "0", "ECR 904F"}), 3, 4, "ends too early"},
        {"text version file number", TextBytes({"WZM2", "ECR 904F", "1250", "|", "~FILE", "1|A|"}), 2, 5,
         "\"\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put(std::string("damaged ") + c.name + ".zfd", c.bytes);
        // Load must throw. Reaching ADD_FAILURE means the damaged file was handed over as a set.
        try {
            ZefaDataFile::Load(path, c.version);
            ADD_FAILURE() << "loaded";
        } catch (const EDataFileError &e) {
            // A damaged file is refused with its path and the line the reader stopped at, and the
            // message repeats both next to the cause.
            EXPECT_EQ(e.GetKind(), EDataFileError::Kind::Damaged);
            EXPECT_EQ(e.FileName(), path);
            EXPECT_EQ(e.Line(), c.line);
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find("line " + std::to_string(c.line)), std::string::npos) << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        }
    }
}

// Header values the program does not write but the format reads: the file opens as the
// format reads it, every such value is listed with its line, and a save writes what was read.
TEST_F(DataFileRead, HeaderValuesTheFormatReadsLoadWithWarnings)
{
    struct Case {
        const char *name;
        std::string bytes;
        int version;
        std::int32_t variant;
        bool fiscal;
        std::int32_t codePage;
        char separator;
        std::vector<std::string> warned; // each a part of one warning, in order
    };
    // In the first case all three oddities come from one file. "x7" reads as variant 0, the
    // lower-case "fiskal" reads as not fiscal, and the empty separator line reads as '|'. Code
    // pages 0 and 9999 are kept as given. The separator ";;" keeps its first character.
    const std::vector<Case> cases = {
        {"variant x7, fiscal line fiskal, empty separator",
         StreamBytes({"ZEFA4FILE", "x7", "ECR 904F", "fiskal", "1250", "", "~FILE1", "1|A|", "ENDOFZEFA3FILE"}), 5,
         0, false, 1250, '|',
         {"line 2: the model variant \"x7\" is no number, read as 0",
          "line 4: the fiscal line \"fiskal\" is not \"FISKAL\", read as not fiscal",
          "line 6: the separator line is empty, read as \"|\""}},
        {"text version variant no number", TextBytes({"WZM3", "X", "ECR 904F", "1250", "|", "~FILE1", "1|A|"}), 3, 0,
         false, 1250, '|', {"line 2: the model variant \"X\""}},
        {"code page 0", StreamBytes({"ZEFA4FILE", "3", "ECR 904F", "FISKAL", "0", "|", "~FILE1", "1|A|", "ENDOFZEFA3FILE"}),
         5, 3, true, 0, '|', {"line 5: the code page 0 is neither 852 nor 1250"}},
        {"code page 9999", StreamBytes({"ZEFA3FILE", "0", "ECR 904F", "9999", ";", "~FILE1", "1;A;", "ENDOFZEFA3FILE"}),
         4, 0, false, 9999, ';', {"line 4: the code page 9999"}},
        {"separator of two characters", TextBytes({"WZM2", "ECR 904F", "1250", ";;", "~FILE1", "1;A;"}), 2, 0, false,
         1250, ';', {"line 4: the separator line \";;\" is longer than one character"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put("lenient.zfd", c.bytes);
        std::vector<std::string> warnings;
        ZefaDataFile::LoadOptions options;
        options.warnings = &warnings;
        std::unique_ptr<TSoubory> set;
        ASSERT_NO_THROW(set = ZefaDataFile::Load(path, c.version, options));
        EXPECT_EQ(set->ModelVariant, c.variant);
        EXPECT_EQ(set->Fiscal, c.fiscal);
        EXPECT_EQ(set->CodePage, c.codePage);
        EXPECT_EQ(set->Separator, c.separator);
        EXPECT_EQ(Heads(set->GetSoubor(1), 2), std::vector<std::string>{"1|A|"});
        // All header oddities of one file come in one warning. Each search starts where the
        // previous part was found, so the parts must also appear in the listed order.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
        size_t at = 0;
        for (const std::string &part : c.warned) {
            at = warnings[0].find(part, at);
            EXPECT_NE(at, std::string::npos) << part << " in " << warnings[0];
        }

        // Saved, the file holds what was read: a code page other than 852 and 1250 stays as the
        // file gave it (the rows were never converted), and says so again when it is opened.
        const std::string saved = Put("saved.zfd", "");
        // Save writes a version-5 file whatever version was read. That is why the header is
        // checked at version-5 positions: magic, variant, model, fiscal line, code page,
        // separator.
        ZefaDataFile::Save(*set, saved);
        const std::vector<std::string> lines = StreamLines(ReadBytes(saved));
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[1], std::to_string(c.variant));
        EXPECT_EQ(lines[3], c.fiscal ? "FISKAL" : "");
        EXPECT_EQ(lines[4], std::to_string(c.codePage)) << "the code page as read";
        EXPECT_EQ(lines[5], std::string(1, c.separator));
        warnings.clear();
        // Reloading shows the save normalised the variant, the fiscal line and the separator. Only
        // a code page other than 852 or 1250 warns a second time.
        const auto again = ZefaDataFile::Load(saved, 5, options);
        const bool otherCodePage = c.codePage != 852 && c.codePage != 1250;
        EXPECT_EQ(warnings.size(), otherCodePage ? 1u : 0u);
        EXPECT_EQ(Heads(again->GetSoubor(1), 2), std::vector<std::string>{"1|A|"});
    }
}

// A stock-card field that does not read is 0 as the format reads it, with a warning naming
// the card and the field; the other cards and fields stay, and a save writes the 0.
TEST_F(DataFileRead, StockCardFieldsThatDoNotReadAreZeroWithAWarning)
{
    const std::string good = SampleCard(7)->ToText(); // 18 fields, each closed by "~"
    // Rebuilds the sample card with the 1-based field number replaced by the given value and the
    // other 17 fields copied unchanged, each still closed by "~".
    const auto withField = [&good](int field, const std::string &value) {
        std::string text;
        size_t start = 0;
        for (int i = 1; i <= 18; ++i) {
            const size_t at = good.find('~', start);
            text += (i == field ? value : good.substr(start, at - start)) + "~";
            start = at + 1;
        }
        return text;
    };
    struct Case {
        const char *name;
        std::string line;
        std::string warned;
        std::function<void(const TSkladKarta &)> check;
    };
    // "17 fields" searches back from the second-last character for a "~". That finds the "~"
    // closing field 17, so the text is cut just after field 17 and field 18 is gone. "no closing
    // ~" drops only the last character. When field 1 itself fails to read, the warning names card
    // 0.
    const std::vector<Case> cases = {
        {"q4 1.5", withField(17, "1.5"), "stock card 7, field 17 (q4): \"1.5\" is no whole number, read as 0",
         [](const TSkladKarta &c) { EXPECT_EQ(c.PhysicalStock, StockQuantity()); }},
        {"empty q1", withField(14, ""), "stock card 7, field 14 (q1): \"\" is no whole number, read as 0",
         [](const TSkladKarta &c) { EXPECT_EQ(c.OpeningStock, StockQuantity()); }},
        {"17 fields", good.substr(0, good.rfind('~', good.size() - 2) + 1),
         "stock card 7, field 18 (price) is missing, read as 0", [](const TSkladKarta &c) { EXPECT_EQ(c.Price, StockQuantity()); }},
        {"no closing ~", good.substr(0, good.size() - 1),
         "stock card 7, field 18 (price): \"19900\" has no closing \"~\", read as 0",
         [](const TSkladKarta &c) { EXPECT_EQ(c.Price, StockQuantity()); }},
        {"number no number", withField(1, "x"), "stock card 0, field 1 (number): \"x\" is no whole number",
         [](const TSkladKarta &c) { EXPECT_EQ(c.Number, 0); }},
        {"q4 at 2^63", withField(17, "9223372036854775808"),
         "stock card 7, field 17 (q4): \"9223372036854775808\" is too large a number (beyond 64 bits), read as 0",
         [](const TSkladKarta &c) { EXPECT_EQ(c.PhysicalStock, StockQuantity()); }},
        {"price below -2^63", withField(18, "-9223372036854775809"),
         "stock card 7, field 18 (price): \"-9223372036854775809\" is too large a number (beyond 64 bits), read as 0",
         [](const TSkladKarta &c) { EXPECT_EQ(c.Price, StockQuantity()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = {
            "ZEFA4FILE", "0", "ECR 906F", "", "1250", "|", "~SKLADKARTY", "2", SampleCard(1)->ToText(), c.line,
            "~FILE1",    "1|A|", "ENDOFZEFA3FILE"};
        std::vector<std::string> warnings;
        ZefaDataFile::LoadOptions options;
        options.warnings = &warnings;
        std::unique_ptr<TSoubory> set;
        ASSERT_NO_THROW(set = ZefaDataFile::Load(Put("cards.zfd", StreamBytes(lines)), 5, options));
        ASSERT_EQ(set->SkladKarty.Count(), 2);
        // Only the damaged card is affected: the card before it loads unchanged, and so do the
        // name and sales of the damaged one.
        EXPECT_EQ(set->SkladKarty.Card(0).ToText(), SampleCard(1)->ToText());
        const TSkladKarta &card = set->SkladKarty.Card(1);
        c.check(card);
        EXPECT_EQ(card.Name, SampleCard(7)->Name);
        EXPECT_EQ(card.Sales, SampleCard(7)->Sales);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("line 10: " + c.warned), std::string::npos) << warnings[0];
        EXPECT_EQ(set->GetSoubor(1)->RowCount(), 1);

        const std::string saved = Put("cards-saved.zfd", "");
        ZefaDataFile::Save(*set, saved);
        warnings.clear();
        const auto again = ZefaDataFile::Load(saved, 5, options);
        // The save writes the 0 that was read, so reading the saved file gives no warning and the
        // same card text.
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(again->SkladKarty.Card(1).ToText(), card.ToText());
    }
}

TEST_F(DataFileRead, WrongMagicIsTheWrongFormatMessage)
{
    struct Case {
        std::string bytes;
        int version;
    };
    // The version passed decides which magic is accepted. "WZM3" in a stream read as version 4 is
    // refused, so are "WZM2" text read as version 3 and "MRD3" text read as version 3. Any magic
    // at all is refused at version 0.
    const std::vector<Case> cases = {
        {StreamBytes({"ZEFA5FILE", "0"}), 5},
        {StreamBytes({"WZM3", "0"}), 4},
        {TextBytes({"WZM2", "ECR 904F", "1250", "|"}), 3}, // the version decides the magic
        {TextBytes({"MRD3", "0"}), 3},
        {TextBytes({"WZM9"}), 1},
        {TextBytes({"WZM1"}), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        try {
            ZefaDataFile::LoadBytes(c.bytes, "x.zfd", c.version);
            ADD_FAILURE() << "loaded";
        } catch (const EDataFileError &e) {
            // A wrong magic gives a different error kind and a fixed message that does not name
            // the file, unlike a damaged file.
            EXPECT_EQ(e.GetKind(), EDataFileError::Kind::WrongFormat);
            EXPECT_EQ(e.TitleId(), 229);
            EXPECT_STREQ(e.what(), "This file was not created by VIT-Manager.");
        }
    }
}

TEST_F(DataFileRead, VersionTestAndModelPeek)
{
    struct Case {
        const char *name;
        std::string bytes;
        int version;
        const char *model;
    };
    // Text magic must fill the whole first line: "WZM3 " with a blank gives 0, and text "MRD3" is
    // not a version. A text file without a line end still counts. The peek gives "" when the file
    // ends before the model line or has a MERIDAN magic, and it renames models the same way Load
    // does.
    const std::vector<Case> cases = {
        {"empty", "", 0, ""},
        {"one byte", "W", 0, ""},
        {"stream ZEFA4FILE", StreamBytes({"ZEFA4FILE", "1", "ECR 841"}), 5, "ECR 841/841R"},
        {"stream MRD4", StreamBytes({"MRD4", "1", "KX-2730F"}), 5, ""},
        {"stream ZEFA3FILE", StreamBytes({"ZEFA3FILE", "1", "ECR 512T/512F"}), 4, "ECR 512T/512TF"},
        {"stream MRD3", StreamBytes({"MRD3"}), 4, ""},
        {"stream magic only", StreamBytes({"ZEFA4FILE"}), 5, ""},
        {"stream of another kind", StreamBytes({"MONEYPLUFILE"}), 0, ""},
        {"text WZM1", "WZM1\r\n", 1, ""},
        {"text MRD1 without line end", "MRD1", 1, ""},
        {"text WZM2", "WZM2\nECR 841\n", 2, "ECR 841/841R"},
        {"text MRD2", "MRD2\r\nECR 841\r\n", 2, ""},
        {"text WZM3", "WZM3\r\n0\r\nECR 707T/707TF\r\n", 3, "ECR 707T/707TF"},
        {"text WZM3 short", "WZM3\r\n0\r\n", 3, ""},
        {"text MRD3 is no text version", "MRD3\r\n", 0, ""},
        {"text with blank", "WZM3 \r\n", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put("peek.dat", c.bytes);
        EXPECT_EQ(DetectFileType(path), c.version);
        EXPECT_EQ(ReadFileModelName(path), c.model);
    }
    // A missing path or a directory is not an error for the version test or the peek; they give 0
    // and "".
    EXPECT_EQ(DetectFileType(m_dir.path().toStdString() + "/missing"), 0);
    EXPECT_EQ(ReadFileModelName(m_dir.path().toStdString() + "/missing"), "");
    EXPECT_EQ(DetectFileType(m_dir.path().toStdString()), 0); // a folder
}

TEST_F(DataFileRead, UnreadableFile)
{
    const std::string path = m_dir.path().toStdString() + "/missing.zfd";
    try {
        ZefaDataFile::Load(path, 5);
        ADD_FAILURE() << "loaded";
    } catch (const EDataFileError &e) {
        EXPECT_EQ(e.GetKind(), EDataFileError::Kind::Damaged);
        EXPECT_EQ(e.Line(), 0);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

// A file larger than any data file is refused before a byte of it is read (a sparse file:
// it takes no room on the disk).
TEST_F(DataFileRead, OversizeFileIsRefusedBeforeReading)
{
    // Starts from a valid header, then resize extends the file to one byte past the limit. The
    // test expects the refusal to come from the size alone, not from the content.
    const std::string path = Put("huge.zfd", StreamBytes({"ZEFA4FILE", "0", "ECR 904F", "", "1250", "|"}));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.resize(ZefaDataFile::MaxFileSize + 1));
    try {
        ZefaDataFile::Load(path, 5);
        ADD_FAILURE() << "loaded";
    } catch (const EDataFileError &e) {
        EXPECT_NE(std::string(e.what()).find("larger than 256 MB"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// A file with rows of a table the model lacks loads the rest with a warning; saving it
// then keeps every other part of the file, line for line.
TEST_F(DataFileRead, WarningsLoadTheRestAndASaveKeepsIt)
{
    // A set built in memory. SaveBytes gives the reference lines that the final save must match
    // exactly.
    auto set = MakeSet("ECR 904F");
    set->CodePage = 1250;
    set->KeyDesigns.push_back(SampleDesign("12"));
    set->SkladKarty.Add(SampleCard(4));
    set->FlashLines = {"flash"};
    set->GetSoubor(1)->AddRow(-1, "1|A|");
    set->GetSoubor(2)->AddRow(-1, "1|G|");
    const std::vector<std::string> kept = StreamLines(ZefaDataFile::SaveBytes(*set, "x"));
    std::vector<std::string> withUnknown = kept;
    const auto firstFile = std::find(withUnknown.begin(), withUnknown.end(), "~FILE1");
    ASSERT_NE(firstFile, withUnknown.end());
    // The 1-based line of "~FILE1". After the insertion just before it, "~FILE64" lands on this
    // line number and "~FILE1" moves down.
    const long markLine = firstFile - withUnknown.begin() + 1;
    withUnknown.insert(firstFile, {"~FILE64", "64 row 1", "64 row 2"});

    std::vector<std::string> warnings;
    ZefaDataFile::LoadOptions options;
    options.warnings = &warnings;
    const auto loaded = ZefaDataFile::Load(Put("unknown.zfd", StreamBytes(withUnknown)), 5, options);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names table 64, the line of its mark and the two dropped rows.
    EXPECT_NE(warnings[0].find("64 (" + std::to_string(markLine) + "): 2"), std::string::npos) << warnings[0];

    const std::string saved = m_dir.path().toStdString() + "/saved.zfd";
    ZefaDataFile::Save(*loaded, saved);
    // The dropped table leaves no trace, so saving the loaded set gives back exactly the lines
    // before the insertion.
    EXPECT_EQ(StreamLines(ReadBytes(saved)), kept);
}

// Opening a version-1 file as a model whose file 42 has a narrower text column keeps the
// rows, cuts the texts to the new width and says which; a model of the full width keeps
// them whole.
TEST_F(DataFileRead, OpenAsANarrowerModelCutsTextsWithAWarning)
{
    // The assertion pins the length at 41, so the cut at width 32 is exactly 9 characters and
    // width 48 keeps the whole text.
    const std::string text41 = "Logo text of forty-one characters, A to Z";
    ASSERT_EQ(text41.size(), 41u);
    const std::string path =
        Put("v1.wvt", TextBytes({"WZM1", "~FILE42", "1|" + text41 + "|", "2|short|", "3|" + text41 + "|"}));
    const struct {
        const char *model;
        size_t width;
    } cases[] = {{"ECR 707T/707TF", 32}, {"ECR 702T/702TF", 32}, {"ECR 708T/708TF", 32}, {"ECR 904F", 48}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        std::vector<std::string> warnings;
        ZefaDataFile::LoadOptions options;
        options.warnings = &warnings;
        // A version-1 file has no model line, so Open takes the model from its argument, and that
        // model's layout sets the width of column 2 in file 42.
        const auto set = ZefaDataFile::Open(path, 1, c.model, options);
        const TSoubor *file42 = set->GetSoubor(42);
        ASSERT_NE(file42, nullptr);
        ASSERT_EQ(file42->RowCount(), 3);
        EXPECT_EQ(file42->Row(0).GetCell(1), text41.substr(0, c.width));
        EXPECT_EQ(file42->Row(1).GetCell(1), "short");
        EXPECT_EQ(file42->Row(2).GetCell(1), text41.substr(0, c.width));
        if (c.width < text41.size()) {
            ASSERT_EQ(warnings.size(), 1u);
            // Entries read "file/row/column: width" with 1-based rows. Rows 1 and 3 were cut to
            // 32; the short row 2 is not listed.
            EXPECT_NE(warnings[0].find("42/1/2: 32, 42/3/2: 32"), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        // Saved and read back, the set is what was opened: nothing longer than the column.
        const std::string saved = m_dir.path().toStdString() + "/saved.zfd";
        ZefaDataFile::Save(*set, saved);
        // Opening the saved version-5 file with an empty model takes the model from the file, and
        // gives back exactly the cut rows.
        EXPECT_EQ(Heads(ZefaDataFile::Open(saved, 5, "")->GetSoubor(42), 2), Heads(file42, 2));
    }
}

// Open completes a set exactly as the program does: the key functions of the model are
// applied, so the models without a logo file lose file 44 that Load alone keeps.
TEST_F(DataFileRead, OpenAppliesTheKeyFunctionsOfTheModel)
{
    const struct {
        const char *model;
        bool keepsLogo;
    } cases[] = {{"ECR 815", false},     {"ECR 841/841R", false}, {"ECR 841F", false},
                 {"KX-2730F", false},    {"ECR 999 (unknown)", false}, {"ECR 904F", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        const std::string path = Put("model.zfd", StreamBytes({"ZEFA4FILE", "0", c.model, "", "1250", "|",
                                                               "~FILE44", "1|00|", "ENDOFZEFA3FILE"}));
        // Load keeps file 44 for every model listed, including the unknown one. Only Open removes
        // it, and for all models but ECR 904F.
        const auto loaded = ZefaDataFile::Load(path, 5);
        ASSERT_NE(loaded->GetSoubor(44), nullptr) << "Load alone keeps every file of the layout";
        const auto opened = ZefaDataFile::Open(path, 5, "");
        EXPECT_EQ(opened->GetSoubor(44) != nullptr, c.keepsLogo);
        EXPECT_FALSE(opened->Modified);
    }
    // A version-1 file opened with an empty model has no model from either the file or the caller,
    // and Open refuses it.
    EXPECT_THROW(ZefaDataFile::Open(Put("v1.wvt", TextBytes({"WZM1"})), 1, ""), EDataFileError);
}
