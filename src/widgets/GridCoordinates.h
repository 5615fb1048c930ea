#pragma once

#include <QModelIndex>

// Converts between grid coordinates and model indexes of a register-file table. In grid
// coordinates row 0 is the title row and grid row r shows row r-1 of the file; column c is
// file column c, the extra display columns following the file's own. In the model the title
// row is the horizontal header and, when the file has fixed columns, its first column is the
// vertical header; the model's first column is then grid column 1.
class GridCoordinates {
public:
    GridCoordinates() = default;
    GridCoordinates(int titleRows, int leadingColumns)
        : m_titleRows(titleRows), m_leadingColumns(leadingColumns)
    {}

    int TitleRows() const { return m_titleRows; }
    int LeadingColumns() const { return m_leadingColumns; }

    int ModelRow(int gridRow) const { return gridRow - m_titleRows; }
    int ModelColumn(int gridColumn) const { return gridColumn - m_leadingColumns; }
    int GridRow(int modelRow) const { return modelRow + m_titleRows; }
    int GridColumn(int modelColumn) const { return modelColumn + m_leadingColumns; }

    // Invalid for a cell of the title row or the leading column, or outside the model.
    QModelIndex ToIndex(const QAbstractItemModel &model, int gridRow, int gridColumn) const
    {
        return model.index(ModelRow(gridRow), ModelColumn(gridColumn));
    }
    struct Cell {
        int Row = -1;
        int Column = -1;
    };
    // (-1, -1) for an invalid index.
    Cell FromIndex(const QModelIndex &index) const
    {
        if (!index.isValid())
            return {};
        return {GridRow(index.row()), GridColumn(index.column())};
    }

private:
    int m_titleRows = 1;
    int m_leadingColumns = 0;
};
