/*
 * Copies what a table view shows of a file into a GridSnapshot: pixel widths, which columns hold
 * text, and cell strings row by row. The snapshot gets a title row when the horizontal header is
 * visible. It also gets a leading column from the vertical header when both headers are visible.
 * GridCoordinates maps each snapshot column to its model column past that leading column. Each
 * cell prefers the model's raw-text bytes over the display text.
 */
#include "recordsforms/GridSnapshotFromView.h"

#include "widgets/GridCoordinates.h"
#include "widgets/TableRoles.h"
#include "model/files/TSoubor.h"
#include "platform/CodePage.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// Raw-text bytes are copied unchanged; only the display text goes through platform::FromQ.
std::string CellText(const QAbstractItemModel &model, const QModelIndex &index)
{
    const QVariant raw = model.data(index, TableRoles::RawText);
    if (raw.isValid()) {
        const QByteArray bytes = raw.toByteArray();
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return platform::FromQ(model.data(index, Qt::DisplayRole).toString());
}

} // namespace

GridSnapshot GridSnapshotFromView(const QTableView &view, const TSoubor &file)
{
    GridSnapshot s;
    s.FileNumber = file.Number;
    s.FileName = file.Name;
    const QAbstractItemModel *model = view.model();
    // With no model, the snapshot carries only the file's number and name.
    if (model == nullptr)
        return s;
    // A report hides both headers; a register table shows its captions and, with fixed
    // columns, the first of them as the vertical header.
    const bool titleRow = !view.horizontalHeader()->isHidden();
    // The vertical header counts as a column only in a register table; a report never gets one.
    const int leading = titleRow && !view.verticalHeader()->isHidden() ? 1 : 0;
    const GridCoordinates grid(titleRow ? 1 : 0, leading);
    const int columns = leading + model->columnCount();
    s.FixedRows = grid.TitleRows();
    // The file's fixed-column count is capped at the columns actually shown.
    s.FixedColumns = titleRow ? std::min(file.FixedColumns, columns) : 0;
    s.FileColumns = titleRow ? file.ColumnCount() : columns;
    for (int c = 0; c < columns; ++c) {
        s.Widths.push_back(c < leading ? view.verticalHeader()->width()
                                       : view.columnWidth(grid.ModelColumn(c)));
        const TSloupec *column = titleRow ? file.GetColumn(c) : nullptr;
        // In a register table the file's column type decides which columns are text; a report
        // treats only its first column as text.
        s.TextColumns.push_back(titleRow ? column != nullptr && column->Type == TSloupec::TypeText : c == 0);
    }
    // A register table's empty row for typing a new record is no record to print.
    const int rows = titleRow ? std::min(model->rowCount(), file.RowCount()) : model->rowCount();
    // One entry per record row, plus the title row when there is one.
    s.Cells.reserve(static_cast<size_t>(rows + grid.TitleRows()));
    if (titleRow) {
        std::vector<std::string> titles;
        for (int c = 0; c < columns; ++c) {
            // The leading column takes the caption of the file's first column, because the
            // vertical header has no horizontal caption of its own.
            if (c < leading) {
                const TSloupec *column = file.GetColumn(c);
                titles.push_back(column != nullptr ? column->Caption : std::string());
            } else {
                titles.push_back(platform::FromQ(
                    model->headerData(grid.ModelColumn(c), Qt::Horizontal, Qt::DisplayRole).toString()));
            }
        }
        s.Cells.push_back(std::move(titles));
    }
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> cells;
        cells.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // The leading cell of each row is the vertical header's text for that row.
            if (c < leading)
                cells.push_back(
                    platform::FromQ(model->headerData(r, Qt::Vertical, Qt::DisplayRole).toString()));
            else
                cells.push_back(CellText(*model, model->index(r, grid.ModelColumn(c))));
        }
        s.Cells.push_back(std::move(cells));
    }
    return s;
}
