/*
 * Tests CloverImport, which scans bytes for "S700" marks, each followed by a file number byte, a
 * fixed header holding a record count, and that many records, and appends the records as rows of
 * the matching file. Record and Block build such input through the set's own interpreters, so the
 * expected rows round-trip through RowToRecord. The tests cover the progress callback, blocks that
 * are skipped, where the search resumes, cut input, 66-byte message records, and bars or
 * separators in texts. The last test covers Import reading from a path and leaving the set as it
 * was when the file cannot be read.
 */
#include "model/formats/CloverImport.h"
#include "model/DataFileFixture.h"
#include "model/formats/EDataFileError.h"
#include "support/FileSets.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace data_file_fixture;

namespace {

// One record of the file as the CLOVER files carry it: the register record without its
// two check bytes.
std::string Record(const TSoubor &file, const std::string &rowText)
{
    // The record from RowToRecord ends in two check bytes, which this drops.
    std::string record = file.Interpreter->RowToRecord(*file.MakeRow(rowText));
    record.resize(record.size() - 2);
    return record;
}

// "S700", the file number byte, a 27-byte header with the record count at bytes 3 and 4.
std::string Block(int numberByte, size_t count, const std::vector<std::string> &records)
{
    // Only bytes 3 and 4 of the header carry meaning here, the low and the high byte of the count:
    // 65535 gives 0xFF and 0xFF.
    std::string header(CloverImport::HeaderSize, '\x55');
    header[3] = static_cast<char>(count & 0xFF);
    header[4] = static_cast<char>((count >> 8) & 0xFF);
    // The number byte is read as two decimal digits, so 0x31 selects file 31 and 0x1A is not a
    // file number.
    std::string block = "S700" + std::string(1, static_cast<char>(numberByte)) + header;
    for (const std::string &record : records)
        block += record;
    return block;
}

} // namespace

TEST(CloverImport, BlocksBecomeRows)
{
    auto set = NewSet("ECR 904F");
    const TSoubor &departments = *set->GetSoubor(1);
    const TSoubor &plu = *set->GetSoubor(3);
    const TSoubor &groups = *set->GetSoubor(2);
    ASSERT_EQ(CloverImport::RecordSize(departments), 35);

    // Junk and the partial marks "S70" and "S7" before the first block are passed over.
    const std::string data =
        "junk S70 S7" +
        Block(0x01, 3,
              {Record(departments, "9|" + Cp("Pečivo") + "|1234|"), Record(departments, "0|"),
               Record(departments, "7|Maso|")}) +
        Block(0x03, 2, {Record(plu, "1|8594000000011|Rohlik|"), Record(plu, "2|0|   |")}) +
        Block(0x02, 1, {Record(groups, "5|")}) + "trailing";
    std::vector<int> progress;
    // The callback gets each imported block's file number against a maximum of 99, so the blocks
    // report 1, 3, then 2.
    CloverImport::ImportBytes(*set, data, [&progress](int position, int maximum) {
        EXPECT_EQ(maximum, 99);
        progress.push_back(position);
    });

    // Files 1, 3 and 65 drop blank records; numbered files are numbered anew.
    EXPECT_EQ(Heads(&departments, 3),
              (std::vector<std::string>{"1|" + Cp("Pečivo") + "|1234|", "2|Maso|0|"}));
    EXPECT_EQ(Heads(&plu, 3), std::vector<std::string>{"1|8594000000011|Rohlik|"});
    // File 2 keeps its blank record, renumbered from 5 to 1 with an empty text.
    EXPECT_EQ(Heads(&groups, 2), std::vector<std::string>{"1||"});
    EXPECT_EQ(progress, (std::vector<int>{1, 3, 2}));
}

TEST(CloverImport, SkippedBlocks)
{
    auto set = NewSet("ECR 904F", false, [](int number) { return number != 2; });
    ASSERT_FALSE(set->GetSoubor(2)->Editable);
    const TSoubor &departments = *set->GetSoubor(1);
    const std::string one = Block(0x01, 1, {Record(departments, "1|Kept|")});
    // Each skipped block is followed at once by a real one: the search goes on right
    // after the skipped block's five bytes.
    struct Case {
        const char *name;
        int numberByte;
    };
    // Each of these number bytes names a file the block must not reach: excluded, absent, not
    // editable, or not a decimal number.
    for (const Case &c : {Case{"file 21", 0x21}, Case{"file 43", 0x43}, Case{"file 0", 0x00},
                          Case{"not BCD", 0x1A}, Case{"above 99", 0xA1}, Case{"model lacks 64", 0x64},
                          Case{"file 2 not editable", 0x02}, Case{"report file 70", 0x70}}) {
        SCOPED_TRACE(c.name);
        auto fresh = NewSet("ECR 904F", false, [](int number) { return number != 2; });
        CloverImport::ImportBytes(*fresh, std::string("S700") + static_cast<char>(c.numberByte) + one);
        // Only the following real block's one record lands in the set.
        EXPECT_EQ(fresh->TotalRecordCount(), 1);
        EXPECT_EQ(Heads(fresh->GetSoubor(1), 2), std::vector<std::string>{"1|Kept|"});
    }
}

TEST(CloverImport, SearchResumesAfterTheRecords)
{
    auto set = NewSet("ECR 904F");
    const TSoubor &departments = *set->GetSoubor(1);
    // A record whose text holds a block mark with a file number and room for a header.
    std::string tricky = Record(departments, "1|X|");
    // Puts a mark and a file number byte inside the first record. The search resumes after the
    // block's records, so file 2 stays empty and file 1 gets all three rows.
    tricky.replace(2, 5, std::string("S700\x02", 5));
    std::string data = Block(0x01, 2, {tricky, Record(departments, "2|Y|")});
    CloverImport::ImportBytes(*set, data + Block(0x01, 1, {Record(departments, "3|Z|")}));
    EXPECT_EQ(set->GetSoubor(1)->RowCount(), 3);
    EXPECT_EQ(set->GetSoubor(2)->RowCount(), 0);
}

TEST(CloverImport, CutBlocksEndQuietly)
{
    auto probe = NewSet("ECR 904F");
    const std::string record = Record(*probe->GetSoubor(1), "1|A|");
    const std::string full = Block(0x01, 3, {record, record, record});
    struct Case {
        const char *name;
        std::string data;
        int rows;
    };
    // In "second record cut" only one whole record fits before the end. In the last case the third
    // record takes the first byte of the next block's mark, so three rows load and that block is
    // never found.
    const std::vector<Case> cases = {
        {"mark at the end", "xxS700", 0},
        {"number byte only", "S700\x01", 0},
        {"header cut", full.substr(0, 5 + 10), 0},
        {"header without records", full.substr(0, 5 + 27), 0},
        {"second record cut", full.substr(0, 5 + 27 + record.size() + 7), 1},
        {"count beyond the data", Block(0x01, 65535, {record, record}), 2},
        {"block after a cut one is not reached", full.substr(0, full.size() - 1) + Block(0x01, 1, {record}),
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto set = NewSet("ECR 904F");
        CloverImport::ImportBytes(*set, c.data);
        EXPECT_EQ(set->GetSoubor(1)->RowCount(), c.rows);
    }
}

TEST(CloverImport, MessageFilesUse66ByteRecords)
{
    auto set = NewSet("ECR 904F");
    const TSoubor &logo = *set->GetSoubor(31);
    ASSERT_EQ(CloverImport::RecordSize(logo), 66);
    // The 16 filler bytes after the record fill it out to 66 bytes and never reach the text,
    // whether they are 0x7F or letters.
    std::string a = Record(logo, "1|" + Cp("Děkujeme") + "|") + std::string(16, '\x7F');
    std::string b = Record(logo, "2|Na shledanou|") + std::string(16, 'S');
    ASSERT_EQ(a.size(), 66u);
    CloverImport::ImportBytes(*set, Block(0x31, 2, {a, b}));
    EXPECT_EQ(Heads(set->GetSoubor(31), 2),
              (std::vector<std::string>{"1|" + Cp("Děkujeme") + "|", "2|Na shledanou|"}));
}

TEST(CloverImport, BarInATextIsABlank)
{
    auto set = NewSet("ECR 904F");
    const TSoubor &departments = *set->GetSoubor(1);
    std::string record = Record(departments, "1|A B|12|");
    // Byte 3 falls on the blank inside "A B", as the expected row shows; the import turns the bar
    // back into a blank.
    record[3] = '|';
    CloverImport::ImportBytes(*set, Block(0x01, 1, {record}));
    EXPECT_EQ(Heads(set->GetSoubor(1), 3), std::vector<std::string>{"1|A B|12|"});
}

// The set's data-file separator in a text would make the set unsavable: a blank too.
TEST(CloverImport, SeparatorInATextIsABlank)
{
    auto set = NewSet("ECR 904F");
    // This set's separator is ';', so the semicolon in the text turns into a blank as well.
    CloverImport::ImportBytes(*set, Block(0x01, 1, {Record(*set->GetSoubor(1), "1|A;B|12|")}));
    EXPECT_EQ(Heads(set->GetSoubor(1), 3), std::vector<std::string>{"1|A B|12|"});
    EXPECT_FALSE(set->FindForbiddenCellText());
}

TEST(CloverImport, UnreadableFileChangesNothing)
{
    QTemporaryDir dir;
    auto set = NewSet("ECR 904F");
    set->GetSoubor(1)->AddRow(-1, "1|A|");
    const std::string before = Dump(*set);
    // A missing file throws EDataFileError before any change, so the dump taken before matches the
    // one after.
    EXPECT_THROW(CloverImport::Import(*set, dir.path().toStdString() + "/missing.dat"), EDataFileError);
    EXPECT_EQ(Dump(*set), before);

    const std::string path = dir.path().toStdString() + "/clover.dat";
    WriteBytes(path, Block(0x01, 1, {Record(*set->GetSoubor(1), "5|B|")}));
    // The imported row numbered 5 becomes row 2, after the one row the file already had.
    CloverImport::Import(*set, path);
    // Rows are appended and numbered after those the file had.
    EXPECT_EQ(Heads(set->GetSoubor(1), 2), (std::vector<std::string>{"1|A|", "2|B|"}));
}
