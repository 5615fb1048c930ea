/*
 * Exercises the grid model over a register file and the report model, both without any window.
 * RegisterFileModel::Reset binds a file and, optionally, the open set. The model then maps grid
 * coordinates onto Qt indexes: grid row 0 is the title row, records start at grid row 1, the first
 * fixed column moves into the vertical header, and an empty row below the records takes new ones.
 * Edits go through setData, which applies the column's rules, records a LastEditFault and marks
 * the set modified; StartEdit and RevertEdit bracket an edit so it can be undone. ReportTableModel
 * is filled from rows of raw text whose heading prefix is stripped for display.
 */
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportTableModel.h"
#include "widgets/TableRoles.h"

#include "model/RegisterFileFixture.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using register_file_fixture::MakeFile;

TEST(RegisterFileModel, TitleRowIsTheHeaderAndTheFixedColumnTheVerticalHeader)
{
    auto file = MakeFile(3, "B2 T10 D4");
    // With one fixed column the three file columns give two model columns and three grid columns,
    // so model column c is grid column c + 1; model column 1 reads back below as grid column 2.
    file->FixedColumns = 1;
    file->AddRow(-1, "1|^AB|1.500|");
    file->AddRow(-1, "2|\xE8"
                     "aj|2.000|");
    RegisterFileModel model;
    model.Reset(file.get(), nullptr);
    EXPECT_EQ(model.rowCount(), 2 + 1) << "the records and the empty row for a new one";
    EXPECT_EQ(model.RecordRows(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.GridColumnCount(), 3);
    // The horizontal header starts at file column 1, because the fixed column 0 has gone to the
    // vertical header; the ColumnObject role hands out the column object itself.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("C1"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, TableRoles::ColumnObject).value<void *>(),
              static_cast<const void *>(file->GetColumn(1)));
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    // The second record was stored as a code page byte; the display role converts it to Unicode,
    // while the RawText role below returns the stored bytes unchanged.
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("\u010Daj"));
    EXPECT_EQ(model.data(model.index(0, 0), TableRoles::RawText).toByteArray(), QByteArray("^AB"));
    EXPECT_EQ(model.data(model.index(0, 1), TableRoles::GridColumn).toInt(), 2);
    // Grid row 0 is the title row, so GridText(0, 0) is the first column's title and GridText(2,
    // 2) is the second record's third cell.
    EXPECT_EQ(model.GridText(0, 0), "C0");
    EXPECT_EQ(model.GridText(2, 2), "2.000");
}

TEST(RegisterFileModel, File6GetsItsSettingsColumn)
{
    // File 6 gets one grid column more than its three file columns: grid column 3 has no column
    // object, shows a language string in the title row and has empty cells.
    auto file = MakeFile(6, "B2 T18 H1");
    file->FixedColumns = 1;
    file->AddRow(-1, "1|Anna|00|");
    RegisterFileModel model;
    model.Reset(file.get(), nullptr);
    EXPECT_EQ(model.GridColumnCount(), 4);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.ColumnAt(3), nullptr);
    EXPECT_EQ(model.GridText(0, 3), LoadLangString(187));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), platform::ToQ(LoadLangString(187)));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, TableRoles::ColumnObject).value<void *>(), nullptr);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QString());
    // A null file leaves the model fully empty, without even the empty row.
    model.Reset(nullptr, nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(RegisterFileModel, GridCoordinatesRoundTrip)
{
    // Zero, one and three fixed columns cover three layouts: no header column, a header column
    // only, and fixed cells shown beside the header.
    for (int fixedColumns : {0, 1, 3}) {
        auto file = MakeFile(8, "B2 B2 B2 T10 B4");
        file->FixedColumns = fixedColumns;
        for (int r = 0; r < 4; ++r)
            file->AddRow(-1, std::to_string(r) + "|1|2|x|4|");
        RegisterFileModel model;
        model.Reset(file.get(), nullptr);
        const GridCoordinates &grid = model.Grid();
        for (int row = 1; row <= 4; ++row) {
            // The inner loop runs from the first grid column the model shows as a cell up to the
            // last of the five file columns.
            for (int column = grid.LeadingColumns(); column < 5; ++column) {
                const QModelIndex index = grid.ToIndex(model, row, column);
                ASSERT_TRUE(index.isValid()) << fixedColumns << ": " << row << "," << column;
                const GridCoordinates::Cell back = grid.FromIndex(index);
                EXPECT_EQ(back.Row, row);
                EXPECT_EQ(back.Column, column);
                // The display text read through the index must equal the model's GridText for the
                // same grid cell, so both paths reach the same cell.
                EXPECT_EQ(platform::FromQ(index.data().toString()), model.GridText(row, column));
                // Fixed cells are marked for painting and are not selectable; every column from
                // the first non-fixed one on is selectable.
                EXPECT_EQ(index.data(TableRoles::FixedCell).toBool(), column < fixedColumns);
                EXPECT_EQ((model.flags(index) & Qt::ItemIsSelectable) != 0, column >= fixedColumns);
            }
        }
        // Four records put the empty row at grid row 5; the title row 0 and any row past 5 have no
        // index.
        EXPECT_FALSE(grid.ToIndex(model, 0, 2).isValid()) << "title row";
        ASSERT_TRUE(grid.ToIndex(model, 5, 2).isValid()) << "the empty row below the records";
        EXPECT_TRUE(model.GridText(5, 2).empty());
        EXPECT_FALSE(grid.ToIndex(model, 6, 2).isValid()) << "past the empty row";
        if (fixedColumns > 0) {
            EXPECT_FALSE(grid.ToIndex(model, 1, 0).isValid()) << "vertical header";
        }
        // An invalid index maps back to row -1.
        EXPECT_EQ(grid.FromIndex(QModelIndex()).Row, -1);
    }
}

TEST(RegisterFileModel, HeadingRowsAreMarked)
{
    ReportTableModel report;
    // The report has three columns. The second row has one cell only and reads as empty in the
    // missing ones, and the "~L" prefix marks the third row as a heading.
    report.SetRows(
        3, {{"Total", "", "      12,00"}, {""}, {"~LAnna", "", "      5,00"}, {"Item", "      2x", ""}});
    EXPECT_EQ(report.rowCount(), 4);
    EXPECT_EQ(report.columnCount(), 3);
    EXPECT_FALSE(report.index(0, 1).data(TableRoles::HeadingRow).toBool());
    // The heading mark holds for every cell of the row, not just for the cell that carries the
    // prefix.
    EXPECT_TRUE(report.index(2, 2).data(TableRoles::HeadingRow).toBool());
    EXPECT_EQ(report.index(2, 0).data().toString(), QStringLiteral("Anna"));
    EXPECT_EQ(report.index(2, 0).data(TableRoles::RawText).toByteArray(), QByteArray("~LAnna"));
    EXPECT_EQ(report.index(1, 2).data().toString(), QString());
    // SetEmptyReport replaces all rows with one row of placeholder text spread over the given
    // column count.
    report.SetEmptyReport(4);
    EXPECT_EQ(report.rowCount(), 1);
    EXPECT_EQ(report.columnCount(), 4);
    EXPECT_EQ(report.Text(0, 0), LoadLangString(840));
}

// The empty row for a new record: only where records can be typed; records the editor appends
// behind the model's back become rows of their own, the empty row staying below them.
TEST(RegisterFileModel, AnEditableFileShowsAnEmptyRowBelowItsRecords)
{
    for (bool editable : {true, false}) {
        auto file = MakeFile(3, "B2 T10 D4");
        file->Editable = editable;
        RegisterFileModel model;
        model.Reset(file.get(), nullptr);
        // A read-only file shows no empty row, so an empty read-only file shows no rows at all.
        EXPECT_EQ(model.rowCount(), editable ? 1 : 0) << editable;
        EXPECT_EQ(model.RecordRows(), 0);
        if (!editable)
            continue;
        EXPECT_TRUE(model.data(model.index(0, 1)).toString().isEmpty());
        EXPECT_FALSE(model.data(model.index(0, 0), TableRoles::HeadingRow).toBool());

        int inserted = 0;
        // Adds up the rows of each rowsInserted signal, so a single notification covering several
        // rows would still count fully.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [&inserted](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
        file->AddRow(-1, "1|ROHLIK|1.500|");
        // The record is added to the file directly; RecordsAppended lets the model notice it and
        // insert its row above the empty row.
        model.RecordsAppended();
        EXPECT_EQ(inserted, 1);
        EXPECT_EQ(model.rowCount(), 2);
        EXPECT_EQ(model.RecordRows(), 1);
        EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("ROHLIK"));
        EXPECT_TRUE(model.data(model.index(1, 1)).toString().isEmpty());
        // Called again with no new record, it inserts nothing.
        model.RecordsAppended(); // nothing new
        EXPECT_EQ(inserted, 1);
    }
}

// Edits of the grid go through setData: the column's rules decide what the record keeps, and a
// refused value leaves the record and the set's modified mark as they were.
TEST(RegisterFileModel, SetDataAppliesTheColumnsRules)
{
    using CellEditRules::Fault;
    // Grid columns: 0 number (fixed), 1 code (BCD, 4 digits), 2 name (text of 6), 3 price
    // (decimal, 7 characters), 4 flags (hex byte).
    auto file = MakeFile(3, "B2 B2 T6 D3 H1");
    file->FixedColumns = 1;
    file->AddRow(-1, "1|101|KAVA|1.500|00|");
    TSoubory set;
    set.Separator = ';';
    RegisterFileModel model;
    model.Reset(file.get(), &set);
    struct Case {
        const char *what;
        int column;
        QString text;
        bool taken;
        Fault refused;
        std::string kept;
    };
    const Case cases[] = {
        {"Czech text in code page 1250", 2, QStringLiteral("\u010Caj ^X"), true, Fault::None, "\xC8" "aj ^X"},
        {"an empty text", 2, QString(), true, Fault::None, ""},
        {"the row separator", 2, QStringLiteral("a|b"), false, Fault::Separator, "KAVA"},
        {"the set's field separator", 2, QStringLiteral("a;b"), false, Fault::Separator, "KAVA"},
        {"a control character", 2, QStringLiteral("a\tb"), false, Fault::RefusedCharacter, "KAVA"},
        {"a text too long", 2, QStringLiteral("ABCDEFG"), false, Fault::TooLong, "KAVA"},
        {"a code", 1, QStringLiteral("4711"), true, Fault::None, "4711"},
        {"a cleared code", 1, QString(), true, Fault::None, "0"},
        {"a code too long", 1, QStringLiteral("12345"), false, Fault::TooLong, "101"},
        {"letters in a code", 1, QStringLiteral("1a"), false, Fault::RefusedCharacter, "101"},
        {"a price with a comma", 3, QStringLiteral("12,5"), true, Fault::None, "12.500"},
        {"a negative price", 3, QStringLiteral("-0.25"), true, Fault::None, "-0.250"},
        {"a cleared price", 3, QString(), true, Fault::None, "0.000"},
        {"a price past its width", 3, QStringLiteral("123456.7"), false, Fault::TooLong, "1.500"},
        {"a price in letters", 3, QStringLiteral("zwei"), false, Fault::RefusedCharacter, "1.500"},
        {"flags", 4, QStringLiteral("a"), true, Fault::None, "0a"},
        {"flags not hex", 4, QStringLiteral("g1"), false, Fault::RefusedCharacter, "00"},
    };
    // Each case restarts from the same record text and a cleared modified mark, so no case depends
    // on the one before it.
    const std::string record = file->Row(0).GetText();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        file->Row(0).SetText(record, file->Columns());
        const std::string before = file->Row(0).GetCell(c.column);
        set.Modified = false;
        const QModelIndex cell = model.Grid().ToIndex(model, 1, c.column);
        ASSERT_TRUE(model.flags(cell) & Qt::ItemIsEditable);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The result, the fault and the cell text are checked together. A refused value keeps the
        // earlier text: "123456.7" is already wider than the price's seven characters and leaves
        // "1.500".
        EXPECT_EQ(model.setData(cell, c.text), c.taken);
        EXPECT_EQ(model.LastEditFault(), c.refused);
        EXPECT_EQ(file->Row(0).GetCell(c.column), c.kept);
        // The modified mark and dataChanged follow only a real change of the cell. An accepted
        // empty text over "KAVA" marks the set, while an accepted value equal to the old one would
        // not.
        const bool differs = c.kept != before;
        EXPECT_EQ(set.Modified, differs);
        EXPECT_EQ(changed.size(), differs ? 1 : 0);
        if (c.taken) {
            // Accepted values read back in the edit role in their stored form, e.g. "12,5" as
            // "12.500" and the flags "a" as "0a".
            EXPECT_EQ(model.data(cell, Qt::EditRole).toString(), platform::ToQ(c.kept));
        }
    }
    // The same value again changes nothing and marks nothing.
    set.Modified = false;
    EXPECT_TRUE(model.setData(model.Grid().ToIndex(model, 1, 2), QStringLiteral("KAVA")));
    EXPECT_FALSE(set.Modified);
    EXPECT_FALSE(model.setData(model.Grid().ToIndex(model, 1, 2), QStringLiteral("X"), Qt::DisplayRole))
        << "only the edit role";
}

// What the cell editor may not open on: fixed and extra columns, the cells the option dialogs
// fill, every cell of a read-only file, the empty row of a file that takes no new rows.
TEST(RegisterFileModel, CellsThatAreNotEdited)
{
    using CellEditRules::Fault;
    struct Case {
        const char *what;
        int number;
        bool editable;
        bool systemTable;
        int gridRow;
        int gridColumn;
        Fault refused;
    };
    // Grid column 9 is file 6's extra settings column, one past its nine file columns.
    const Case cases[] = {
        {"a clerk's status (option dialog)", 6, true, false, 1, 6, Fault::NotEditable},
        {"the clerks' settings column", 6, true, false, 1, 9, Fault::NotEditable},
        {"a tender's options (option dialog)", 8, true, false, 1, 3, Fault::NotEditable},
        {"a report of the register", 5, false, false, 1, 2, Fault::NotEditable},
        {"the empty row of a system table", 5, true, true, 2, 2, Fault::NoNewRecord},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto file = MakeFile(c.number, "B2 T18 B2 H1 H1 H1 H1 H1 H1");
        file->Editable = c.editable;
        file->SystemTable = c.systemTable;
        file->FixedColumns = 1;
        file->AddRow(-1, "1|ANNA|");
        TSoubory set;
        RegisterFileModel model;
        model.Reset(file.get(), &set);
        const std::string before = file->Row(0).GetText();
        const QModelIndex cell = model.Grid().ToIndex(model, c.gridRow, c.gridColumn);
        // All cases use grid row 1, the record, except the system table, whose grid row 2 is its
        // empty row.
        ASSERT_TRUE(cell.isValid()) << (c.editable ? "" : "a read-only file shows no empty row");
        // Cells that cannot be edited stay selectable, so the cursor can still move onto them.
        EXPECT_FALSE(model.flags(cell) & Qt::ItemIsEditable);
        EXPECT_TRUE(model.flags(cell) & Qt::ItemIsSelectable);
        // setData refuses on its own as well. The fault tells a cell that is never edited apart
        // from an empty row that takes no record.
        EXPECT_FALSE(model.setData(cell, QStringLiteral("1")));
        EXPECT_EQ(model.LastEditFault(), c.refused);
        // A refusal adds no record, leaves the record text as it was and marks nothing.
        EXPECT_EQ(file->RowCount(), 1);
        EXPECT_EQ(file->Row(0).GetText(), before);
        EXPECT_FALSE(set.Modified);
    }
    // The fixed number column sits in the vertical header; with two fixed columns the second
    // is a cell that is painted fixed and not edited.
    auto file = MakeFile(3, "B2 B2 T6");
    file->FixedColumns = 2;
    file->AddRow(-1, "1|101|X|");
    RegisterFileModel model;
    model.Reset(file.get(), nullptr);
    // With two fixed columns, grid column 1 is a model cell painted fixed, and grid column 2 is
    // the first editable one.
    EXPECT_FALSE(model.flags(model.Grid().ToIndex(model, 1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.Grid().ToIndex(model, 1, 2)) & Qt::ItemIsEditable);
}

// The empty row below the records: a value typed there makes the record (the grid gets a new
// empty row below it), an empty text makes none, and a file at its maximum takes none.
TEST(RegisterFileModel, TheEmptyRowTakesANewRecord)
{
    auto file = MakeFile(3, "B2 B2 T6 D3");
    file->FixedColumns = 1;
    // One record under a maximum of two leaves room for exactly one new record.
    file->MaxRows = 2;
    file->AddRow(-1, "1|101|KAVA|1.000|");
    TSoubory set;
    RegisterFileModel model;
    model.Reset(file.get(), &set);
    ASSERT_EQ(model.rowCount(), 2);
    // Grid row 2 is the empty row below the single record.
    const QModelIndex price = model.Grid().ToIndex(model, 2, 3);
    EXPECT_TRUE(model.flags(price) & Qt::ItemIsEditable);

    // An empty text in the empty row is accepted without making a record, so an editor left empty
    // changes nothing.
    EXPECT_TRUE(model.setData(price, QString())) << "an editor left empty";
    EXPECT_EQ(file->RowCount(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(set.Modified);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // StartEdit is taken before the edit, so RevertEdit can undo both the new record and the
    // modified mark.
    const RegisterFileModel::EditStart start = model.StartEdit(price);
    EXPECT_TRUE(model.setData(price, QStringLiteral("2,5")));
    ASSERT_EQ(file->RowCount(), 2);
    // The comma is read as the decimal point, and the price is filled out to three decimals.
    EXPECT_EQ(file->Row(1).GetCell(3), "2.500");
    EXPECT_EQ(file->Row(1).GetCell(2), "") << "the other cells keep their defaults";
    EXPECT_EQ(model.rowCount(), 3) << "the record and a fresh empty row";
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_TRUE(set.Modified);

    // Cancelled, the edit takes its record away again.
    model.RevertEdit(start);
    // RevertEdit removes the record the edit made, drops its grid row and restores the modified
    // mark that StartEdit saw.
    EXPECT_EQ(file->RowCount(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(set.Modified);
    EXPECT_TRUE(model.data(price).toString().isEmpty());

    // At the maximum the empty row takes nothing.
    EXPECT_TRUE(model.setData(price, QStringLiteral("3")));
    // This value brings the file to its maximum of two records, yet the grid still shows an empty
    // row, now at grid row 3.
    ASSERT_EQ(file->RowCount(), 2);
    const QModelIndex beyond = model.Grid().ToIndex(model, 3, 2);
    set.Modified = false;
    EXPECT_FALSE(model.setData(beyond, QStringLiteral("X")));
    // The empty row of a full file refuses a value with NoNewRecord.
    EXPECT_EQ(model.LastEditFault(), CellEditRules::Fault::NoNewRecord);
    EXPECT_EQ(file->RowCount(), 2);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_FALSE(set.Modified);

    // A cancelled edit of a record puts its text and the modified mark back.
    const QModelIndex name = model.Grid().ToIndex(model, 1, 2);
    // The mark was cleared before this edit began, which is the state the revert must bring back.
    const RegisterFileModel::EditStart named = model.StartEdit(name);
    EXPECT_TRUE(model.setData(name, QStringLiteral("CAJ")));
    EXPECT_TRUE(set.Modified);
    // Reverting restores the cell text saved by StartEdit and the mark as it was then.
    model.RevertEdit(named);
    EXPECT_EQ(file->Row(0).GetCell(2), "KAVA");
    EXPECT_FALSE(set.Modified);
    // DuplicateCodeRow gives the model row of another record with that code: from the second
    // record, code 101 is found in record 0. From record 0 itself it gives -1.
    EXPECT_EQ(model.DuplicateCodeRow(model.Grid().ToIndex(model, 2, 1), QStringLiteral("101")), 0);
    EXPECT_EQ(model.DuplicateCodeRow(model.Grid().ToIndex(model, 1, 1), QStringLiteral("101")), -1);
}

} // namespace
