#include "mainwindow/table/DataArea.h"

#include "mainwindow/shell/StartPictureBox.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportTableModel.h"
#include "model/files/TSoubor.h"
#include "platform/CodePage.h"
#include "widgets/FlowLayout.h"
#include "widgets/RegisterTextFont.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

using platform::ToQ;

DataArea::DataArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DataPanel"));
    m_stack = new QStackedLayout(this);
    m_startPage = new StartPictureBox(this);
    m_stack->addWidget(m_startPage);
    BuildTablePage();
    m_stack->addWidget(m_tablePage);
    m_stack->setCurrentWidget(m_startPage);
    SetUpGrid();

    m_fileModel = new RegisterFileModel(this);
    m_reportModel = new ReportTableModel(this);
    m_textDelegate = new TextCellDelegate(true, this);
    m_numberDelegate = new NumberCellDelegate(true, this);
    m_linkDelegate = new LinkCellDelegate(true, this);
    m_reportTextDelegate = new TextCellDelegate(false, this);
    m_reportNumberDelegate = new NumberCellDelegate(false, this);
    // Every change of the shown rows, whoever made it: the grid's own editing, the commands, a
    // receive or a fill.
    for (QAbstractItemModel *model :
         {static_cast<QAbstractItemModel *>(m_fileModel), static_cast<QAbstractItemModel *>(m_reportModel)}) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &DataArea::RowsChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &DataArea::RowsChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &DataArea::RowsChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &DataArea::RowsChanged);
        connect(model, &QAbstractItemModel::dataChanged, this, &DataArea::RowsChanged);
    }
    SetGridModel(false);
}

DataArea::~DataArea() = default;

void DataArea::BuildTablePage()
{
    m_tablePage = new QWidget(this);
    m_tablePage->setObjectName(QStringLiteral("TablePage"));
    auto *pageColumn = new QVBoxLayout(m_tablePage);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    m_namePanel = new QFrame(m_tablePage);
    m_namePanel->setObjectName(QStringLiteral("NamePanel"));
    m_namePanel->setFixedHeight(26);
    pageColumn->addWidget(m_namePanel);
    m_toolPanel = new QFrame(m_tablePage);
    m_toolPanel->setObjectName(QStringLiteral("DataToolPanel"));
    pageColumn->addWidget(m_toolPanel);
    m_splitter = new QSplitter(Qt::Horizontal, m_tablePage);
    m_splitter->setObjectName(QStringLiteral("DataSplitter"));
    m_grid = new QTableView(m_splitter);
    m_grid->setObjectName(QStringLiteral("DataGrid"));
    m_description = new QPlainTextEdit(m_splitter);
    m_description->setObjectName(QStringLiteral("DataPopisMemo"));
    m_description->setReadOnly(true);
    pageColumn->addWidget(m_splitter, 1);
    m_pageHost = new QStackedWidget(m_tablePage);
    m_pageHost->setObjectName(QStringLiteral("PageHost"));
    m_pageHost->setVisible(false);
    pageColumn->addWidget(m_pageHost, 1);

    auto *nameRow = new QHBoxLayout(m_namePanel);
    nameRow->setContentsMargins(8, 0, 8, 0);
    m_nameLabel = new QLabel(m_namePanel);
    m_nameLabel->setObjectName(QStringLiteral("NameLabel"));
    QFont nameFont = m_nameLabel->font();
    nameFont.setBold(true);
    m_nameLabel->setFont(nameFont);
    nameRow->addWidget(m_nameLabel);

    // The buttons wrap onto a further line where the window is narrow (a small screen, 200 %,
    // the longer German captions), so each stays whole and reachable; the panel never makes
    // the window wider.
    m_toolPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *panelColumn = new QVBoxLayout(m_toolPanel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    m_toolStrip = new QWidget(m_toolPanel);
    m_toolStrip->setObjectName(QStringLiteral("DataToolStrip"));
    panelColumn->addWidget(m_toolStrip);
    auto *row = new widgets::FlowLayout(m_toolStrip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
}

void DataArea::SetUpGrid()
{
    // Register text is drawn at a fixed pitch: in a monospaced font every character takes that
    // pitch, so the column sizing (the sum of the characters) and the drawing agree. The column
    // titles are the program's own texts and keep the window's font.
    QFont titleFont = m_grid->font();
    // Set explicitly, or the header would inherit the grid's font.
    titleFont.setFamily(titleFont.family());
    m_grid->setFont(widgets::RegisterTextFont(titleFont));
    m_grid->horizontalHeader()->setFont(titleFont);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setTabKeyNavigation(true);
    m_grid->setWordWrap(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setHighlightSections(false);
    // Room for a double-size character below the 2-pixel top margin.
    m_grid->verticalHeader()->setDefaultSectionSize(
        std::max(24, QFontMetrics(m_grid->font()).height() * 3 / 2 + 6));
}

widgets::FlowLayout &DataArea::ToolRow() const
{
    return *static_cast<widgets::FlowLayout *>(m_toolStrip->layout());
}

std::vector<RegisterCellDelegate *> DataArea::EditingDelegates() const
{
    return {m_textDelegate, m_numberDelegate, m_linkDelegate};
}

// --- What the area shows ----------------------------------------------------------------------

void DataArea::ShowStartPage()
{
    m_stack->setCurrentWidget(m_startPage);
}

bool DataArea::ShowsStartPage() const
{
    return m_stack->currentWidget() == m_startPage;
}

void DataArea::ShowPage(QWidget *panel)
{
    m_stack->setCurrentWidget(m_tablePage);
    m_namePanel->setVisible(true);
    if (panel == nullptr)
        return;
    // The page's scroll area: the host's child that holds it.
    QWidget *scroll = panel;
    while (scroll != nullptr && scroll->parentWidget() != m_pageHost)
        scroll = scroll->parentWidget();
    if (scroll == nullptr)
        return;
    m_pageHost->setCurrentWidget(scroll);
    m_pageHost->setVisible(true);
}

void DataArea::AddPage(QWidget *panel)
{
    auto *scroll = new QScrollArea(m_pageHost);
    scroll->setObjectName(panel->objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The page's own controls take the focus; Tab to one of them scrolls it into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(panel);
    m_pageHost->addWidget(scroll);
}

QWidget *DataArea::ShownPage() const
{
    const auto *scroll = qobject_cast<const QScrollArea *>(m_pageHost->currentWidget());
    const bool shown = m_stack->currentWidget() == m_tablePage && !m_pageHost->isHidden();
    return shown && scroll != nullptr ? scroll->widget() : nullptr;
}

void DataArea::ShowFileTable(bool description)
{
    m_toolPanel->setVisible(true);
    m_splitter->setVisible(true);
    m_grid->setVisible(true);
    m_description->setVisible(description);
    SizeDescription();
}

void DataArea::HidePanels(QWidget *focusBack)
{
    if (m_grid->hasFocus() && focusBack != nullptr)
        focusBack->setFocus();
    m_grid->setVisible(false);
    m_toolPanel->setVisible(false);
    m_namePanel->setVisible(false);
    m_description->setVisible(false);
    m_splitter->setVisible(false);
    m_pageHost->setVisible(false);
    m_stack->setCurrentWidget(m_startPage);
}

void DataArea::ShowName(const std::string &caption)
{
    m_nameLabel->setText(ToQ(caption));
}

std::string DataArea::ShownName() const
{
    return platform::FromQ(m_nameLabel->text());
}

void DataArea::ShowDescription(const std::vector<std::string> &lines)
{
    m_description->clear();
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    m_description->setPlainText(ToQ(text));
}

void DataArea::SizeDescription()
{
    // Sized once both are shown: a splitter gives hidden widgets no room.
    const int total = width();
    int descriptionWidth = 0;
    if (m_shownFile != nullptr && !m_shownFile->Descriptions.empty())
        descriptionWidth = std::min(
            m_description->fontMetrics().horizontalAdvance(ToQ(m_shownFile->Descriptions.front())) + 30,
            total * 2 / 3);
    m_splitter->setSizes({std::max(0, total - descriptionWidth), descriptionWidth});
}

void DataArea::SetGridModel(bool report)
{
    if (m_grid->model() != nullptr && m_showsReport == report)
        return;
    m_showsReport = report;
    // Each model comes with a selection model of its own. The grid does not delete the one it
    // gave up (it may be shared); ours is not, and left alive it would keep following its model
    // and reporting cursor moves.
    QItemSelectionModel *previous = m_grid->selectionModel();
    m_grid->setModel(report ? static_cast<QAbstractItemModel *>(m_reportModel)
                            : static_cast<QAbstractItemModel *>(m_fileModel));
    delete previous;
    m_grid->horizontalHeader()->setVisible(!report);
    m_grid->setShowGrid(!report);
    ConnectGridSignals();
}

void DataArea::ConnectGridSignals()
{
    QItemSelectionModel *selection = m_grid->selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (m_showsReport || !current.isValid())
            return;
        const GridCoordinates::Cell cell = m_fileModel->Grid().FromIndex(current);
        emit CursorMoved(cell.Row, cell.Column);
    });
    connect(selection, &QItemSelectionModel::selectionChanged, this, &DataArea::SelectionChanged);
}

void DataArea::FocusShownData()
{
    if (m_grid->isVisible())
        m_grid->setFocus();
    else if (QWidget *page = ShownPage(); page != nullptr)
        page->setFocus();
}

bool DataArea::FocusTable()
{
    if (!m_grid->isVisible())
        return false;
    m_grid->setFocus();
    return true;
}

// --- The shown file -----------------------------------------------------------------------------

bool DataArea::ShowsTableOf(const TSoubor &file) const
{
    return m_shownFile == &file && !m_showsReport && m_fileModel->File() == &file;
}

void DataArea::ReleaseFiles()
{
    m_fileModel->Reset(nullptr, nullptr);
    m_reportModel->SetRows(0, {});
}

// --- Cursor and selection -------------------------------------------------------------------

GridCoordinates::Cell DataArea::CurrentCell() const
{
    // A report's rows and a page's grid left behind are no cells of the shown file.
    if (m_shownFile == nullptr || !ShowsTableOf(*m_shownFile))
        return {};
    return m_fileModel->Grid().FromIndex(m_grid->currentIndex());
}

int DataArea::CurrentRecord() const
{
    const GridCoordinates::Cell cell = CurrentCell();
    return cell.Row < 0 ? -1 : m_fileModel->Grid().ModelRow(cell.Row);
}

GridRect DataArea::Selection() const
{
    const GridCoordinates::Cell current = CurrentCell();
    const QItemSelection selection = m_grid->selectionModel()->selection();
    if (current.Row < 0 || selection.isEmpty())
        return {current.Column, current.Row, current.Column, current.Row};
    const GridCoordinates &grid = m_fileModel->Grid();
    GridRect rect{INT32_MAX, INT32_MAX, -1, -1};
    for (const QItemSelectionRange &range : selection) {
        rect.Left = std::min(rect.Left, grid.GridColumn(range.left()));
        rect.Right = std::max(rect.Right, grid.GridColumn(range.right()));
        rect.Top = std::min(rect.Top, grid.GridRow(range.top()));
        rect.Bottom = std::max(rect.Bottom, grid.GridRow(range.bottom()));
    }
    return rect;
}

void DataArea::SelectCell(int gridRow, int gridColumn)
{
    if (m_showsReport)
        return;
    const QModelIndex index = m_fileModel->Grid().ToIndex(*m_fileModel, gridRow, gridColumn);
    if (index.isValid())
        m_grid->setCurrentIndex(index);
}

void DataArea::SelectCellOf(const TSoubor &file, int gridRow, int gridColumn)
{
    if (!ShowsTableOf(file))
        return;
    const GridCoordinates &grid = m_fileModel->Grid();
    const QModelIndex current = m_grid->currentIndex();
    int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : 0;
    if (gridRow >= grid.TitleRows() && gridRow < grid.TitleRows() + m_fileModel->rowCount())
        row = grid.ModelRow(gridRow);
    if (gridColumn >= grid.LeadingColumns() && gridColumn < m_fileModel->GridColumnCount())
        column = grid.ModelColumn(gridColumn);
    const QModelIndex index = m_fileModel->index(row, column);
    if (index.isValid())
        m_grid->setCurrentIndex(index);
}

std::string DataArea::ColumnTitle(const TSoubor &file, int gridColumn) const
{
    if (!ShowsTableOf(file))
        return {};
    return platform::FromQ(
        m_fileModel->headerData(m_fileModel->Grid().ModelColumn(gridColumn), Qt::Horizontal).toString());
}

std::vector<std::vector<std::string>> DataArea::GridTexts() const
{
    std::vector<std::vector<std::string>> rows;
    if (m_showsReport) {
        for (int r = 0; r < m_reportModel->rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < m_reportModel->columnCount(); ++c)
                rows.back().push_back(m_reportModel->Text(r, c));
        }
        return rows;
    }
    if (m_fileModel->File() == nullptr)
        return rows;
    const int titleRows = m_fileModel->Grid().TitleRows();
    for (int r = 0; r < m_fileModel->RecordRows() + titleRows; ++r) {
        rows.emplace_back();
        for (int c = 0; c < m_fileModel->GridColumnCount(); ++c)
            rows.back().push_back(m_fileModel->GridText(r, c));
    }
    return rows;
}
