#pragma once

#include "mainwindow/table/GridClipboardCommands.h"
#include "mainwindow/table/GridEditCommands.h"
#include "mainwindow/table/GridFindCommands.h"
#include "mainwindow/table/GridRowCommands.h"
#include "mainwindow/table/GridSortCommands.h"

// The table editor's commands over one host, made together because the grid's own keys run the
// row and clipboard commands, and those end the cell editor's open edit first: the editor's
// close goes to them from here, not round through the window. The main window owns one for its
// data grid and connects its menus and tool buttons to the parts.
class GridCommands {
public:
    // The cell editor's hint panels go on dataPanel, the sort choice on toolPanel.
    GridCommands(IGridHost &host, QTableView &grid, QWidget &dataPanel, QWidget &toolPanel)
        : Rows(host, EditorClose()), Clipboard(host, EditorClose()), Find(host),
          Sort(host, &toolPanel, EditorClose()), Edit(host, grid, dataPanel, Rows, Clipboard)
    {}
    GridCommands(const GridCommands &) = delete;
    GridCommands &operator=(const GridCommands &) = delete;

    GridRowCommands Rows;
    GridClipboardCommands Clipboard;
    GridFindCommands Find;
    GridSortCommands Sort;
    GridEditCommands Edit;

private:
    // Called only once every part is made.
    CellEditorClose EditorClose()
    {
        return [this] { return Edit.CloseCellEditor(); };
    }
};
