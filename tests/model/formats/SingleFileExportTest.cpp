#include "model/formats/SingleFileExport.h"
#include "model/DataFileFixture.h"
#include "model/formats/DataFileType.h"
#include "model/formats/EDataFileError.h"
#include "model/text/RegisterData.h"
#include "model/formats/ZefaDataFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace data_file_fixture;

using SingleFileExportTest = TempFolderTest;

TEST_F(SingleFileExportTest, ExportThenImportReplacesThatFileOnly)
{
    // The source writes in the register code page with ";"; the target keeps its own.
    auto source = FilledSet("ECR 904F", true, 852, ';');
    auto target = FilledSet("ECR 904F", false, 1250, '|');
    FillRows(*target, 5);
    target->GetSoubor(3)->Row(4).SetCell(2, Cp("Jiný název"));
    const std::string path = Path("plu.zfd");

    int progressed = 0;
    SingleFileExport::Export(*source, 3, path, [&progressed](int position, int maximum) {
        EXPECT_EQ(maximum, 3);
        progressed = position;
    });
    EXPECT_EQ(progressed, 3);

    const std::vector<std::string> lines = StreamLines(ReadBytes(path));
    ASSERT_EQ(lines.size(), 6u + 1 + 3 + 1);
    EXPECT_EQ(lines[0], "ZEFA4FILE");
    EXPECT_EQ(lines[3], "FISKAL");
    EXPECT_EQ(lines[4], "852");
    EXPECT_EQ(lines[5], ";");
    EXPECT_EQ(lines[6], "~FILE3"); // no key designs, stock cards or flash lines
    EXPECT_EQ(lines.back(), "ENDOFZEFA3FILE");

    const std::string before = Dump(*target);
    ASSERT_EQ(DetectFileType(path), 5);
    SingleFileExport::Import(*target, 5, path);
    EXPECT_EQ(RowTexts(*target->GetSoubor(3)), RowTexts(*source->GetSoubor(3)));

    // Everything else is as it was: put file 3 back and compare.
    auto reference = FilledSet("ECR 904F", false, 1250, '|');
    FillRows(*reference, 5);
    reference->GetSoubor(3)->ReplaceRows({});
    for (const auto &row : source->GetSoubor(3)->Rows())
        reference->GetSoubor(3)->AddRow(-1, row->GetText());
    EXPECT_EQ(Dump(*target), Dump(*reference));
    EXPECT_NE(Dump(*target), before);
}

TEST_F(SingleFileExportTest, ExportOfAFileTheTargetLacksChangesNothing)
{
    auto source = MakeSet("ECR 903F");
    source->GetSoubor(64)->AddRow(-1, "1|5.000|");
    const std::string path = Path("dep.zfd");
    SingleFileExport::Export(*source, 64, path);

    auto target = FilledSet("ECR 904F", false, 1250, ';');
    ASSERT_EQ(target->GetSoubor(64), nullptr);
    const std::string before = Dump(*target);
    SingleFileExport::Import(*target, DetectFileType(path), path);
    EXPECT_EQ(Dump(*target), before);

    EXPECT_THROW(SingleFileExport::Export(*target, 64, Path("none.zfd")), EDataFileError);
}

TEST_F(SingleFileExportTest, TextVersionsAndWholeDataFilesImport)
{
    auto target = FilledSet("ECR 707T/707TF", false, 1250, '|');
    const std::string v2 = Path("old.wvt");
    WriteBytes(v2, TextBytes({"WZM2", "ECR 512T/512F", "852", ";", "~KOM x", "~FILE1",
                              "1;" + WinToRegisterText(Cp("Čaj")) + ";", "~FILE2", "1;A;", "2;B;"}));
    ASSERT_EQ(DetectFileType(v2), 2);
    SingleFileExport::Import(*target, 2, v2);
    EXPECT_EQ(target->GetSoubor(1)->RowCount(), 1);
    EXPECT_EQ(target->GetSoubor(1)->Row(0).GetCell(1), Cp("Čaj"));
    EXPECT_EQ(target->GetSoubor(2)->RowCount(), 2);
    EXPECT_EQ(target->ModelName, "ECR 707T/707TF");
    EXPECT_EQ(target->CodePage, 1250);
    EXPECT_EQ(target->Separator, '|');

    // A whole data file replaces every file it has a section for; its key designs and
    // stock cards are passed over.
    auto other = FilledSet("ECR 707T/707TF", true, 852, ';');
    FillRows(*other, 4);
    const std::string whole = Path("whole.zfd");
    ZefaDataFile::Save(*other, whole);
    target->KeyDesigns.clear();
    SingleFileExport::Import(*target, 5, whole);
    for (const TSoubor *file : other->Files())
        EXPECT_EQ(RowTexts(*target->GetSoubor(file->Number)), RowTexts(*file)) << file->Number;
    EXPECT_TRUE(target->KeyDesigns.empty());
    EXPECT_FALSE(target->Fiscal);
}

// The rows of a file change only when the whole file was read.
TEST_F(SingleFileExportTest, FailedImportsChangeNothing)
{
    auto source = FilledSet("ECR 904F", false, 1250, ';');
    FillRows(*source, 6);
    const std::string whole = Path("whole.zfd");
    ZefaDataFile::Save(*source, whole);
    const std::string bytes = ReadBytes(whole);

    struct Case {
        const char *name;
        std::string bytes;
        int version;
        EDataFileError::Kind kind;
    };
    const std::vector<Case> cases = {
        {"cut in a later section", bytes.substr(0, bytes.size() * 3 / 4), 5, EDataFileError::Kind::Damaged},
        {"no end marker", bytes.substr(0, bytes.size() - 16), 5, EDataFileError::Kind::Damaged},
        {"file number no number in the second section",
         TextBytes({"WZM3", "0", "ECR 904F", "1250", "|", "~FILE1", "1|X|", "~FILE2x", "1|Y|"}), 3,
         EDataFileError::Kind::Damaged},
        {"wrong magic", StreamBytes({"ZEFA9FILE"}), 5, EDataFileError::Kind::WrongFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto target = FilledSet("ECR 904F", false, 1250, '|');
        const std::string before = Dump(*target);
        const std::string path = Path("import.zfd");
        WriteBytes(path, c.bytes);
        try {
            SingleFileExport::Import(*target, c.version, path);
            ADD_FAILURE() << "imported";
        } catch (const EDataFileError &e) {
            EXPECT_EQ(e.GetKind(), c.kind);
            EXPECT_EQ(e.FileName(), path);
        }
        EXPECT_EQ(Dump(*target), before);
    }
}

TEST_F(SingleFileExportTest, ExportRefusesASeparatorInACell)
{
    auto set = FilledSet("ECR 904F", false, 1250, ';');
    set->GetSoubor(3)->Row(2).SetCell(2, "Cola; 0,5l");
    const std::string path = Path("refused.zfd");
    try {
        SingleFileExport::Export(*set, 3, path);
        ADD_FAILURE() << "exported";
    } catch (const EDataFileError &e) {
        EXPECT_EQ(e.GetKind(), EDataFileError::Kind::CellText);
        EXPECT_EQ(e.Row(), 2);
        EXPECT_EQ(e.Column(), 2);
    }
    EXPECT_TRUE(FolderEntries(m_dir.path().toStdString()).empty());
    // Other files do not matter to the export of file 1.
    SingleFileExport::Export(*set, 1, path);
    EXPECT_EQ(DetectFileType(path), 5);
}

// A set with ";" cannot save a cell holding ";": a file written with another separator
// may carry one, and the import refuses it instead of giving a set that cannot be saved.
TEST_F(SingleFileExportTest, ImportRefusesTheSetsSeparatorInACell)
{
    auto source = FilledSet("ECR 904F", false, 1250, '|');
    source->GetSoubor(3)->Row(1).SetCell(2, "Cola; 0,5l");
    const std::string path = Path("bar.zfd");
    SingleFileExport::Export(*source, 3, path);

    auto target = FilledSet("ECR 904F", false, 1250, ';');
    const std::vector<std::string> before = RowTexts(*target->GetSoubor(3));
    try {
        SingleFileExport::Import(*target, 5, path);
        ADD_FAILURE() << "imported";
    } catch (const EDataFileError &e) {
        EXPECT_EQ(e.GetKind(), EDataFileError::Kind::Damaged);
        EXPECT_EQ(e.Line(), 9); // header (6 lines), "~FILE3", rows 1 and 2
        EXPECT_NE(std::string(e.what()).find("\";\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(RowTexts(*target->GetSoubor(3)), before);

    // A set with "|" takes the same file.
    auto other = FilledSet("ECR 904F", false, 1250, '|');
    SingleFileExport::Import(*other, 5, path);
    EXPECT_EQ(other->GetSoubor(3)->Row(1).GetCell(2), "Cola; 0,5l");
}
