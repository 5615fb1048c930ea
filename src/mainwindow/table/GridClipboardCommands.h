#pragma once

#include "model/editing/ClipboardBlock.h"

class IGridHost;

// The table editor's cell clipboard and its commands: copy, cut, paste (the block tiled over
// the selection) and clear. It owns the copied block for the whole run, so a block copied in
// one table pastes into another. Each command ends an open cell edit first, marks the set
// modified only when a record changed, and repaints the changed cells.
class GridClipboardCommands {
public:
    explicit GridClipboardCommands(IGridHost &host) : m_host(host) {}

    void CopyMenuClick();
    void CutMenuClick();
    void PasteMenuClick();
    // Only while the clear command is enabled (the Delete key asks too).
    void VymazatMenuClick();
    const ClipboardBlock &Cells() const { return m_clipboard; }

private:
    void CellsChanged(const GridRect &area, bool changed);
    void Filled(bool editable);
    IGridHost &m_host;
    ClipboardBlock m_clipboard;
};
