#include "model/formats/ZefaExportFile.h"
#include "model/DataFileFixture.h"
#include "model/formats/EDataFileError.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace data_file_fixture;

using ZefaExportFileTest = TempFolderTest;

TEST_F(ZefaExportFileTest, HeaderAndPairsOfRows)
{
    auto set = MakeSet("ECR 707T/707TF");
    TSoubor &messages = *set->GetSoubor(24);
    messages.AddRow(-1, "1|" + Cp("Děkujeme") + "|");
    messages.AddRow(-1, "2|  Na shledanou  |");
    const std::string path = Path("f24.lng");
    ZefaExportFile::Export(messages, path, *set);
    // File 24 is editable and not one of 1, 2, 4, 5, 66: the row number is left out.
    EXPECT_EQ(StreamLines(ReadBytes(path)),
              (std::vector<std::string>{"ECR 707T/707TFZEFAEXPORTFILE24", Cp("Děkujeme|"), Cp("Děkujeme|"),
                                        "  Na shledanou  |", "  Na shledanou  |", "ENDOFFILE"}));

    TSoubor &departments = *set->GetSoubor(1);
    departments.AddRow(-1, "1|A|");
    ZefaExportFile::Export(departments, path, *set);
    EXPECT_EQ(StreamLines(ReadBytes(path)),
              (std::vector<std::string>{"ECR 707T/707TFZEFAEXPORTFILE1", "1|A|0|0|0|0|0|0|00|0|",
                                        "1|A|0|0|0|0|0|0|00|0|", "ENDOFFILE"}));
}

TEST_F(ZefaExportFileTest, ExportThenImport)
{
    auto source = MakeSet("ECR 708T/708TF");
    FillRows(*source, 20);
    auto target = MakeSet("ECR 708T/708TF");
    target->GetSoubor(24)->AddRow(-1, "1|old|");
    struct Case {
        int file;
        bool numberRows;
    };
    for (const Case &c : {Case{24, true}, Case{1, false}, Case{89, false}}) {
        SCOPED_TRACE(c.file);
        const std::string path = Path("x.lng");
        ASSERT_NE(source->GetSoubor(c.file), nullptr);
        ZefaExportFile::Export(*source->GetSoubor(c.file), path, *source);
        ZefaExportFile::Import(*target->GetSoubor(c.file), path, c.numberRows, *target);
        EXPECT_EQ(RowTexts(*target->GetSoubor(c.file)), RowTexts(*source->GetSoubor(c.file)));
    }
    // File 89 writes its first column as the decimal number of its byte, and takes it back.
    source->GetSoubor(89)->Row(0).SetCell(1, "FF");
    ZefaExportFile::Export(*source->GetSoubor(89), Path("t.lng"), *source);
    EXPECT_EQ(StreamLines(ReadBytes(Path("t.lng")))[1].substr(0, 6), "1|255|");
    ZefaExportFile::Import(*target->GetSoubor(89), Path("t.lng"), false, *target);
    EXPECT_EQ(target->GetSoubor(89)->Row(0).GetCell(1), "FF");
}

TEST_F(ZefaExportFileTest, AcceptedModelPairs)
{
    struct Case {
        const char *setModel;
        int file;
        std::string header;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"ECR 707T/707TF", 28, "ECR 707T/707TFZEFAEXPORTFILE28", true},
        {"ECR 707T/707TF", 28, "ECR 708T/708TFZEFAEXPORTFILE28", true},
        {"ECR 708T/708TF", 28, "ECR 707T/707TFZEFAEXPORTFILE28", true},
        {"ECR 702T/702TF", 28, "ECR 708T/708TFZEFAEXPORTFILE28", false},
        {"ECR 707T/707TF", 24, "ECR 708T/708TFZEFAEXPORTFILE24", false},
        {"ECR 708T/708TF", 28, "ECR 708T/708TFZEFAEXPORTFILE24", false},
        {"ECR 708T/708TF", 28, "ECR 708T/708TFZEFAEXPORTFILE28 ", false},
        {"ECR 708T/708TF", 28, "ECR 708T/708TF ZEFAEXPORTFILE28", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header);
        // The set before any model still has file 28.
        TSoubory set;
        set.ModelName = c.setModel;
        TSoubor &file = *set.GetSoubor(c.file);
        file.AddRow(-1, "1|kept|");
        const std::string path = Path("pair.lng");
        WriteBytes(path, StreamBytes({c.header, "new|", "new|", "ENDOFFILE"}));
        try {
            ZefaExportFile::Import(file, path, true, set);
            EXPECT_TRUE(c.accepted);
            EXPECT_EQ(RowTexts(file), std::vector<std::string>{"1|new|"});
        } catch (const EExchangeFileError &e) {
            EXPECT_FALSE(c.accepted);
            EXPECT_EQ(e.Code(), 22);
            EXPECT_EQ(e.GetReason(), EExchangeFileError::Reason::Header);
            EXPECT_EQ(RowTexts(file), std::vector<std::string>{"1|kept|"});
        }
    }
}

// A refused file leaves the rows as they were: error 22 naming the line (and field).
TEST_F(ZefaExportFileTest, RefusalsLeaveTheFileAlone)
{
    using Reason = EExchangeFileError::Reason;
    const std::string h24 = "ECR 904FZEFAEXPORTFILE24";
    const std::string h1 = "ECR 904FZEFAEXPORTFILE1";
    const std::string good = "1|A|0|0|0|0|0|0|00|0|";
    struct Case {
        const char *name;
        int file;
        bool numberRows;
        std::vector<std::string> lines;
        Reason reason;
        int line;
        int field;
    };
    const std::vector<Case> cases = {
        {"another file's header", 24, true, {h1, "a|", "a|", "ENDOFFILE"}, Reason::Header, 1, 0},
        {"copies differ", 24, true, {h24, "a|", "a|", "b|", "b |", "ENDOFFILE"}, Reason::CopiesDiffer, 5, 0},
        {"too many fields",
         24,
         true,
         {h24, "a|", "a|", "b|c|", "b|c|", "ENDOFFILE"},
         Reason::FieldCount,
         4,
         0},
        {"row number not left out", 24, true, {h24, "1|a|", "1|a|", "ENDOFFILE"}, Reason::FieldCount, 2, 0},
        {"too few fields", 1, false, {h1, "1|A|", "1|A|", "ENDOFFILE"}, Reason::FieldCount, 2, 0},
        {"text too long",
         24,
         true,
         {h24, std::string(41, 'x') + "|", std::string(41, 'x') + "|", "ENDOFFILE"},
         Reason::ValueTooLong,
         2,
         1},
        {"BCD column with a letter",
         1,
         false,
         {h1, good, good, "2|B|1x|0|0|0|0|0|00|0|", "2|B|1x|0|0|0|0|0|00|0|", "ENDOFFILE"},
         Reason::InvalidValue,
         4,
         3},
        {"BCD too long after blanks are cut",
         1,
         false,
         {h1, "1|A| 123456789 |0|0|0|0|0|00|0|", "1|A| 123456789 |0|0|0|0|0|00|0|", "ENDOFFILE"},
         Reason::ValueTooLong,
         2,
         3},
        {"hex column with a letter beyond F",
         1,
         false,
         {h1, "1|A|0|0|0|0|0|0|0G|0|", "1|A|0|0|0|0|0|0|0G|0|", "ENDOFFILE"},
         Reason::InvalidValue,
         2,
         9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto set = MakeSet("ECR 904F");
        TSoubor &file = *set->GetSoubor(c.file);
        file.AddRow(-1, "1|kept|");
        const auto before = RowTexts(file);
        const std::string path = Path("refused.lng");
        WriteBytes(path, StreamBytes(c.lines));
        try {
            ZefaExportFile::Import(file, path, c.numberRows, *set);
            ADD_FAILURE() << "imported";
        } catch (const EExchangeFileError &e) {
            EXPECT_EQ(e.Code(), 22);
            EXPECT_EQ(e.GetReason(), c.reason);
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_EQ(std::string(e.what()).rfind("#22:", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(RowTexts(file), before);
    }

    // Binary columns have no length limit here; blanks stay in the row as read.
    auto set = MakeSet("ECR 904F");
    const std::string path = Path("binary.lng");
    WriteBytes(path,
               StreamBytes({h1, "123456|A|1|0|0|0|0|0|00|0|", "123456|A|1|0|0|0|0|0|00|0|", "ENDOFFILE"}));
    ZefaExportFile::Import(*set->GetSoubor(1), path, false, *set);
    EXPECT_EQ(set->GetSoubor(1)->Row(0).GetCell(0), "123456");

    // A file that ends before "ENDOFFILE" names the line where it ends.
    auto cut = MakeSet("ECR 904F");
    cut->GetSoubor(24)->AddRow(-1, "1|kept|");
    WriteBytes(path, StreamBytes({h24, "a|", "a|"}));
    try {
        ZefaExportFile::Import(*cut->GetSoubor(24), path, true, *cut);
        ADD_FAILURE() << "imported";
    } catch (const EDataFileError &e) {
        EXPECT_EQ(e.GetKind(), EDataFileError::Kind::Damaged);
        EXPECT_EQ(e.Line(), 4);
    }
    EXPECT_EQ(RowTexts(*cut->GetSoubor(24)), std::vector<std::string>{"1|kept|"});
}

TEST_F(ZefaExportFileTest, ExportRefusesARowSeparatorInACell)
{
    auto set = MakeSet("ECR 904F");
    TSoubor &file = *set->GetSoubor(24);
    file.AddRow(-1, "1|good|");
    const std::string path = Path("kept.lng");
    ZefaExportFile::Export(file, path, *set);
    const std::string before = ReadBytes(path);
    file.AddRow(-1, "2|x|").SetCell(1, "a|b");
    try {
        ZefaExportFile::Export(file, path, *set);
        ADD_FAILURE() << "exported";
    } catch (const EDataFileError &e) {
        EXPECT_EQ(e.GetKind(), EDataFileError::Kind::CellText);
        EXPECT_EQ(e.Row(), 1);
        EXPECT_EQ(e.Column(), 1);
    }
    EXPECT_EQ(ReadBytes(path), before);
}

// A cell holding the set's data-file separator would make the whole set unsavable: the
// import refuses it with the line and field, and the rows stay.
TEST_F(ZefaExportFileTest, ImportRefusesTheSetsSeparatorInACell)
{
    auto set = MakeSet("ECR 904F");
    set->Separator = ';';
    TSoubor &file = *set->GetSoubor(24);
    file.AddRow(-1, "1|kept|");
    const std::string path = Path("separator.lng");
    const std::string h24 = "ECR 904FZEFAEXPORTFILE24";
    WriteBytes(path, StreamBytes({h24, "a|", "a|", "Cola; 0,5l|", "Cola; 0,5l|", "ENDOFFILE"}));
    try {
        ZefaExportFile::Import(file, path, true, *set);
        ADD_FAILURE() << "imported";
    } catch (const EExchangeFileError &e) {
        EXPECT_EQ(e.Code(), 22);
        EXPECT_EQ(e.GetReason(), EExchangeFileError::Reason::InvalidValue);
        EXPECT_EQ(e.Line(), 4);
        EXPECT_EQ(e.Field(), 1);
    }
    EXPECT_EQ(RowTexts(file), std::vector<std::string>{"1|kept|"});

    set->Separator = '|';
    ZefaExportFile::Import(file, path, true, *set);
    EXPECT_EQ(RowTexts(file), (std::vector<std::string>{"1|a|", "2|Cola; 0,5l|"}));
}
