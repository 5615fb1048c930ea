#pragma once

#include "model/editing/ClipboardBlock.h"
#include "widgets/GridCoordinates.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace widgets {
class FlowLayout;
}
class QFrame;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QStackedLayout;
class QStackedWidget;
class QTableView;
class RegisterCellDelegate;
class RegisterFileModel;
class ReportTableModel;
class StartPictureBox;
class TSoubor;

// The main window's data area (DataPanel): the start page, and the table page with the name
// panel, the table's tool panel, the grid beside the description and the host of the pages. It
// makes and owns these widgets, the grid's two models and their delegates, and knows the shown
// file and which model the grid shows. Everything else reaches the grid through it in grid
// coordinates (row 0 the title row, the file's columns by number), never through its widgets.
//
// It says when the shown rows, the cursor, the selection or the clipboard change, so that what
// follows them (the commands a table allows, the cell hint panels, the cursor kept in the file)
// is right after every edit without a redraw.
class DataArea : public QWidget {
    Q_OBJECT

public:
    explicit DataArea(QWidget *parent = nullptr);
    ~DataArea() override;

    // --- What the area shows ---
    void ShowStartPage();
    bool ShowsStartPage() const;
    // The table page with panel in the page host; the name panel alone for null.
    void ShowPage(QWidget *panel);
    // Puts panel into the page host, in a scroll area of its own: a page wider or taller than
    // the room beside the tree scrolls instead of narrowing the tree or growing the window (the
    // host is as large as its largest page, shown or not).
    void AddPage(QWidget *panel);
    // The page shown in the page host; null while the host shows none.
    QWidget *ShownPage() const;
    // The grid and its tool panel on the table page, with the description beside it or not.
    void ShowFileTable(bool description);
    // Every panel of the table page hidden and the start page shown, before another node of
    // the tree is shown. A focused grid gives its focus to focusBack first: hidden, it would pass
    // the focus on by a Tab of its own, which would move its cursor.
    void HidePanels(QWidget *focusBack);
    // The caption above the table or page (CP1250).
    void ShowName(const std::string &caption);
    std::string ShownName() const;
    // The description beside the grid: the lines of the shown file.
    void ShowDescription(const std::vector<std::string> &lines);
    // The description as wide as its first line + 30, at most 2/3 of the panel.
    void SizeDescription();
    // The grid shows the report model (true) or the file model.
    void SetGridModel(bool report);
    bool ShowsReport() const { return m_showsReport; }
    // The focus to the grid, or to the shown page where no grid is shown.
    void FocusShownData();
    // The focus to the grid when it is shown; false otherwise.
    bool FocusTable();

    // --- The shown file (a table, a report or a page); it belongs to the open data set ---
    TSoubor *ShownFile() const { return m_shownFile; }
    void SetShownFile(TSoubor *file) { m_shownFile = file; }
    // The grid shows file as a table (not its report, not another file's rows).
    bool ShowsTableOf(const TSoubor &file) const;
    // The models let go of the set's files before the set goes.
    void ReleaseFiles();

    // --- Cursor and selection, in grid coordinates ---
    // The grid's current cell in the shown file's table; (-1, -1) without one, and while a
    // report or a page is shown.
    GridCoordinates::Cell CurrentCell() const;
    // The record of the current cell; -1 on none.
    int CurrentRecord() const;
    // The selected cells as one rectangle; the current cell when nothing is selected.
    GridRect Selection() const;
    // The cursor to a cell of the shown table; a title-row, leading-column or outside cell is
    // no cell: the cursor stays.
    void SelectCell(int gridRow, int gridColumn);
    // The same for file's table when it is the one shown; a row or a column outside the table
    // keeps the cursor's own.
    void SelectCellOf(const TSoubor &file, int gridRow, int gridColumn);
    // The title of a grid column of file's table when it is shown; empty otherwise.
    std::string ColumnTitle(const TSoubor &file, int gridColumn) const;
    // The texts the grid shows, row by row: the title row and the records of a table, or the
    // report's rows.
    std::vector<std::vector<std::string>> GridTexts() const;

    // --- The clipboard of the table's cells (its owner is the table editor) ---
    // How the area reads whether the clipboard holds cells; empty until an owner is set.
    void SetClipboardState(std::function<bool()> isEmpty) { m_clipboardEmpty = std::move(isEmpty); }
    bool ClipboardEmpty() const { return !m_clipboardEmpty || m_clipboardEmpty(); }
    // The owner copied or cut cells: ClipboardChanged follows.
    void NoteClipboardChanged() { emit ClipboardChanged(); }

    // --- Parts for those who build on the area ---
    // The grid the table print takes its snapshot of.
    QTableView *DataGrid() const { return m_grid; }
    RegisterFileModel &FileModel() const { return *m_fileModel; }
    ReportTableModel &ReportModel() const { return *m_reportModel; }
    // The delegates of a table's cells, which the table editor's cell editing connects to.
    std::vector<RegisterCellDelegate *> EditingDelegates() const;
    // The delegates by kind of cell; a report's first column and its numbers draw no title row.
    RegisterCellDelegate *TextDelegate() const { return m_textDelegate; }
    RegisterCellDelegate *NumberDelegate() const { return m_numberDelegate; }
    RegisterCellDelegate *LinkDelegate() const { return m_linkDelegate; }
    RegisterCellDelegate *ReportTextDelegate() const { return m_reportTextDelegate; }
    RegisterCellDelegate *ReportNumberDelegate() const { return m_reportNumberDelegate; }
    // The pages of other features are made on it and enter it by AddPage.
    QStackedWidget &PageHost() const { return *m_pageHost; }
    // The table's tool panel (texts, the sort choice) and the strip and row of its buttons.
    QFrame &ToolPanel() const { return *m_toolPanel; }
    QWidget &ToolStrip() const { return *m_toolStrip; }
    widgets::FlowLayout &ToolRow() const;
    StartPictureBox &StartPage() const { return *m_startPage; }
    // The description, whose width the stored layout keeps.
    QPlainTextEdit &DescriptionMemo() const { return *m_description; }

signals:
    // Records were added, removed, changed or the grid was filled anew.
    void RowsChanged();
    // The grid's current cell moved to a cell of the shown table (grid coordinates).
    void CursorMoved(int gridRow, int gridColumn);
    void SelectionChanged();
    void ClipboardChanged();

private:
    void BuildTablePage();
    void SetUpGrid();
    void ConnectGridSignals();

    QStackedLayout *m_stack = nullptr;
    StartPictureBox *m_startPage = nullptr;
    QWidget *m_tablePage = nullptr;
    QFrame *m_namePanel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QFrame *m_toolPanel = nullptr;
    QWidget *m_toolStrip = nullptr;
    QSplitter *m_splitter = nullptr;
    QTableView *m_grid = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QStackedWidget *m_pageHost = nullptr;
    RegisterFileModel *m_fileModel = nullptr;
    ReportTableModel *m_reportModel = nullptr;
    RegisterCellDelegate *m_textDelegate = nullptr;
    RegisterCellDelegate *m_numberDelegate = nullptr;
    RegisterCellDelegate *m_linkDelegate = nullptr;
    RegisterCellDelegate *m_reportTextDelegate = nullptr;
    RegisterCellDelegate *m_reportNumberDelegate = nullptr;
    TSoubor *m_shownFile = nullptr;
    bool m_showsReport = false;
    std::function<bool()> m_clipboardEmpty;
};
