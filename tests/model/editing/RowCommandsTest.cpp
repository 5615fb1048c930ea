#include "model/editing/RowCommands.h"

#include "model/editing/RecordSort.h"
#include "model/formats/RecordTextFile.h"

#include "model/RegisterFileFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using register_file_fixture::MakeFile;

std::string Codes(const TSoubor &file)
{
    std::string s;
    for (int i = 0; i < file.RowCount(); ++i)
        s += file.Row(i).GetCell(1) + ",";
    return s;
}

std::unique_ptr<TSoubor> Plu(int rows, int maxRows)
{
    auto file = MakeFile(3, "B2 B6 T10");
    file->MaxRows = maxRows;
    for (int i = 1; i <= rows; ++i)
        file->AddRow(-1, std::to_string(i) + "|" + std::to_string(10 * i) + "|N|");
    return file;
}

TEST(RowCommands, InsertMoveRemoveAndTheRememberedCursor)
{
    struct Case {
        const char *name;
        std::function<bool(TSoubor &)> command;
        bool changed;
        std::string codes;
        int gridRow; // remembered cursor, starting at 2
    };
    const Case cases[] = {
        {"insert after row 2", [](TSoubor &f) { return RowCommands::Insert(f, 2); }, true, "10,20,0,30,", 3},
        {"insert at the end", [](TSoubor &f) { return RowCommands::Insert(f, 3); }, true, "10,20,30,0,", 3},
        {"up from row 2", [](TSoubor &f) { return RowCommands::MoveUp(f, 2); }, true, "20,10,30,", 1},
        {"up from row 1", [](TSoubor &f) { return RowCommands::MoveUp(f, 1); }, false, "10,20,30,", 2},
        {"down from row 2", [](TSoubor &f) { return RowCommands::MoveDown(f, 2); }, true, "10,30,20,", 3},
        {"down from the last", [](TSoubor &f) { return RowCommands::MoveDown(f, 3); }, false, "10,20,30,", 2},
        {"remove 2..5", [](TSoubor &f) { return RowCommands::Remove(f, 2, 5); }, true, "10,", 2},
        {"remove past the end", [](TSoubor &f) { return RowCommands::Remove(f, 4, 5); }, false, "10,20,30,", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto file = Plu(3, 10);
        file->GridRow = 2;
        EXPECT_EQ(c.command(*file), c.changed);
        EXPECT_EQ(Codes(*file), c.codes);
        EXPECT_EQ(file->GridRow, c.gridRow);
    }
}

TEST(RowCommands, TheMaximumStopsInsertAndAppend)
{
    auto file = Plu(3, 3);
    file->GridRow = 1;
    EXPECT_FALSE(RowCommands::Insert(*file, 1));
    EXPECT_EQ(file->RowCount(), 3);
    EXPECT_EQ(file->GridRow, 1);
    EXPECT_FALSE(RowCommands::EnsureRecord(*file, 4));
    file->MaxRows = 6;
    EXPECT_TRUE(RowCommands::EnsureRecord(*file, 5));
    EXPECT_EQ(file->RowCount(), 5);
    EXPECT_EQ(file->Row(4).GetText(), "0|0||");
}

TEST(RowCommands, GeneratedPluStopAtTheMaximumRowCount)
{
    // Three rows exist; the maximum is 6: 3 more fit although 5 numbers were asked for.
    auto file = Plu(3, 6);
    EXPECT_EQ(RowCommands::GeneratePlu(*file, 2, 6), 3);
    EXPECT_EQ(file->RowCount(), 6);
    EXPECT_EQ(file->Row(3).GetText(), "|2||");
    EXPECT_EQ(file->Row(5).GetCell(1), "4");
    // Numbers above the maximum are skipped.
    auto empty = Plu(0, 4);
    EXPECT_EQ(RowCommands::GeneratePlu(*empty, 3, 9), 2);
    EXPECT_EQ(Codes(*empty), "3,4,");
    EXPECT_EQ(RowCommands::GeneratePlu(*empty, 5, 1), 0);
}

// Column 0 of a numbered file is the record number the send puts on the wire: every command
// that makes, removes or reorders rows leaves 1..n there at once, not only when the table is
// drawn again.
TEST(RowCommands, EveryRowMakingCommandNumbersTheRecordsAtOnce)
{
    QTemporaryDir dir;
    const std::string import = dir.path().toStdString() + "/plu.txt";
    std::ofstream(import) << "70;Z\r\n50;Y\r\n";
    struct Case {
        const char *name;
        std::function<void(TSoubor &)> command;
        std::string codes;
    };
    const Case cases[] = {
        {"typed into the empty row below", [](TSoubor &f) { RowCommands::EnsureRecord(f, 5); },
         "10,20,30,0,0,"},
        {"insert after row 1", [](TSoubor &f) { RowCommands::Insert(f, 1); }, "10,0,20,30,"},
        {"move up", [](TSoubor &f) { RowCommands::MoveUp(f, 3); }, "10,30,20,"},
        {"move down", [](TSoubor &f) { RowCommands::MoveDown(f, 1); }, "20,10,30,"},
        {"remove row 1", [](TSoubor &f) { RowCommands::Remove(f, 1, 1); }, "20,30,"},
        {"generate", [](TSoubor &f) { RowCommands::GeneratePlu(f, 7, 8); }, "10,20,30,7,8,"},
        {"sort",
         [](TSoubor &f) {
             f.Row(0).SetCell(1, "90");
             RecordSort::Sort(f);
         },
         "20,30,90,"},
        {"import",
         [import](TSoubor &f) {
             RecordTextFile::Load(f, import, {.startColumn = 1});
         },
         "70,50,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto file = Plu(3, 10);
        file->Numbered = true;
        file->KeyColumn = 1;
        // As a register read or an old file may leave them: numbers that are not 1..n.
        for (int r = 0; r < file->RowCount(); ++r)
            file->Row(r).SetCell(0, std::to_string(40 + r));
        c.command(*file);
        EXPECT_EQ(Codes(*file), c.codes);
        for (int r = 0; r < file->RowCount(); ++r)
            EXPECT_EQ(file->Row(r).GetCell(0), std::to_string(r + 1)) << "row " << r;
    }
}

TEST(BoldMarks, MarksTheSelectionOnce)
{
    struct Case {
        std::string text;
        int start;
        int length;
        int maxLength;
        BoldMarks::Result result;
        std::string after;
        int newLength;
    };
    const Case cases[] = {
        {"CAJ", 0, 3, 18, BoldMarks::Result::Done, "^C^A^J", 6},
        {"C^AJ", 0, 4, 18, BoldMarks::Result::Done, "^C^A^J", 6}, // an existing mark is not doubled
        {"CAJ", 1, 1, 18, BoldMarks::Result::Done, "C^AJ", 2},
        {"CAJ", 0, 0, 18, BoldMarks::Result::NoSelection, "CAJ", 0},
        {"CAJ", 0, 3, 5, BoldMarks::Result::TooLong, "CAJ", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.start));
        std::string text = c.text;
        int length = c.length;
        EXPECT_EQ(BoldMarks::Apply(text, c.start, length, c.maxLength), c.result);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(length, c.newLength);
    }
}

} // namespace
