#pragma once

#include "mainwindow/table/GridCoordinates.h"

#include <QAbstractTableModel>

class TSloupec;
class TSoubor;
class TSoubory;

// A register file as a read-only table: the column captions are the horizontal header (each
// carrying its TSloupec), the file's first fixed column is the vertical header, and file 6 gets
// the extra column "Nastavení". Cell texts stay code page 1250 in the file and become QString
// only here. The file and the set belong to the open data set; Reset(nullptr) lets go of them.
// An editable file shows one empty row below its records: the cell editor makes the record
// when something is typed there, so an empty table has a row to type into.
class RegisterFileModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RegisterFileModel(QObject *parent = nullptr);

    // Shows file (none: an empty model) of set; set may be null (no keyed names).
    void Reset(TSoubor *file, const TSoubory *set);
    TSoubor *File() const { return m_file; }
    const GridCoordinates &Grid() const { return m_grid; }
    // Columns of the grid: the file's and the extra ones.
    int GridColumnCount() const;
    // The column description of a grid column; null for an extra column.
    const TSloupec *ColumnAt(int gridColumn) const;
    // Text of a grid cell (row 0 the titles), code page 1250.
    std::string GridText(int gridRow, int gridColumn) const;
    // A cell of the shown file changed (the editor, the clipboard): the grid repaints it.
    void CellChanged(int gridRow, int gridColumn);
    // Fixed leading columns of the grid (the vertical header and painted-fixed columns).
    int FixedColumns() const;
    // Rows that hold a record (rowCount() adds the empty row of an editable file).
    int RecordRows() const;
    // Records were appended to the shown file behind the model's back (the cell editor typing
    // into the empty row): the grid gets their rows and keeps its empty row below them.
    void RecordsAppended();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    TSoubor *m_file = nullptr;
    const TSoubory *m_set = nullptr;
    GridCoordinates m_grid;
    int m_shownRecords = 0;
};
