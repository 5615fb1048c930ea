#pragma once

#include "mainwindow/table/IGridHost.h"
#include "model/editing/ClipboardBlock.h"

#include <utility>

// The table editor's cell clipboard and its commands: copy, cut, paste (the block tiled over
// the selection) and clear. It owns the copied block for the whole run, so a block copied in
// one table pastes into another. Each command ends an open cell edit first, marks the set
// modified only when a record changed, and repaints the changed cells.
class GridClipboardCommands {
public:
    explicit GridClipboardCommands(IGridHost &host, CellEditorClose closeEditor = {})
        : m_host(host), m_closeEditor(std::move(closeEditor))
    {}

    void CopyMenuClick();
    void CutMenuClick();
    void PasteMenuClick();
    // Only while the clear command is enabled (the Delete key asks too).
    void VymazatMenuClick();
    const ClipboardBlock &Cells() const { return m_clipboard; }

private:
    void CellsChanged(const GridRect &area, bool changed);
    void Filled();
    void CloseEditor()
    {
        if (m_closeEditor)
            m_closeEditor();
    }

    IGridHost &m_host;
    CellEditorClose m_closeEditor;
    ClipboardBlock m_clipboard;
};
