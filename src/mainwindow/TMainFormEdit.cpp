// The table editor's wiring: its commands (src/mainwindow/table/Grid*Commands) connected to the
// menus, the tool buttons and the grid's events, and the host through which they reach this
// window.

#include "mainwindow/TMainForm.h"

#include "mainwindow/table/GridCommands.h"
#include "mainwindow/table/IGridHost.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/CellHintPanels.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/table/RegisterCellEditor.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ShownFileView.h"
#include "model/editing/CellEditRules.h"
#include "model/editing/ClerkOptions.h"
#include "model/editing/ExtDataItems.h"
#include "model/editing/RecordSort.h"
#include "model/editing/RowCommands.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TPoklRegistry.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "widgets/WindowTexts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <optional>

// The table editor's host: the shown file, the grid and the commands' menu items and buttons
// of this window.
class MainGridHost : public IGridHost {
public:
    explicit MainGridHost(TMainForm &form) : m_form(form) {}

    IOpenFileSet &Files() override { return m_form; }
    IClosureBracket &Closures() override { return m_form; }
    IProgressDisplay &Progress() override { return m_form; }
    IUserMessages &Messages() override { return m_form.UserMessages(); }
    RegisterFileModel &Model() override { return *m_form.m_fileModel; }
    bool ShowsReport() const override { return m_form.m_shownFile->ShowsReport(); }
    GridCoordinates::Cell CurrentCell() const override
    {
        return m_form.m_fileModel->Grid().FromIndex(m_form.m_dataGrid->currentIndex());
    }
    GridRect Selection() const override
    {
        const GridCoordinates &grid = m_form.m_fileModel->Grid();
        const QItemSelection selection = m_form.m_dataGrid->selectionModel()->selection();
        if (selection.isEmpty()) {
            const GridCoordinates::Cell cell = CurrentCell();
            return {cell.Column, cell.Row, cell.Column, cell.Row};
        }
        GridRect rect{INT32_MAX, INT32_MAX, -1, -1};
        for (const QItemSelectionRange &range : selection) {
            rect.Left = std::min(rect.Left, grid.GridColumn(range.left()));
            rect.Right = std::max(rect.Right, grid.GridColumn(range.right()));
            rect.Top = std::min(rect.Top, grid.GridRow(range.top()));
            rect.Bottom = std::max(rect.Bottom, grid.GridRow(range.bottom()));
        }
        return rect;
    }
    void SelectCell(int gridRow, int gridColumn) override { m_form.SelectGridCell(gridRow, gridColumn); }
    void AutoSizeColumn(int gridColumn) override { m_form.AutoSizeGridColumns(gridColumn); }
    bool CloseCellEditor() override { return m_form.CloseCellEditor(); }

    bool Enabled(Command command) const override { return m_form.m_actions.at(MenuItem(command))->isEnabled(); }
    void Enable(Command command, bool on) override
    {
        // Find next has no button, and its menu item is not one the shown file decides.
        if (command == Command::FindNext) {
            m_form.m_actions.at(ActionId::HledatDalsiMenu)->setEnabled(on);
            return;
        }
        m_form.ApplyCommandState(MenuItem(command), on, false);
        m_form.ApplyCommandState(Button(command), on, false);
    }
    void ClipboardChanged(bool empty) override { m_form.ClipboardEmpty = empty; }

    void ShowStatus(const std::string &text) override { m_form.statusBar()->showMessage(platform::ToQ(text), 5000); }
    void PopupMenu(QMenu &menu, const QPoint &global) override
    {
        if (m_form.m_menuPopup)
            m_form.m_menuPopup(&menu, global);
        else
            menu.popup(global);
    }
    QPoint SortChoicePoint() const override
    {
        QToolButton *button = m_form.m_buttons.at(ButtonId::SetriditButton);
        return button->mapToGlobal(QPoint(0, button->height()));
    }
    QWidget *DialogParent() override { return &m_form; }
    void RunCommand(const std::function<void()> &command) override { m_form.RunCommand(command); }

private:
    static ActionId MenuItem(Command command)
    {
        switch (command) {
        case Command::Insert: return ActionId::VlozitMenu;
        case Command::Copy: return ActionId::CopyMenu;
        case Command::Paste: return ActionId::PasteMenu;
        case Command::Clear: return ActionId::VymazatMenu;
        case Command::FindNext: return ActionId::HledatDalsiMenu;
        case Command::Bold: break;
        }
        return ActionId::TucneMenu;
    }
    static ButtonId Button(Command command)
    {
        switch (command) {
        case Command::Insert: return ButtonId::VlozitButton;
        case Command::Copy: return ButtonId::CopyButton;
        case Command::Paste: return ButtonId::PasteButton;
        case Command::Clear: return ButtonId::VymazatButton;
        case Command::FindNext:
        case Command::Bold: break;
        }
        return ButtonId::TucneButton;
    }

    TMainForm &m_form;
};

void TMainForm::CreateGridEditing()
{
    CreateGridToolButtons();
    m_gridHost = std::make_unique<MainGridHost>(*this);
    m_gridCommands = std::make_unique<GridCommands>(*m_gridHost, *m_dataGrid, *m_dataPanel, *m_dataToolPanel);
    widgets::ApplyWindowTexts(*m_dataToolPanel, GridToolTexts());
    GridCommands &grid = *m_gridCommands;
    for (RegisterCellDelegate *delegate : {m_textDelegate, m_numberDelegate, m_linkDelegate})
        grid.Edit.ConnectCellEditing(*delegate);
    m_pageHooks.AddDescriptionFiller([this](TSoubory &set) { m_gridCommands->Edit.HintPanels().ApplyDescriptions(set); });
    m_dataGrid->installEventFilter(this);
    m_dataGrid->viewport()->installEventFilter(this);
    m_fileTree->installEventFilter(this);
    const std::pair<ActionId, std::function<void()>> commands[] = {
        {ActionId::CopyMenu, [g = &grid] { g->Clipboard.CopyMenuClick(); }},
        {ActionId::CutMenu, [g = &grid] { g->Clipboard.CutMenuClick(); }},
        {ActionId::PasteMenu, [g = &grid] { g->Clipboard.PasteMenuClick(); }},
        {ActionId::VymazatMenu, [g = &grid] { g->Clipboard.VymazatMenuClick(); }},
        {ActionId::VlozitMenu, [g = &grid] { g->Rows.VlozitButtonClick(); }},
        {ActionId::OdebratMenu, [g = &grid] { g->Rows.OdebratButtonClick(); }},
        {ActionId::NahoruMenu, [g = &grid] { g->Rows.NahoruButtonClick(); }},
        {ActionId::DoluMenu, [g = &grid] { g->Rows.DoluButtonClick(); }},
        {ActionId::HledatMenu, [g = &grid] { g->Find.HledatMenuClick(); }},
        {ActionId::HledatDalsiMenu, [g = &grid] { g->Find.HledatDalsiMenuClick(); }},
        {ActionId::SetriditMenu, [g = &grid] { g->Sort.SetriditMenuClick(); }},
        {ActionId::TucneMenu, [g = &grid] { g->Edit.TucneMenuClick(); }},
        {ActionId::GenPLUMenu, [g = &grid] { g->Rows.GenPLUMenuClick(); }},
    };
    for (const auto &[id, command] : commands)
        connect(m_actions.at(id), &QAction::triggered, this, [this, c = command] { RunCommand(c); });
    connect(m_buttons.at(ButtonId::SetriditButton), &QToolButton::clicked, this,
            [this, &grid] { RunCommand([g = &grid] { g->Sort.SetriditButtonClick(); }); });
    // Ctrl+Insert copies and Shift+Insert pastes cells wherever the focus is in the window, while
    // the commands are enabled; a text field takes the keys for its own text first.
    m_actions.at(ActionId::CopyMenu)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    m_actions.at(ActionId::PasteMenu)->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
}

// The table's own tool buttons: each runs the command of its menu item and is enabled with it.
// The sort button of the PLU table asks first which column to sort by.
const widgets::WindowTexts &TMainForm::GridToolTexts()
{
    static const widgets::WindowTexts texts = {
        0,
        {
            {"NacistButton", 7, 8},
            {"OdeslatButton", 9, 10},
            {"VlozitButton", 62, 62},
            {"OdebratButton", 37, 37},
            {"NahoruButton", 31, 31},
            {"DoluButton", 4, 4},
            {"CutButton", 3, 3},
            {"CopyButton", 2, 2},
            {"PasteButton", 45, 45},
            {"VymazatButton", 63, 63},
            {"HledatButton", 16, 14},
            {"SetriditButton", 53, 53},
            {"TucneButton", 58, 58},
            {"VychoziButton", 622, 0},
            {"CenterButton", 889, 0},
            {"OdeslatPLUButton", 0, 646},
        },
    };
    return texts;
}

QHBoxLayout *TMainForm::DataToolRow()
{
    if (m_dataToolStrip == nullptr) {
        // Like the main tool bar, the panel clips what does not fit instead of widening the
        // window: the buttons sit on a strip always as wide as they need, so a narrow window
        // never squeezes them over each other.
        m_dataToolPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_dataToolStrip = new QWidget(m_dataToolPanel);
        m_dataToolStrip->setObjectName(QStringLiteral("DataToolStrip"));
        auto *row = new QHBoxLayout(m_dataToolStrip);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(0);
        row->setSizeConstraint(QLayout::SetFixedSize);
    }
    return static_cast<QHBoxLayout *>(m_dataToolStrip->layout());
}

void TMainForm::CreateGridToolButtons()
{
    QHBoxLayout *row = DataToolRow();
    // The buttons without a menu item run their own command.
    const std::pair<ButtonId, std::optional<ActionId>> tools[] = {
        {ButtonId::NacistButton, ActionId::NacistMenu},   {ButtonId::OdeslatButton, ActionId::OdeslatMenu},
        {ButtonId::VlozitButton, ActionId::VlozitMenu},   {ButtonId::OdebratButton, ActionId::OdebratMenu},
        {ButtonId::NahoruButton, ActionId::NahoruMenu},   {ButtonId::DoluButton, ActionId::DoluMenu},
        {ButtonId::CutButton, ActionId::CutMenu},         {ButtonId::CopyButton, ActionId::CopyMenu},
        {ButtonId::PasteButton, ActionId::PasteMenu},     {ButtonId::VymazatButton, ActionId::VymazatMenu},
        {ButtonId::HledatButton, ActionId::HledatMenu},   {ButtonId::SetriditButton, std::nullopt},
        {ButtonId::TucneButton, ActionId::TucneMenu},     {ButtonId::VychoziButton, std::nullopt},
        {ButtonId::CenterButton, std::nullopt},           {ButtonId::OdeslatPLUButton, std::nullopt},
    };
    int at = 0;
    for (const auto &[id, menu] : tools) {
        QToolButton *button = AddToolButton(id, m_dataToolStrip);
        button->setEnabled(false);
        row->insertWidget(at++, button);
        if (menu)
            connect(button, &QToolButton::clicked, m_actions.at(*menu), &QAction::trigger);
    }
    // The defaults button is shown only with files 11, 12 and 20, and then always usable.
    m_buttons.at(ButtonId::VychoziButton)->setEnabled(true);
    connect(m_buttons.at(ButtonId::VychoziButton), &QToolButton::clicked, this,
            [this] { RunCommand([this] { m_defaults->VychoziButtonClick(); }); });
    // The PLU send button is a picture with its hint; like the centring button it is shown only
    // where it can be used.
    m_buttons.at(ButtonId::OdeslatPLUButton)->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_buttons.at(ButtonId::OdeslatPLUButton)->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_buttons.at(ButtonId::OdeslatPLUButton)->setEnabled(true);
    m_buttons.at(ButtonId::OdeslatPLUButton)->setVisible(false);
    connect(m_buttons.at(ButtonId::OdeslatPLUButton), &QToolButton::clicked, this,
            [this] { RunCommand([this] { OdeslatPLUButtonClick(); }); });
    // Shown only with a text table, and then always usable.
    m_buttons.at(ButtonId::CenterButton)->setEnabled(true);
    m_buttons.at(ButtonId::CenterButton)->setVisible(false);
    connect(m_buttons.at(ButtonId::CenterButton), &QToolButton::clicked, this,
            [this] { RunCommand([this] { m_defaults->CenterButtonClick(); }); });
}

bool TMainForm::GridEditEvent(QObject *watched, QEvent *event)
{
    if (m_gridCommands == nullptr)
        return false; // the grid is not made yet
    // FileTreeKeyPress: Enter takes the focus into the shown table.
    if (watched == m_fileTree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_dataGrid->isVisible()) {
            m_dataGrid->setFocus();
            return true;
        }
        return false;
    }
    return m_gridCommands->Edit.GridEvent(watched, event);
}

bool TMainForm::CloseCellEditor()
{
    return m_gridCommands == nullptr || m_gridCommands->Edit.CloseCellEditor();
}

void TMainForm::SelectGridCell(int gridRow, int gridColumn)
{
    const QModelIndex index = m_fileModel->Grid().ToIndex(*m_fileModel, gridRow, gridColumn);
    if (index.isValid())
        m_dataGrid->setCurrentIndex(index);
}

void TMainForm::SetriditMenuClick()
{
    m_gridCommands->Sort.SetriditMenuClick();
}

void TMainForm::SortFileByKey(TSoubor &file)
{
    m_gridCommands->Sort.SortFileByKey(file);
}
