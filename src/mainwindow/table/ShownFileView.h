#pragma once

#include "mainwindow/table/IPageRegistry.h"

#include <functional>
#include <string>

class IOpenFileSet;
class IProgressDisplay;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QStackedLayout;
class QStackedWidget;
class QTableView;
class QWidget;
class RegisterCellDelegate;
class RegisterFileModel;
class ReportTableModel;
struct CommandAvailability;

// The controls and models of the main window's data area the shown file is drawn into. The
// window makes them and keeps them; the view only writes them.
struct DataAreaControls {
    QStackedLayout *Stack = nullptr; // the start page or the table page
    QWidget *StartPage = nullptr;
    QWidget *TablePage = nullptr;
    QWidget *NamePanel = nullptr;
    QLabel *NameLabel = nullptr;
    QWidget *DataPanel = nullptr;
    QWidget *ToolPanel = nullptr;
    QSplitter *Splitter = nullptr; // the grid beside the description
    QTableView *Grid = nullptr;
    QPlainTextEdit *Description = nullptr;
    QStackedWidget *PageHost = nullptr;
    RegisterFileModel *FileModel = nullptr;
    ReportTableModel *ReportModel = nullptr;
    RegisterCellDelegate *TextDelegate = nullptr;
    RegisterCellDelegate *NumberDelegate = nullptr;
    RegisterCellDelegate *LinkDelegate = nullptr;
    RegisterCellDelegate *ReportTextDelegate = nullptr;
    RegisterCellDelegate *ReportNumberDelegate = nullptr;
};

// What the view needs of the main window besides the controls: the open set with the shown
// file, the status-bar progress, the commands a shown table allows, and the error boundary of a
// page's fill. The window implements it once.
class IShownFileHost {
public:
    virtual ~IShownFileHost() = default;

    virtual IOpenFileSet &Files() = 0;
    virtual IProgressDisplay &Progress() = 0;
    virtual void ApplyAvailability(const CommandAvailability &availability) = 0;
    // Runs a page's fill; an error it lets out is shown, not passed on.
    virtual void RunCommand(const std::function<void()> &command) = 0;
    virtual bool JournalOnly() const = 0;
    virtual bool ClipboardEmpty() const = 0;
};

// Shows the main window's current file: its table in the grid with the description beside it,
// a report in the report grid, or the page that stands for it; and the pages registered for
// files, tree items and the reset files. Owns which grid model is shown and the flag that is set
// while a table is being filled (the grid's cursor then writes nothing into the file).
class ShownFileView : public IPageRegistry {
public:
    ShownFileView(DataAreaControls controls, TablePageHooks &pages, IShownFileHost &host);

    // Shows the current file: a table, a report or the name of its page; the start page when
    // there is no current file.
    void ShowFile();
    // Shows the table page with panel in the page stack; the name panel alone for null.
    void ShowPage(QWidget *panel);
    // The grid shows the report model (true) or the file model.
    void SetGridModel(bool report);
    // Width of a grid column from its widest text (title included) + 8 pixels.
    void AutoSizeGridColumns(int column);
    // The description beside the grid as wide as its first line + 30, at most 2/3 of the panel.
    void SizeDataSplitter();
    // The grid lets go of the files of the set before the set goes.
    void ReleaseShownFile();
    // Remembers the cursor (grid coordinates) in the current file unless a table is being filled.
    void DataGridSelectCell(int column, int row);
    // The commands of the shown table set again from its rows as they are now: a record typed
    // into the empty row or taken back must enable or disable them at once, without a redraw.
    void UpdateTableAvailability();

    bool GridFilling() const { return m_gridFilling; }
    bool ShowsReport() const { return m_gridShowsReport; }

    // --- IPageRegistry ---
    QWidget *PageParent() const override;
    void AddFilePage(int fileNumber, TablePageHooks::Page page) override;
    void AddPanelPage(TreePage id, TablePageHooks::Page page) override;
    void AddResetPage(int which, TablePageHooks::Page page) override;
    TablePageHooks &PageHooks() override { return m_pages; }

private:
    void ShowTable();

    DataAreaControls m_c;
    TablePageHooks &m_pages;
    IShownFileHost &m_host;
    bool m_gridShowsReport = false;
    bool m_gridFilling = false;
};
