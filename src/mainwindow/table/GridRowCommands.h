#pragma once

#include "mainwindow/table/IGridHost.h"

#include <functional>
#include <utility>

class TSoubor;

// The row commands of the table editor: insert an empty row, move the current record up or
// down, remove the selected records, and generate PLU records for a range of numbers. Each
// ends an open cell edit first, marks the set modified when the file changed and shows the
// file again. Holds no state of its own beyond its host.
class GridRowCommands {
public:
    explicit GridRowCommands(IGridHost &host, CellEditorClose closeEditor = {})
        : m_host(host), m_closeEditor(std::move(closeEditor))
    {}

    void VlozitButtonClick();
    void NahoruButtonClick();
    void DoluButtonClick();
    void OdebratButtonClick();
    // Asks the range in a dialog, then appends the PLU numbers the file's maximum allows.
    void GenPLUMenuClick();

private:
    // Runs a change of the shown file's rows after ending an open edit; a change that changed
    // something (true) marks the set modified and shows the file again.
    void ChangeRows(const std::function<bool(TSoubor &file)> &change);
    void CloseEditor()
    {
        if (m_closeEditor)
            m_closeEditor();
    }

    IGridHost &m_host;
    CellEditorClose m_closeEditor;
};
