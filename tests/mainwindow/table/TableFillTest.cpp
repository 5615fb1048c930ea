#include "mainwindow/table/TableFill.h"

#include "model/RegisterFileFixture.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <gtest/gtest.h>

namespace {

using register_file_fixture::MakeFile;

TEST(TableFill, RenumbersAndStoresDefaultsWithoutMarkingTheSetModified)
{
    TSoubory set;
    auto file = MakeFile(5, "B2 T10 B4 D4 H1 I1");
    file->Numbered = true;
    file->AddRow(-1, "7|A|||||");
    file->AddRow(-1, "7|B|12|1.500|0F|3|");
    file->AddRow(-1, "|||||");
    int progressCalls = 0;
    TableFill::PrepareRows(*file, [&](int position, int maximum) {
        EXPECT_EQ(maximum, 3);
        EXPECT_EQ(position, progressCalls++);
    });
    EXPECT_EQ(progressCalls, 3);
    EXPECT_EQ(file->Row(0).GetText(), "1|A|0|0.000|00|0|");
    EXPECT_EQ(file->Row(1).GetText(), "2|B|12|1.500|0F|3|");
    EXPECT_EQ(file->Row(2).GetText(), "3||0|0.000|00|0|");
    EXPECT_FALSE(set.Modified);
}

TEST(TableFill, LeavesReadOnlyAndUnnumberedFilesAlone)
{
    auto file = MakeFile(70, "B2 T10 B4", false);
    file->AddRow(-1, "9|x||");
    file->Row(0).SetCell(2, "");
    TableFill::PrepareRows(*file);
    EXPECT_EQ(file->Row(0).GetCell(0), "9");
    EXPECT_EQ(file->Row(0).GetCell(2), "");
}

TEST(TableFill, KeyedNamesOfFiles10And11)
{
    TSoubory set;
    set.HelpTexts = {"PS01 Stul", "PS02 Bar", "PW01 Hotovost", "PW02 Sek", "PW03 Karta", "PW04 Stravenka"};
    auto f10 = MakeFile(10, "T10 B2");
    auto f11 = MakeFile(11, "T10 B2");
    auto f12 = MakeFile(12, "T10 B2");
    for (auto *file : {f10.get(), f11.get(), f12.get()})
        for (const char *row : {"own1|1|", "own2|2|", "own3|3|"})
            file->AddRow(-1, row);
    struct Case {
        const TSoubor *file;
        bool fiscal;
        int row;
        int column;
        std::string text;
    };
    const Case cases[] = {
        {f10.get(), false, 0, 0, "Stul"},     {f10.get(), true, 1, 0, "Bar"},
        {f10.get(), false, 2, 0, "own3"}, // no PS03: the cell
        {f11.get(), false, 0, 0, "Hotovost"}, {f11.get(), false, 1, 0, "Sek"},
        {f11.get(), true, 0, 0, "Karta"},     {f11.get(), true, 1, 0, "Stravenka"},
        {f11.get(), true, 1, 1, "2"},         {f12.get(), false, 0, 0, "own1"},
    };
    for (const Case &c : cases) {
        set.Fiscal = c.fiscal;
        EXPECT_EQ(TableFill::CellText(*c.file, &set, c.row, c.column), c.text)
            << c.file->Number << " row " << c.row << (c.fiscal ? " fiscal" : "");
    }
    EXPECT_EQ(TableFill::CellText(*f11, nullptr, 0, 0), "own1");
}

TEST(TableFill, RestaurantNoteOnFile43)
{
    auto f43 = MakeFile(43, "B2");
    f43->Name = "Kuchyne";
    auto f42 = MakeFile(42, "B2");
    f42->Name = "Jine";
    const std::string note = " " + LoadLangString(897);
    for (const char *model :
         {"ECR 512T/512TF", "ECR 514T/514TF", "ECR 707T/707TF", "ECR 708T/708TF", "ECR 702T/702TF"})
        EXPECT_EQ(TableFill::Caption(*f43, model), "Kuchyne" + note) << model;
    EXPECT_EQ(TableFill::Caption(*f43, "ECR 904F"), "Kuchyne");
    EXPECT_EQ(TableFill::Caption(*f42, "ECR 707T/707TF"), "Jine");
}

TEST(TableFill, RestoredCursorIsClampedIntoTheGrid)
{
    using Cell = TableFill::Cell;
    struct Case {
        int row, column, rows, columns, fixedColumns;
        std::optional<Cell> cell;
    };
    const Case cases[] = {
        {3, 2, 10, 5, 1, Cell{3, 2}},   {40, 9, 10, 5, 1, Cell{9, 4}},  {-1, -1, 10, 5, 1, std::nullopt},
        {0, 2, 10, 5, 1, std::nullopt}, {3, 0, 10, 5, 1, std::nullopt}, {3, 0, 10, 5, 0, Cell{3, 0}},
        {5, 3, 2, 5, 1, Cell{1, 3}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TableFill::RestoreCursor(c.row, c.column, c.rows, c.columns, 1, c.fixedColumns), c.cell)
            << c.row << "," << c.column;
}

} // namespace
