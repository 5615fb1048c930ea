// The file tree of the main window, and the wiring of the data area: the shown file's view, the
// pages and the print commands.

#include "mainwindow/TMainForm.h"
#include "mainwindow/exchange/TableExchange.h"

#include "mainwindow/MainCommandHost.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/commands/KeyboardPageCommands.h"
#include "mainwindow/commands/PrintCommands.h"
#include "mainwindow/flash/FlashPages.h"
#include "mainwindow/sysflags/SysFlagPages.h"
#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportFiller.h"
#include "mainwindow/table/ReportTableModel.h"
#include "mainwindow/table/ShownFileView.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/RegisterTextFont.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <type_traits>
#include <variant>

namespace {

using platform::ToQ;

// Item data of a tree node: the index of its FileTreeNode in the window's node list.
constexpr int kNodeRole = Qt::UserRole + 1;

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
    m_commandHost = std::make_unique<MainCommandHost>(*this);
    DataAreaControls controls;
    controls.Stack = m_dataStack;
    controls.StartPage = m_helpScrollBox;
    controls.TablePage = m_tablePage;
    controls.NamePanel = m_namePanel;
    controls.NameLabel = m_nameLabel;
    controls.DataPanel = m_dataPanel;
    controls.ToolPanel = m_dataToolPanel;
    controls.Splitter = m_dataSplitter;
    controls.Grid = m_dataGrid;
    controls.Description = m_dataPopisMemo;
    controls.PageHost = m_pageHost;
    controls.FileModel = m_fileModel;
    controls.ReportModel = m_reportModel;
    controls.TextDelegate = m_textDelegate;
    controls.NumberDelegate = m_numberDelegate;
    controls.LinkDelegate = m_linkDelegate;
    controls.ReportTextDelegate = m_reportTextDelegate;
    controls.ReportNumberDelegate = m_reportNumberDelegate;
    m_shownFile = std::make_unique<ShownFileView>(controls, m_pageHooks, *m_commandHost);
    m_print = std::make_unique<PrintCommands>(*m_commandHost);
    m_defaults = std::make_unique<DefaultsCommands>(*m_commandHost);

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

QTreeWidgetItem *TMainForm::FileNode(int fileNumber) const
{
    const auto it = m_fileItems.find(fileNumber);
    return it == m_fileItems.end() ? nullptr : it->second;
}

void TMainForm::AddFilePage(int fileNumber, TablePageHooks::Page page)
{
    m_shownFile->AddFilePage(fileNumber, std::move(page));
}

void TMainForm::AddPanelPage(TreePage id, TablePageHooks::Page page)
{
    m_shownFile->AddPanelPage(id, std::move(page));
}

void TMainForm::AddResetPage(int which, TablePageHooks::Page page)
{
    m_shownFile->AddResetPage(which, std::move(page));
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
    m_shownFile->ReleaseShownFile();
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
        m_menus->TabulkaMenu()->setEnabled(false);
        m_actions.at(ActionId::ExportMenu)->setEnabled(false);
        m_buttons.at(ButtonId::ExportButton)->setEnabled(false);
        const TablePageHooks::Page *page = m_pageHooks.PanelPage(what.Page);
        m_shownFile->ShowPage(page != nullptr ? page->Panel : nullptr);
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
        m_menus->TabulkaMenu()->setEnabled(!reset);
        ApplyCommandState(ActionId::ExportMenu, !reset && !m_options.JournalOnly, false);
        ApplyCommandState(ButtonId::ExportButton, !reset && !m_options.JournalOnly, false);
        const TablePageHooks::Page *page = nullptr;
        if (reset)
            page = m_pageHooks.ResetPage(CurrentFile->Number == 0 ? 0 : 1);
        else if (TablePageHooks::IsPageFile(CurrentFile->Number))
            page = m_pageHooks.FilePage(CurrentFile->Number);
        if (reset || TablePageHooks::IsPageFile(CurrentFile->Number)) {
            m_shownFile->ShowPage(page != nullptr ? page->Panel : nullptr);
        } else {
            m_shownFile->ShowPage(nullptr);
            m_dataToolPanel->setVisible(true);
            m_dataSplitter->setVisible(true);
            m_dataGrid->setVisible(true);
            m_dataPopisMemo->setVisible(!CurrentFile->Descriptions.empty());
            m_shownFile->SizeDataSplitter();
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

// --- The shown file and its pages ---------------------------------------------------------

void TMainForm::ShowFile()
{
    m_shownFile->ShowFile();
}

void TMainForm::AutoSizeGridColumns(int column)
{
    m_shownFile->AutoSizeGridColumns(column);
}

bool TMainForm::GridFilling() const
{
    return m_shownFile->GridFilling();
}

void TMainForm::CreateSysFlagPages()
{
    SysFlagPages::Sources sources;
    sources.Set = [this] { return m_openSet.get(); };
    sources.ShowRawGrid = [this] { return m_nastaveni.Registry; };
    sources.LanguageBase = Language::Current().Base();
    SysFlagPages::Commands commands;
    commands.Run = [this](const std::function<void()> &command) { RunCommand(command); };
    commands.Read = [this] { NacistButtonClick(); };
    commands.Send = [this] { OdeslatButtonClick(); };
    commands.ImportCSV = [this] { m_tableExchange->ImportCSVButtonClick(); };
    commands.ExportCSV = [this] { m_tableExchange->ExportCSVButtonClick(); };
    commands.F21Init = [this] { F21InitButtonClick(); };
    commands.F14AktCas = [this] { m_defaults->F14AktCasButtonClick(); };
    commands.Defaults = [this](int fileNumber) { m_defaults->PageVychoziButtonClick(fileNumber); };
    m_sysFlags = std::make_unique<SysFlagPages>(*m_shownFile, std::move(sources), std::move(commands));
}

void TMainForm::CreateFlashPages()
{
    m_flash = std::make_unique<FlashPages>(*m_shownFile, *m_commandHost);
}

void TMainForm::CreateKeyboardPage()
{
    KeyboardPage::Commands commands;
    commands.Read = [this] { NacistButtonClick(); };
    commands.Send = [this] { OdeslatButtonClick(); };
    commands.DefaultKeyboard = [this] { m_defaults->KlavVychoziButtonClick(); };
    commands.ImportCSV = [this] { m_tableExchange->ImportCSVButtonClick(); };
    commands.ExportCSV = [this] { m_tableExchange->ExportCSVButtonClick(); };
    m_keyboardCommands = std::make_unique<KeyboardPageCommands>(*m_shownFile, *m_commandHost, std::move(commands));
}

// --- Printing -------------------------------------------------------------------------------

void TMainForm::CreatePrintCommands()
{
    QHBoxLayout *row = DataToolRow();
    QToolButton *button = AddToolButton(ButtonId::TiskButton, m_dataToolStrip);
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this] { RunCommand([this] { m_print->TiskMenuClick(); }); });

    QAction *tisk = m_actions.at(ActionId::TiskMenu);
    tisk->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(tisk, &QAction::triggered, this, [this] { RunCommand([this] { m_print->TiskMenuClick(); }); });
    // Until a table with rows is shown.
    tisk->setEnabled(false);
    button->setEnabled(false);

    m_tiskPluMenu = new QMenu(this);
    m_tiskPluMenu->setObjectName(QStringLiteral("TiskPLUMenu"));
    connect(AddAction(m_tiskPluMenu, ActionId::TiskPLU1Menu), &QAction::triggered, this,
            [this] { m_print->TiskPLU1MenuClick(); });
    connect(AddAction(m_tiskPluMenu, ActionId::TiskPLU2Menu), &QAction::triggered, this,
            [this] { m_print->TiskPLU2MenuClick(); });
}

void TMainForm::SetPrintCommands(std::function<void()> printTable, std::function<void()> printLabels)
{
    m_print->SetCommands(std::move(printTable), std::move(printLabels));
    m_actions.at(ActionId::TiskPLU1Menu)->setEnabled(m_print->HasTablePrint());
    m_actions.at(ActionId::TiskPLU2Menu)->setEnabled(m_print->HasLabelPrint());
    if (CurrentFile == nullptr)
        return;
    // The shown table decides as it did before the commands came.
    const bool rows = CurrentFile->RowCount() >= 1;
    ApplyCommandState(ActionId::TiskMenu, rows, false);
    ApplyCommandState(ButtonId::TiskButton, rows, false);
}

bool TMainForm::MissingPrintCommand(CommandControl control) const
{
    return (control == CommandControl{ActionId::TiskMenu} || control == CommandControl{ButtonId::TiskButton}) &&
           !m_print->HasTablePrint();
}

void TMainForm::SetClosureArchiveCommand(std::function<void()> command)
{
    m_closureArchive = std::move(command);
    m_actions.at(ActionId::UzaverkyMenu)->setEnabled(static_cast<bool>(m_closureArchive));
}

void TMainForm::SetCardReaderCommand(std::function<void()> command)
{
    m_cardReader = std::move(command);
    m_actions.at(ActionId::MMCReaderMenu)->setEnabled(static_cast<bool>(m_cardReader));
    m_buttons.at(ButtonId::MMCReaderButton)->setEnabled(static_cast<bool>(m_cardReader));
}

void TMainForm::SetJournalImportCommand(std::function<void()> command)
{
    m_journalImport = std::move(command);
    m_buttons.at(ButtonId::Zurnal5Button)->setEnabled(static_cast<bool>(m_journalImport));
}
