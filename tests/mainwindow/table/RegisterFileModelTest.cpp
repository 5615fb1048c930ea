#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportTableModel.h"
#include "mainwindow/table/TableRoles.h"

#include "model/RegisterFileFixture.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

using register_file_fixture::MakeFile;

TEST(RegisterFileModel, TitleRowIsTheHeaderAndTheFixedColumnTheVerticalHeader)
{
    auto file = MakeFile(3, "B2 T10 D4");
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
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("C1"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, TableRoles::ColumnObject).value<void *>(),
              static_cast<const void *>(file->GetColumn(1)));
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("\u010Daj"));
    EXPECT_EQ(model.data(model.index(0, 0), TableRoles::RawText).toByteArray(), QByteArray("^AB"));
    EXPECT_EQ(model.data(model.index(0, 1), TableRoles::GridColumn).toInt(), 2);
    EXPECT_EQ(model.GridText(0, 0), "C0");
    EXPECT_EQ(model.GridText(2, 2), "2.000");
}

TEST(RegisterFileModel, File6GetsItsSettingsColumn)
{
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
    model.Reset(nullptr, nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(RegisterFileModel, GridCoordinatesRoundTrip)
{
    for (int fixedColumns : {0, 1, 3}) {
        auto file = MakeFile(8, "B2 B2 B2 T10 B4");
        file->FixedColumns = fixedColumns;
        for (int r = 0; r < 4; ++r)
            file->AddRow(-1, std::to_string(r) + "|1|2|x|4|");
        RegisterFileModel model;
        model.Reset(file.get(), nullptr);
        const GridCoordinates &grid = model.Grid();
        for (int row = 1; row <= 4; ++row) {
            for (int column = grid.LeadingColumns(); column < 5; ++column) {
                const QModelIndex index = grid.ToIndex(model, row, column);
                ASSERT_TRUE(index.isValid()) << fixedColumns << ": " << row << "," << column;
                const GridCoordinates::Cell back = grid.FromIndex(index);
                EXPECT_EQ(back.Row, row);
                EXPECT_EQ(back.Column, column);
                EXPECT_EQ(platform::FromQ(index.data().toString()), model.GridText(row, column));
                EXPECT_EQ(index.data(TableRoles::FixedCell).toBool(), column < fixedColumns);
                EXPECT_EQ((model.flags(index) & Qt::ItemIsSelectable) != 0, column >= fixedColumns);
            }
        }
        EXPECT_FALSE(grid.ToIndex(model, 0, 2).isValid()) << "title row";
        ASSERT_TRUE(grid.ToIndex(model, 5, 2).isValid()) << "the empty row below the records";
        EXPECT_TRUE(model.GridText(5, 2).empty());
        EXPECT_FALSE(grid.ToIndex(model, 6, 2).isValid()) << "past the empty row";
        if (fixedColumns > 0) {
            EXPECT_FALSE(grid.ToIndex(model, 1, 0).isValid()) << "vertical header";
        }
        EXPECT_EQ(grid.FromIndex(QModelIndex()).Row, -1);
    }
}

TEST(RegisterFileModel, HeadingRowsAreMarked)
{
    ReportTableModel report;
    report.SetRows(
        3, {{"Total", "", "      12,00"}, {""}, {"~LAnna", "", "      5,00"}, {"Item", "      2x", ""}});
    EXPECT_EQ(report.rowCount(), 4);
    EXPECT_EQ(report.columnCount(), 3);
    EXPECT_FALSE(report.index(0, 1).data(TableRoles::HeadingRow).toBool());
    EXPECT_TRUE(report.index(2, 2).data(TableRoles::HeadingRow).toBool());
    EXPECT_EQ(report.index(2, 0).data().toString(), QStringLiteral("Anna"));
    EXPECT_EQ(report.index(2, 0).data(TableRoles::RawText).toByteArray(), QByteArray("~LAnna"));
    EXPECT_EQ(report.index(1, 2).data().toString(), QString());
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
        EXPECT_EQ(model.rowCount(), editable ? 1 : 0) << editable;
        EXPECT_EQ(model.RecordRows(), 0);
        if (!editable)
            continue;
        EXPECT_TRUE(model.data(model.index(0, 1)).toString().isEmpty());
        EXPECT_FALSE(model.data(model.index(0, 0), TableRoles::HeadingRow).toBool());

        int inserted = 0;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [&inserted](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
        file->AddRow(-1, "1|ROHLIK|1.500|");
        model.RecordsAppended();
        EXPECT_EQ(inserted, 1);
        EXPECT_EQ(model.rowCount(), 2);
        EXPECT_EQ(model.RecordRows(), 1);
        EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("ROHLIK"));
        EXPECT_TRUE(model.data(model.index(1, 1)).toString().isEmpty());
        model.RecordsAppended(); // nothing new
        EXPECT_EQ(inserted, 1);
    }
}

} // namespace
