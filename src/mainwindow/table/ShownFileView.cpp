// The shown file of the main window: its table, its report or its page.

#include "mainwindow/table/ShownFileView.h"

#include "mainwindow/table/CaretText.h"
#include "mainwindow/table/ColumnSizer.h"
#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportTableModel.h"
#include "mainwindow/table/TableFill.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/IProgressDisplay.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableView>

#include <algorithm>

namespace {

using platform::ToQ;

// Milliseconds between two steps of the progress bar while a table is filled.
constexpr int kProgressIntervalMs = 100;

} // namespace

ShownFileView::ShownFileView(DataArea &area, TablePageHooks &pages, IShownFileHost &host)
    : m_area(area), m_pages(pages), m_host(host)
{
    // The grid's cursor is kept in the file it shows, to be found there when the file is shown
    // again.
    QObject::connect(&m_area, &DataArea::CursorMoved, &m_area, [this](int row, int column) {
        m_host.RunCommand([this, row, column] { DataGridSelectCell(column, row); });
    });
    // Rows come and go behind the fill when the grid itself makes or takes back a record, and
    // the clipboard decides the paste.
    const auto follow = [this] {
        if (!m_gridFilling)
            UpdateTableAvailability();
    };
    QObject::connect(&m_area, &DataArea::RowsChanged, &m_area, follow);
    QObject::connect(&m_area, &DataArea::ClipboardChanged, &m_area, follow);
}

QWidget *ShownFileView::PageParent() const
{
    return &m_area.PageHost();
}

void ShownFileView::AddFilePage(int fileNumber, TablePageHooks::Page page)
{
    if (page.Panel != nullptr)
        m_area.AddPage(page.Panel);
    m_pages.RegisterFilePage(fileNumber, std::move(page));
}

void ShownFileView::AddPanelPage(TreePage id, TablePageHooks::Page page)
{
    if (page.Panel != nullptr)
        m_area.AddPage(page.Panel);
    m_pages.RegisterPanelPage(id, std::move(page));
}

void ShownFileView::AddResetPage(int which, TablePageHooks::Page page)
{
    if (page.Panel != nullptr)
        m_area.AddPage(page.Panel);
    m_pages.RegisterResetPage(which, std::move(page));
}

void ShownFileView::ShowPage(QWidget *panel)
{
    m_area.ShowPage(panel);
}

void ShownFileView::ShowFile()
{
    TSoubor *current = m_area.ShownFile();
    const TSoubory *set = m_host.Files().OpenSet();
    bool shown = false;
    m_tableInput.reset();
    if (current != nullptr) {
        WriteCommLog("Vykresluji tabulku " + current->Name);
        m_pages.UpdateBarcodeReader();
        shown = true;
        if (current->ResetFlag) {
            m_area.ShowName(set ? set->ResetTitles[current->Number == 0 ? 0 : 1] : current->Name);
        } else if (TablePageHooks::IsPageFile(current->Number)) {
            m_area.ShowName(current->Name);
            if (const TablePageHooks::Page *page = m_pages.FilePage(current->Number); page && page->Fill)
                m_host.RunCommand(page->Fill);
            m_host.ApplyAvailability(CommandAvailability::ForPage(CommandAvailability::InputFor(
                *current, true, m_area.ClipboardEmpty(), m_host.JournalOnly())));
        } else {
            ShowTable();
        }
    }
    // The fill of a page may have changed the shown file.
    current = m_area.ShownFile();
    WriteCommLog("Tabulka " + (current ? current->Name : std::string()) + " vykreslena");
    if (!shown)
        m_area.ShowStartPage();
}

void ShownFileView::ShowTable()
{
    TSoubor &file = *m_area.ShownFile();
    TSoubory *set = m_host.Files().OpenSet();
    IProgressDisplay &progressDisplay = m_host.Progress();
    QTableView *gridView = m_area.DataGrid();
    RegisterFileModel &fileModel = m_area.FileModel();
    ReportTableModel &reportModel = m_area.ReportModel();
    // The hourglass, the bar and the fill flag go also when a fill throws (a report that
    // cannot be built is reported by the caller and the window goes on).
    class FillBracket {
    public:
        FillBracket(bool &filling, IProgressDisplay &progress) : m_filling(filling), m_progress(progress)
        {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_filling = true;
        }
        ~FillBracket() { End(); }
        FillBracket(const FillBracket &) = delete;
        FillBracket &operator=(const FillBracket &) = delete;
        void End()
        {
            if (m_ended)
                return;
            m_ended = true;
            m_progress.EndProgress();
            QGuiApplication::restoreOverrideCursor();
            m_filling = false;
        }

    private:
        bool &m_filling;
        IProgressDisplay &m_progress;
        bool m_ended = false;
    };
    FillBracket bracket(m_gridFilling, progressDisplay);
    const int records = file.RowCount();
    progressDisplay.BeginProgress(LoadLangString(71), records);
    m_area.ShowName(TableFill::Caption(file, set ? set->ModelName : std::string()));
    // The bar moves only every tenth of a second; each step repaints it at once.
    QElapsedTimer sinceStep;
    sinceStep.start();
    auto progress = [&progressDisplay, &sinceStep](int position, int) {
        if (sinceStep.elapsed() >= kProgressIntervalMs) {
            progressDisplay.SetProgress(position);
            sinceStep.restart();
        }
    };

    const bool report = TablePageHooks::IsReportFile(file.Number) && set != nullptr;
    if (report) {
        m_area.SetGridModel(true);
        file.Shown = true;
        m_pages.FillReport(file, *set, reportModel);
        gridView->verticalHeader()->setVisible(false);
        for (int c = 0; c < reportModel.columnCount(); ++c)
            gridView->setItemDelegateForColumn(c, c == 0 ? m_area.ReportTextDelegate()
                                                         : m_area.ReportNumberDelegate());
    } else {
        m_area.SetGridModel(false);
        TableFill::PrepareRows(file, progress);
        fileModel.Reset(&file, set);
        const GridCoordinates &grid = fileModel.Grid();
        gridView->verticalHeader()->setVisible(grid.LeadingColumns() > 0);
        for (int c = grid.LeadingColumns(); c < fileModel.GridColumnCount(); ++c) {
            const TSloupec *column = fileModel.ColumnAt(c);
            RegisterCellDelegate *delegate = column == nullptr                    ? m_area.LinkDelegate()
                                             : column->Type == TSloupec::TypeText ? m_area.TextDelegate()
                                                                                  : m_area.NumberDelegate();
            gridView->setItemDelegateForColumn(grid.ModelColumn(c), delegate);
        }
        const int rowCount = std::max(records, 1) + grid.TitleRows();
        if (const auto cell = TableFill::RestoreCursor(file.GridRow, file.GridColumn, rowCount,
                                                       fileModel.GridColumnCount(), grid.TitleRows(),
                                                       fileModel.FixedColumns())) {
            const QModelIndex index = grid.ToIndex(fileModel, cell->Row, cell->Column);
            if (index.isValid())
                gridView->setCurrentIndex(index);
        }
    }
    const int columns = report ? reportModel.columnCount() : fileModel.GridColumnCount();
    for (int c = 0; c < columns; ++c)
        AutoSizeGridColumns(c);

    m_area.ShowDescription(file.Descriptions);
    m_area.SizeDescription();
    bracket.End();
    const CommandAvailability::Input input =
        CommandAvailability::InputFor(file, !report, m_area.ClipboardEmpty(), m_host.JournalOnly());
    m_host.ApplyAvailability(CommandAvailability::ForTable(input));
    if (!report)
        m_tableInput = input;
}

void ShownFileView::UpdateTableAvailability()
{
    const TSoubor *current = m_area.ShownFile();
    if (current == nullptr || !m_area.ShowsTableOf(*current))
        return;
    const CommandAvailability::Input input =
        CommandAvailability::InputFor(*current, true, m_area.ClipboardEmpty(), m_host.JournalOnly());
    if (m_tableInput == input)
        return;
    m_tableInput = input;
    m_host.ApplyAvailability(CommandAvailability::ForTable(input));
}

void ShownFileView::AutoSizeGridColumns(int column)
{
    QTableView *gridView = m_area.DataGrid();
    const ColumnSizer sizer(gridView->font());
    std::string scratch;
    if (m_area.ShowsReport()) {
        const ReportTableModel &reportModel = m_area.ReportModel();
        int width = sizer.Width(reportModel.rowCount(), [&](int row) -> std::string_view {
            scratch = reportModel.Text(row, column);
            return scratch;
        });
        // Column 0 is painted in the register's fixed pitch, which is wider than the font's own
        // widths of narrow characters such as ":" of the hourly report.
        if (column == 0) {
            int pitches = 0;
            for (int row = 0; row < reportModel.rowCount(); ++row) {
                std::string text = reportModel.Text(row, 0);
                if (text.rfind("~L", 0) == 0)
                    text.erase(0, 2);
                pitches = std::max(pitches, CaretTextPitches(text));
            }
            const int pitch = QFontMetrics(gridView->font()).horizontalAdvance(QLatin1Char('A'));
            width = std::max(width, pitches * pitch + 2 + 8);
        }
        gridView->setColumnWidth(column, width);
        return;
    }
    const RegisterFileModel &fileModel = m_area.FileModel();
    const GridCoordinates &grid = fileModel.Grid();
    const TSoubor *file = fileModel.File();
    // The title row and every row of the file; the cells are looked at where they lie, only
    // the keyed names are made.
    const bool keyed = column == 0 && file != nullptr &&
                       (file->Number == RegisterFile::PercentKeys || file->Number == RegisterFile::PassCodes);
    const int width = sizer.Width(fileModel.RecordRows() + grid.TitleRows(), [&](int row) -> std::string_view {
        if (row < grid.TitleRows() || keyed || file == nullptr) {
            scratch = fileModel.GridText(row, column);
            return scratch;
        }
        return file->Row(grid.ModelRow(row)).CellView(column);
    });
    if (column < grid.LeadingColumns()) {
        gridView->verticalHeader()->setFixedWidth(width);
        return;
    }
    // The header draws its title with the style's margins around it: an empty table's column
    // is as wide as its title needs there, not cut to "Na…".
    const int modelColumn = grid.ModelColumn(column);
    const QHeaderView *header = gridView->horizontalHeader();
    gridView->setColumnWidth(
        modelColumn, header->isHidden() ? width : std::max(width, header->sectionSizeHint(modelColumn)));
}

void ShownFileView::DataGridSelectCell(int column, int row)
{
    TSoubor *current = m_area.ShownFile();
    if (m_gridFilling || current == nullptr)
        return;
    current->GridRow = row;
    current->GridColumn = column;
}
