#pragma once

#include "mainwindow/table/IGridHost.h"

#include <utility>

class QMenu;
class QWidget;
class TSoubor;

// Sorting the shown table by its key column, or the PLU table by code or by name chosen in a
// menu below the sort button. The sort runs in the sort dialog, whose progress bar paints
// itself as the rows go into order; the dialog closes on its own.
class GridSortCommands {
public:
    // The column choice is made on menuParent (it lives as long as that widget).
    GridSortCommands(IGridHost &host, QWidget *menuParent, CellEditorClose closeEditor = {});

    // The sort menu item: the shown file by its key column.
    void SetriditMenuClick();
    // The sort button: the PLU table asks by which column (SortChoice), others sort at once.
    void SetriditButtonClick();
    // The choice: by code (the key column) or by name.
    void TriditMenu1Click();
    void TriditMenu2Click();
    // Sorts the shown file by a column, marks the set modified and shows the file again.
    void SortCurrentFile(int keyColumn);
    // Puts the rows of a file in order by its key column (no question asked).
    void SortFileByKey(TSoubor &file);
    // The sort dialog in its automatic mode over file by a key column.
    void RunSortDialog(TSoubor &file, int keyColumn);
    QMenu &SortChoice() const { return *m_triditMenu; }

private:
    IGridHost &m_host;
    CellEditorClose m_closeEditor;
    QMenu *m_triditMenu = nullptr;
};
