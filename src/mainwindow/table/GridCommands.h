#pragma once

#include "mainwindow/table/GridClipboardCommands.h"
#include "mainwindow/table/GridEditCommands.h"
#include "mainwindow/table/GridFindCommands.h"
#include "mainwindow/table/GridRowCommands.h"
#include "mainwindow/table/GridSortCommands.h"

// The table editor's commands over one host, made together because the grid's own keys run the
// row and clipboard commands. The main window owns one for its data grid and connects its
// menus and tool buttons to the parts.
class GridCommands {
public:
    // The cell editor's hint panels go on dataPanel, the sort choice on toolPanel.
    GridCommands(IGridHost &host, QTableView &grid, QWidget &dataPanel, QWidget &toolPanel)
        : Rows(host), Clipboard(host), Find(host), Sort(host, &toolPanel), Edit(host, grid, dataPanel, Rows, Clipboard)
    {}

    GridRowCommands Rows;
    GridClipboardCommands Clipboard;
    GridFindCommands Find;
    GridSortCommands Sort;
    GridEditCommands Edit;
};
