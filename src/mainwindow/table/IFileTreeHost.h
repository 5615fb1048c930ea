#pragma once

#include <string>

class IShellControls;
class ShownFileView;
class TablePageHooks;
class TSoubor;
class TSoubory;

// What the file tree needs of the main window: its controls, the data area it shows a chosen
// node in, and the online windows a node opens. The window implements it once.
class IFileTreeHost {
public:
    virtual ~IFileTreeHost() = default;

    virtual IShellControls &Controls() = 0;
    virtual ShownFileView &View() = 0;
    virtual TablePageHooks &Pages() = 0;
    virtual TSoubory *OpenSet() const = 0;
    // The window is closing: a change of the tree shows nothing any more.
    virtual bool Closing() const = 0;
    virtual bool JournalOnly() const = 0;
    // The file the tree chose; null for a page, a group or an online item.
    virtual void SetCurrentFile(TSoubor *file) = 0;
    // Hides the table page's panels and shows the start page.
    virtual void UpdatePanelsForFile() = 0;
    // The data area's start page.
    virtual void ShowStartPage() = 0;
    // The table menu as a whole.
    virtual void EnableTableMenu(bool on) = 0;
    // The name above a page.
    virtual void ShowNodeName(const std::string &caption) = 0;
    // The grid with its tool panel, and the description beside it when the file has one.
    virtual void ShowFileTable(bool description) = 0;
    // The focus goes to the shown grid or page.
    virtual void FocusShownData() = 0;
    // The focus goes to the grid when a table is shown; false when none is.
    virtual bool FocusShownTable() = 0;
    // Opens online window 1..4.
    virtual void OpenOnlineWindow(int window) = 0;
};
