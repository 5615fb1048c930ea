#pragma once

#include "widgets/GridCoordinates.h"
#include "model/editing/CellEditRules.h"

#include <QAbstractTableModel>

class TSloupec;
class TSoubor;
class TSoubory;

// A register file as a table: the column captions are the horizontal header (each carrying its
// TSloupec), the file's first fixed column is the vertical header, and file 6 gets the extra
// column "Nastavení". Cell texts stay code page 1250 in the file and become QString only here.
// The file and the set belong to the open data set; Reset(nullptr) lets go of them.
// Edits come through setData, which applies the column's rules (CellEditRules) and marks the
// set modified. An editable file shows one empty row below its records: a value typed there
// makes the record, so an empty table has a row to type into.
class RegisterFileModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RegisterFileModel(QObject *parent = nullptr);

    // Shows file (none: an empty model) of set; set may be null (no keyed names).
    void Reset(TSoubor *file, TSoubory *set);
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
    // Records were appended to the shown file behind the model's back (a choice from a list
    // or an option dialog on the empty row): the grid gets their rows and keeps its empty row
    // below them.
    void RecordsAppended();

    // Whether the cell editor may open on a grid cell: a record's cell, or the empty row's when
    // the file takes new rows, of a described column that is not fixed and that no option
    // dialog fills, in an editable file.
    bool CellEditable(int gridRow, int gridColumn) const;
    // Why the last setData refused its value (None after one that was taken).
    CellEditRules::Fault LastEditFault() const { return m_lastFault; }
    // The separator of fields in the set's data files, which a text cell cannot hold.
    char FieldSeparator() const;
    // Another PLU record holding the code about to be left in a code cell; -1 when none.
    int DuplicateCodeRow(const QModelIndex &index, const QString &code) const;
    // What an edit of one cell goes back to when it is cancelled: the cell's text, the records
    // and the set's modified mark at its start.
    struct EditStart {
        int GridRow = -1;
        int GridColumn = -1;
        std::string Text;
        int Records = 0;
        bool Modified = false;
    };
    EditStart StartEdit(const QModelIndex &index) const;
    // The cell as it was; records the edit made in the empty row are taken away again.
    void RevertEdit(const EditStart &start);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The edit text of a cell (Qt::EditRole): stored as CellEditRules::CheckEdit gives it, or
    // refused (false, LastEditFault says why). The empty row takes a non-empty text as a new
    // record; an empty one leaves it as it is.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    bool AcceptsNewRecord() const;
    TSoubor *m_file = nullptr;
    TSoubory *m_set = nullptr;
    CellEditRules::Fault m_lastFault = CellEditRules::Fault::None;
    GridCoordinates m_grid;
    int m_shownRecords = 0;
};
