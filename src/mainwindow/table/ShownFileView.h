#pragma once

#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/IPageRegistry.h"

#include <functional>
#include <optional>
#include <string>

class DataArea;
class IOpenFileSet;
class IProgressDisplay;
class QWidget;

// What the view needs of the main window besides the data area: the open set, the status-bar
// progress, the commands a shown table allows, and the error boundary of a page's fill. The
// window implements it once.
class IShownFileHost {
public:
    virtual ~IShownFileHost() = default;

    virtual IOpenFileSet &Files() = 0;
    virtual IProgressDisplay &Progress() = 0;
    virtual void ApplyAvailability(const CommandAvailability &availability) = 0;
    // Runs a page's fill; an error it lets out is shown, not passed on.
    virtual void RunCommand(const std::function<void()> &command) = 0;
    virtual bool JournalOnly() const = 0;
};

// Shows the data area's shown file: its table in the grid with the description beside it, a
// report in the report grid, or the page that stands for it; and the pages registered for files,
// tree items and the reset files. Owns the flag that is set while a table is being filled (the
// grid's cursor then writes nothing into the file), and keeps the commands a table allows in
// step with the area's rows and clipboard.
class ShownFileView : public IPageRegistry {
public:
    ShownFileView(DataArea &area, TablePageHooks &pages, IShownFileHost &host);

    // Shows the current file: a table, a report or the name of its page; the start page when
    // there is no current file.
    void ShowFile();
    // Shows the table page with panel in the page stack; the name panel alone for null.
    void ShowPage(QWidget *panel);
    // Width of a grid column from its widest text (title included) + 8 pixels.
    void AutoSizeGridColumns(int column);
    // Remembers the cursor (grid coordinates) in the current file unless a table is being filled.
    void DataGridSelectCell(int column, int row);
    bool GridFilling() const { return m_gridFilling; }

    // --- IPageRegistry ---
    QWidget *PageParent() const override;
    void AddFilePage(int fileNumber, TablePageHooks::Page page) override;
    void AddPanelPage(TreePage id, TablePageHooks::Page page) override;
    void AddResetPage(int which, TablePageHooks::Page page) override;
    TablePageHooks &PageHooks() override { return m_pages; }

private:
    void ShowTable();
    // The commands of the shown table set again from its rows and the clipboard as they are
    // now: a record typed into the empty row or taken back, or cells copied, enable or disable
    // them at once, without a redraw.
    void UpdateTableAvailability();

    DataArea &m_area;
    TablePageHooks &m_pages;
    IShownFileHost &m_host;
    bool m_gridFilling = false;
    // What the commands of the shown table were last set from: an edit that changes no count
    // (most do not) sets nothing again.
    std::optional<CommandAvailability::Input> m_tableInput;
};
