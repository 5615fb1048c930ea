// The file tree and the table display of the main window.

#include "mainwindow/TMainForm.h"

#include "mainwindow/table/CaretText.h"
#include "mainwindow/table/ColumnSizer.h"
#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportFiller.h"
#include "mainwindow/table/ReportTableModel.h"
#include "mainwindow/table/TableFill.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/RegisterTextFont.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <type_traits>
#include <variant>

namespace {

using platform::ToQ;

// Item data of a tree node: the index of its FileTreeNode in the window's node list.
constexpr int kNodeRole = Qt::UserRole + 1;

// Milliseconds between two steps of the progress bar while a table is filled.
constexpr int kProgressIntervalMs = 100;

// Commands that a file's table allows and that BuildFileTree enables once a set is open.
const CommandControl kSetCommands[] = {
    ActionId::UlozitMenu,   ActionId::UlozitJakoMenu,  ActionId::ImportMenu,        ActionId::NacistVseMenu,
    ActionId::OdeslatVseMenu, ActionId::FinOLMenu,     ActionId::ZurnalOLMenu,      ActionId::PluOLMenu,
    ActionId::StolyOLMenu,  ActionId::PopisMenu,       ButtonId::UlozitButton,      ButtonId::ImportButton,
    ButtonId::NacistRAMButton, ButtonId::NacistVseButton, ButtonId::OdeslatVseButton,
};

} // namespace

void TMainForm::CreateTableView()
{
    auto *nameRow = new QHBoxLayout(m_namePanel);
    nameRow->setContentsMargins(8, 0, 8, 0);
    m_nameLabel = new QLabel(m_namePanel);
    m_nameLabel->setObjectName(QStringLiteral("NameLabel"));
    QFont nameFont = m_nameLabel->font();
    nameFont.setBold(true);
    m_nameLabel->setFont(nameFont);
    nameRow->addWidget(m_nameLabel);

    // Register text is drawn at a fixed pitch: in a monospaced font every character takes that
    // pitch, so the column sizing (the sum of the characters) and the drawing agree. The column
    // titles are the program's own texts and keep the window's font.
    QFont titleFont = m_dataGrid->font();
    // Set explicitly, or the header would inherit the grid's font.
    titleFont.setFamily(titleFont.family());
    m_dataGrid->setFont(widgets::RegisterTextFont(titleFont));
    m_dataGrid->horizontalHeader()->setFont(titleFont);
    m_dataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dataGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_dataGrid->setTabKeyNavigation(true);
    m_dataGrid->setWordWrap(false);
    m_dataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_dataGrid->horizontalHeader()->setHighlightSections(false);
    m_dataGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_dataGrid->verticalHeader()->setHighlightSections(false);
    // Room for a double-size character below the 2-pixel top margin.
    m_dataGrid->verticalHeader()->setDefaultSectionSize(
        std::max(24, QFontMetrics(m_dataGrid->font()).height() * 3 / 2 + 6));

    m_fileModel = new RegisterFileModel(this);
    m_reportModel = new ReportTableModel(this);
    m_pageHooks.SetReportFiller(MakeReportFiller());
    m_textDelegate = new TextCellDelegate(true, this);
    m_numberDelegate = new NumberCellDelegate(true, this);
    m_linkDelegate = new LinkCellDelegate(true, this);
    m_reportTextDelegate = new TextCellDelegate(false, this);
    m_reportNumberDelegate = new NumberCellDelegate(false, this);
    SetGridModel(false);

    m_progrPopupMenu = new QMenu(this);
    m_progrPopupMenu->setObjectName(QStringLiteral("ProgrPopupMenu"));
    m_progrPopupMenu->addAction(m_actions.at(ActionId::ProgrNacistMenu));
    m_progrPopupMenu->addAction(m_actions.at(ActionId::ProgrOdeslatMenu));
    m_repPopupMenu = new QMenu(this);
    m_repPopupMenu->setObjectName(QStringLiteral("RepPopupMenu"));
    m_repPopupMenu->addAction(m_actions.at(ActionId::RepNacistMenu));
    m_systemPopupMenu = new QMenu(this);
    m_systemPopupMenu->setObjectName(QStringLiteral("SystemPopupMenu"));
    m_systemPopupMenu->addAction(m_actions.at(ActionId::SystemNacistMenu));
    m_systemPopupMenu->addAction(m_actions.at(ActionId::SystemOdeslatMenu));

    connect(m_fileTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { RunCommand([this, current] { FileTreeChange(current); }); });
    m_fileTree->viewport()->installEventFilter(this);
}

void TMainForm::SetGridModel(bool report)
{
    if (m_dataGrid->model() != nullptr && m_gridShowsReport == report)
        return;
    m_gridShowsReport = report;
    m_dataGrid->setModel(report ? static_cast<QAbstractItemModel *>(m_reportModel)
                                : static_cast<QAbstractItemModel *>(m_fileModel));
    m_dataGrid->horizontalHeader()->setVisible(!report);
    m_dataGrid->setShowGrid(!report);
    connect(m_dataGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (m_gridShowsReport || !current.isValid())
                    return;
                const GridCoordinates::Cell cell = m_fileModel->Grid().FromIndex(current);
                RunCommand([this, cell] { DataGridSelectCell(cell.Column, cell.Row); });
            });
}

QTreeWidgetItem *TMainForm::FileNode(int fileNumber) const
{
    const auto it = m_fileItems.find(fileNumber);
    return it == m_fileItems.end() ? nullptr : it->second;
}

void TMainForm::AddFilePage(int fileNumber, TablePageHooks::Page page)
{
    if (page.Panel != nullptr)
        m_pageHost->addWidget(page.Panel);
    m_pageHooks.RegisterFilePage(fileNumber, std::move(page));
}

void TMainForm::AddPanelPage(TreePage id, TablePageHooks::Page page)
{
    if (page.Panel != nullptr)
        m_pageHost->addWidget(page.Panel);
    m_pageHooks.RegisterPanelPage(id, std::move(page));
}

void TMainForm::AddResetPage(int which, TablePageHooks::Page page)
{
    if (page.Panel != nullptr)
        m_pageHost->addWidget(page.Panel);
    m_pageHooks.RegisterResetPage(which, std::move(page));
}

void TMainForm::ApplyCommandState(CommandControl control, bool on, bool visibility)
{
    QObject *object = std::visit(
        [this](auto id) -> QObject * {
            if constexpr (std::is_same_v<decltype(id), ActionId>)
                return m_actions.at(id);
            else
                return m_buttons.at(id);
        },
        control);
    // A command that is not part of the program yet stays disabled whatever the file allows.
    const bool enabled = on && !IsUnbuiltCommand(control) && !MissingPrintCommand(control);
    if (auto *action = qobject_cast<QAction *>(object)) {
        if (visibility)
            action->setVisible(on);
        else
            action->setEnabled(enabled);
    } else if (auto *widget = qobject_cast<QWidget *>(object)) {
        if (visibility)
            widget->setVisible(on);
        else
            widget->setEnabled(enabled);
    }
}

void TMainForm::ApplyAvailability(const CommandAvailability &availability)
{
    for (const auto &[control, on] : availability.EnabledItems())
        ApplyCommandState(control, on, false);
    for (const auto &[control, on] : availability.VisibleItems())
        ApplyCommandState(control, on, true);
}

// --- Building the tree ----------------------------------------------------------------------

void TMainForm::BuildFileTree()
{
    m_dataStack->setCurrentWidget(m_helpScrollBox);
    WriteCommLog("Obnovuji seznam souboru");
    // The file name is a path of the file system (UTF-8), the title a UI text.
    QString caption = ToQ(MainTitle());
    if (m_openSet && !m_openSet->FileName.empty())
        caption += QStringLiteral(" - [") + QString::fromStdString(m_openSet->FileName) + QLatin1Char(']');
    setWindowTitle(caption);
    ShowModelInStatusBar();
    for (CommandControl control : kSetCommands)
        ApplyCommandState(control, true, false);
    ApplyCommandState(ActionId::PopisMenu, true, true);
    if (m_openSet)
        for (const auto &[id, visible] : FileTreeBuilder::ConversionMenus(m_openSet->ModelName))
            ApplyCommandState(id, visible, true);

    CurrentFile = nullptr;
    // A model conversion may have rebuilt the files the grid shows.
    ReleaseShownFile();
    {
        // Clearing the tree changes the selection; nothing of it is to be shown.
        const QSignalBlocker blocker(m_fileTree);
        m_fileTree->clear();
    }
    m_treeNodes.clear();
    m_fileItems.clear();
    m_group1Node = m_group2Node = m_pluNode = m_journalNode = nullptr;
    m_pressedOn = m_selectedAtPress = nullptr;
    WriteCommLog("Naplnuji strom");
    if (!m_openSet) {
        WriteCommLog("Seznam souboru obnoven");
        return;
    }

    const FileTreeLayout layout = FileTreeBuilder::Build(*m_openSet, m_treeUser, m_options.JournalOnly);
    ApplyCommandState(ActionId::FinOLMenu, layout.FinOLVisible, true);
    ApplyCommandState(ActionId::ZurnalOLMenu, layout.ZurnalOLVisible, true);
    ApplyCommandState(ActionId::PluOLMenu, layout.PluOLVisible, true);
    ApplyCommandState(ActionId::StolyOLMenu, layout.StolyOLVisible, true);

    auto makeItem = [this](const FileTreeNode &node, QTreeWidgetItem *parent) {
        auto *item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_fileTree);
        item->setText(0, ToQ(node.Caption));
        item->setData(0, kNodeRole, static_cast<int>(m_treeNodes.size()));
        FileTreeNode flat = node;
        flat.Children.clear();
        m_treeNodes.push_back(std::move(flat));
        return item;
    };
    for (const FileTreeNode &group : layout.Nodes) {
        QTreeWidgetItem *groupItem = makeItem(group, nullptr);
        if (group.Group == 1)
            m_group1Node = groupItem;
        else if (group.Group == 2)
            m_group2Node = groupItem;
        for (const FileTreeNode &child : group.Children) {
            QTreeWidgetItem *item = makeItem(child, groupItem);
            if (child.NodeKind != FileTreeNode::Kind::File)
                continue;
            m_fileItems[child.File->Number] = item;
            if (child.File->Number == RegisterFile::Plu)
                m_pluNode = item;
            else if (child.File->Number == RegisterFile::Journal)
                m_journalNode = item;
        }
    }
    WriteCommLog("Strom naplnen");
    if (m_openSet)
        m_pageHooks.FillDescriptions(*m_openSet);
    m_fileTree->update();
    WriteCommLog("Seznam souboru obnoven");
}

// --- Selecting a node -----------------------------------------------------------------------

void TMainForm::ShowPage(QWidget *panel)
{
    m_dataStack->setCurrentWidget(m_tablePage);
    m_namePanel->setVisible(true);
    if (panel == nullptr)
        return;
    m_pageHost->setCurrentWidget(panel);
    m_pageHost->setVisible(true);
}

void TMainForm::FileTreeChange(QTreeWidgetItem *node)
{
    if (m_closing || node == nullptr)
        return;
    const int index = node->data(0, kNodeRole).toInt();
    if (index < 0 || index >= static_cast<int>(m_treeNodes.size()))
        return;
    const FileTreeNode &what = m_treeNodes[static_cast<size_t>(index)];

    if (node->childCount() > 0) {
        UpdatePanelsForFile();
        m_dataStack->setCurrentWidget(m_helpScrollBox);
        return;
    }
    switch (what.NodeKind) {
    case FileTreeNode::Kind::Page: {
        CurrentFile = nullptr;
        UpdatePanelsForFile();
        m_nameLabel->setText(ToQ(what.Caption));
        m_tabulkaMenu->setEnabled(false);
        m_actions.at(ActionId::ExportMenu)->setEnabled(false);
        m_buttons.at(ButtonId::ExportButton)->setEnabled(false);
        const TablePageHooks::Page *page = m_pageHooks.PanelPage(what.Page);
        ShowPage(page != nullptr ? page->Panel : nullptr);
        if (page != nullptr && page->Fill)
            RunCommand(page->Fill);
        break;
    }
    case FileTreeNode::Kind::File:
    case FileTreeNode::Kind::Reset: {
        CurrentFile = what.File;
        ShowFile();
        UpdatePanelsForFile();
        const bool reset = CurrentFile->ResetFlag;
        m_tabulkaMenu->setEnabled(!reset);
        ApplyCommandState(ActionId::ExportMenu, !reset && !m_options.JournalOnly, false);
        ApplyCommandState(ButtonId::ExportButton, !reset && !m_options.JournalOnly, false);
        const TablePageHooks::Page *page = nullptr;
        if (reset)
            page = m_pageHooks.ResetPage(CurrentFile->Number == 0 ? 0 : 1);
        else if (TablePageHooks::IsPageFile(CurrentFile->Number))
            page = m_pageHooks.FilePage(CurrentFile->Number);
        if (reset || TablePageHooks::IsPageFile(CurrentFile->Number)) {
            ShowPage(page != nullptr ? page->Panel : nullptr);
        } else {
            ShowPage(nullptr);
            m_dataToolPanel->setVisible(true);
            m_dataSplitter->setVisible(true);
            m_dataGrid->setVisible(true);
            m_dataPopisMemo->setVisible(!CurrentFile->Descriptions.empty());
            SizeDataSplitter();
        }
        break;
    }
    case FileTreeNode::Kind::Online: {
        QTimer *timer = m_timers.at(TimerId::OnlineTimer);
        timer->setProperty("Tag", what.OnlineWindow);
        timer->start();
        break;
    }
    case FileTreeNode::Kind::Group:
        UpdatePanelsForFile();
        break;
    }
}

void TMainForm::OnlineTimerTimer()
{
    QTimer *timer = m_timers.at(TimerId::OnlineTimer);
    timer->stop();
    const int window = timer->property("Tag").toInt();
    timer->setProperty("Tag", 0);
    if (window >= 1 && window <= 4)
        RunCommand([this, window] {
            if (m_startHooks.OpenOnlineWindow)
                m_startHooks.OpenOnlineWindow(window);
            else
                OpenOnlineWindow(window);
        });
}

void TMainForm::FileTreeMouseUp(Qt::MouseButton button, const QPoint &position)
{
    if (m_dataGrid->isVisible())
        m_dataGrid->setFocus();
    else if (m_pageHost->isVisible() && m_pageHost->currentWidget() != nullptr)
        m_pageHost->currentWidget()->setFocus();

    QTreeWidgetItem *selected = m_fileTree->currentItem();
    if (selected == nullptr)
        return;
    const int index = selected->data(0, kNodeRole).toInt();
    if (index < 0 || index >= static_cast<int>(m_treeNodes.size()))
        return;
    const FileTreeNode &what = m_treeNodes[static_cast<size_t>(index)];
    if (button == Qt::LeftButton) {
        // A second click on the selected online item opens its window again.
        if (what.NodeKind == FileTreeNode::Kind::Online && selected == m_selectedAtPress &&
            m_fileTree->itemAt(position) == selected)
            FileTreeChange(selected);
    } else if (button == Qt::RightButton && selected->parent() == nullptr) {
        QMenu *menu = what.Group == 1   ? m_progrPopupMenu
                      : what.Group == 2 ? m_repPopupMenu
                      : what.Group == 3 ? m_systemPopupMenu
                                        : nullptr;
        if (menu == nullptr)
            return;
        const QPoint global = m_fileTree->viewport()->mapToGlobal(position);
        if (m_menuPopup)
            m_menuPopup(menu, global);
        else
            menu->popup(global);
    }
    m_pressedOn = nullptr;
    m_selectedAtPress = nullptr;
}

// --- Showing a file -------------------------------------------------------------------------

void TMainForm::ShowFile()
{
    bool shown = false;
    if (CurrentFile != nullptr) {
        WriteCommLog("Vykresluji tabulku " + CurrentFile->Name);
        m_pageHooks.UpdateBarcodeReader();
        shown = true;
        if (CurrentFile->ResetFlag) {
            m_nameLabel->setText(
                ToQ(m_openSet ? m_openSet->ResetTitles[CurrentFile->Number == 0 ? 0 : 1] : CurrentFile->Name));
        } else if (TablePageHooks::IsPageFile(CurrentFile->Number)) {
            m_nameLabel->setText(ToQ(CurrentFile->Name));
            if (const TablePageHooks::Page *page = m_pageHooks.FilePage(CurrentFile->Number);
                page && page->Fill)
                RunCommand(page->Fill);
            ApplyAvailability(CommandAvailability::ForPage(
                CommandAvailability::InputFor(*CurrentFile, true, ClipboardEmpty, m_options.JournalOnly)));
        } else {
            ShowTable();
        }
    }
    WriteCommLog("Tabulka " + (CurrentFile ? CurrentFile->Name : std::string()) + " vykreslena");
    if (!shown)
        m_dataStack->setCurrentWidget(m_helpScrollBox);
}

void TMainForm::ShowTable()
{
    TSoubor &file = *CurrentFile;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_gridFilling = true;
    const int records = file.RowCount();
    BeginProgress(LoadLangString(71), records);
    m_nameLabel->setText(ToQ(TableFill::Caption(file, m_openSet ? m_openSet->ModelName : std::string())));
    // The bar repaints at once on each step: it moves only every tenth of a second.
    QElapsedTimer sinceStep;
    sinceStep.start();
    auto progress = [this, &sinceStep](int position, int) {
        if (sinceStep.elapsed() >= kProgressIntervalMs) {
            m_progressBar->setValue(position);
            sinceStep.restart();
        }
    };

    const bool report = TablePageHooks::IsReportFile(file.Number) && m_openSet != nullptr;
    if (report) {
        SetGridModel(true);
        file.Shown = true;
        m_pageHooks.FillReport(file, *m_openSet, *m_reportModel);
        m_dataGrid->verticalHeader()->setVisible(false);
        for (int c = 0; c < m_reportModel->columnCount(); ++c)
            m_dataGrid->setItemDelegateForColumn(c, c == 0 ? m_reportTextDelegate : m_reportNumberDelegate);
    } else {
        SetGridModel(false);
        TableFill::PrepareRows(file, progress);
        m_fileModel->Reset(&file, m_openSet.get());
        const GridCoordinates &grid = m_fileModel->Grid();
        m_dataGrid->verticalHeader()->setVisible(grid.LeadingColumns() > 0);
        for (int c = grid.LeadingColumns(); c < m_fileModel->GridColumnCount(); ++c) {
            const TSloupec *column = m_fileModel->ColumnAt(c);
            RegisterCellDelegate *delegate = column == nullptr                    ? m_linkDelegate
                                             : column->Type == TSloupec::TypeText ? m_textDelegate
                                                                                  : m_numberDelegate;
            m_dataGrid->setItemDelegateForColumn(grid.ModelColumn(c), delegate);
        }
        const int rowCount = std::max(records, 1) + grid.TitleRows();
        if (const auto cell = TableFill::RestoreCursor(file.GridRow, file.GridColumn, rowCount,
                                                       m_fileModel->GridColumnCount(), grid.TitleRows(),
                                                       m_fileModel->FixedColumns())) {
            const QModelIndex index = grid.ToIndex(*m_fileModel, cell->Row, cell->Column);
            if (index.isValid())
                m_dataGrid->setCurrentIndex(index);
        }
    }
    const int columns = report ? m_reportModel->columnCount() : m_fileModel->GridColumnCount();
    for (int c = 0; c < columns; ++c)
        AutoSizeGridColumns(c);

    m_dataPopisMemo->clear();
    std::string description;
    for (const std::string &line : file.Descriptions)
        description += line + "\n";
    m_dataPopisMemo->setPlainText(ToQ(description));
    SizeDataSplitter();
    EndProgress();
    QGuiApplication::restoreOverrideCursor();
    m_gridFilling = false;
    ApplyAvailability(CommandAvailability::ForTable(
        CommandAvailability::InputFor(file, !report, ClipboardEmpty, m_options.JournalOnly)));
}

void TMainForm::ReleaseShownFile()
{
    m_fileModel->Reset(nullptr, nullptr);
    m_reportModel->SetRows(0, {});
}

void TMainForm::SizeDataSplitter()
{
    // The description beside the grid is as wide as its first line + 30, at most two thirds of
    // the data panel. Sized once both are shown: a splitter gives hidden widgets no room.
    const int total = m_dataPanel->width();
    int width = 0;
    if (CurrentFile != nullptr && !CurrentFile->Descriptions.empty())
        width = std::min(
            m_dataPopisMemo->fontMetrics().horizontalAdvance(ToQ(CurrentFile->Descriptions.front())) + 30,
            total * 2 / 3);
    m_dataSplitter->setSizes({std::max(0, total - width), width});
}

void TMainForm::AutoSizeGridColumns(int column)
{
    const ColumnSizer sizer(m_dataGrid->font());
    std::string scratch;
    if (m_gridShowsReport) {
        int width = sizer.Width(m_reportModel->rowCount(), [&](int row) -> std::string_view {
            scratch = m_reportModel->Text(row, column);
            return scratch;
        });
        // Column 0 is painted in the register's fixed pitch, which is wider than the font's own
        // widths of narrow characters such as ":" of the hourly report.
        if (column == 0) {
            int pitches = 0;
            for (int row = 0; row < m_reportModel->rowCount(); ++row) {
                std::string text = m_reportModel->Text(row, 0);
                if (text.rfind("~L", 0) == 0)
                    text.erase(0, 2);
                pitches = std::max(pitches, CaretTextPitches(text));
            }
            const int pitch = QFontMetrics(m_dataGrid->font()).horizontalAdvance(QLatin1Char('A'));
            width = std::max(width, pitches * pitch + 2 + 8);
        }
        m_dataGrid->setColumnWidth(column, width);
        return;
    }
    const GridCoordinates &grid = m_fileModel->Grid();
    const TSoubor *file = m_fileModel->File();
    // The title row and every row of the file; the cells are looked at where they lie, only
    // the keyed names are made.
    const bool keyed = column == 0 && file != nullptr &&
                       (file->Number == RegisterFile::PercentKeys || file->Number == RegisterFile::PassCodes);
    const int width =
        sizer.Width(m_fileModel->RecordRows() + grid.TitleRows(), [&](int row) -> std::string_view {
            if (row < grid.TitleRows() || keyed || file == nullptr) {
                scratch = m_fileModel->GridText(row, column);
                return scratch;
            }
            const std::vector<std::string> &cells = file->Row(grid.ModelRow(row)).Cells();
            return column < static_cast<int>(cells.size())
                       ? std::string_view(cells[static_cast<size_t>(column)])
                       : std::string_view();
        });
    if (column < grid.LeadingColumns())
        m_dataGrid->verticalHeader()->setFixedWidth(width);
    else
        m_dataGrid->setColumnWidth(grid.ModelColumn(column), width);
}

void TMainForm::DataGridSelectCell(int column, int row)
{
    if (m_gridFilling || CurrentFile == nullptr)
        return;
    CurrentFile->GridRow = row;
    CurrentFile->GridColumn = column;
}
