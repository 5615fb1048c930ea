#pragma once

#include "model/editing/FindCursor.h"

class IGridHost;

// Find and find next in the shown table. The cursor of the last search stays here for the
// whole run, so find next goes on from the last match, also after another table was shown.
class GridFindCommands {
public:
    explicit GridFindCommands(IGridHost &host) : m_host(host) {}

    // Asks the text and the options, then finds the first match.
    void HledatMenuClick();
    // Selects the next match; at the end says the text was not found and disables itself.
    void HledatDalsiMenuClick();
    const FindCursor &Cursor() const { return m_find; }

private:
    IGridHost &m_host;
    FindCursor m_find;
};
