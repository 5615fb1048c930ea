#include "mainwindow/table/GridEditorPanel.h"

#include "mainwindow/CellHintPanels.h"
#include "mainwindow/IShellControls.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/table/TablePageHooks.h"
#include "widgets/FlowLayout.h"
#include "widgets/StandardIcon.h"
#include "widgets/WindowTexts.h"

#include <QAction>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <optional>

GridEditorPanel::GridEditorPanel(IShellControls &controls, IGridHost &host, DataArea &area,
                                 TablePageHooks &pages, ButtonCommands buttons)
    // The buttons come before the commands, as the sort choice goes on the same panel.
    : m_controls(controls),
      m_commands((CreateToolButtons(area, std::move(buttons)), host), *area.DataGrid(), area,
                 area.ToolPanel())
{
    for (RegisterCellDelegate *delegate : area.EditingDelegates())
        m_commands.Edit.ConnectCellEditing(*delegate);
    pages.AddDescriptionFiller(
        [this](TSoubory &set) { m_commands.Edit.HintPanels().ApplyDescriptions(set); });
    // A panel explains the cell it was opened on: other rows or another cell end it.
    const auto hideHints = [this] { m_commands.Edit.HintPanels().HideAll(); };
    connect(&area, &DataArea::RowsChanged, this, hideHints);
    connect(&area, &DataArea::CursorMoved, this, hideHints);
    // The clipboard's state is read from the clipboard itself.
    area.SetClipboardState([this] { return m_commands.Clipboard.Cells().IsEmpty(); });
    area.DataGrid()->installEventFilter(this);
    area.DataGrid()->viewport()->installEventFilter(this);
    ConnectCommands();
}

// The table's own tool buttons: each runs the command of its menu item and is enabled with it.
void GridEditorPanel::CreateToolButtons(DataArea &area, ButtonCommands buttons)
{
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
        QToolButton &button = m_controls.AddToolButton(id, area.ToolStrip());
        button.setEnabled(false);
        area.ToolRow().insertWidget(at++, &button);
        if (menu)
            connect(&button, &QToolButton::clicked, &m_controls.Action(*menu), &QAction::trigger);
    }
    const auto runOnClick = [this](ButtonId id, std::function<void()> command) {
        connect(&m_controls.Button(id), &QToolButton::clicked, this,
                [this, command = std::move(command)] { m_controls.RunCommand(command); });
    };
    // The defaults button is shown only with files 11, 12 and 20, and then always usable.
    m_controls.Button(ButtonId::VychoziButton).setEnabled(true);
    runOnClick(ButtonId::VychoziButton, std::move(buttons.Defaults));
    // The PLU send button is a picture with its hint; like the centring button it is shown only
    // where it can be used.
    QToolButton &sendPlu = m_controls.Button(ButtonId::OdeslatPLUButton);
    sendPlu.setToolButtonStyle(Qt::ToolButtonIconOnly);
    sendPlu.setIcon(widgets::StandardIcon(sendPlu, QStyle::SP_ArrowRight));
    sendPlu.setEnabled(true);
    sendPlu.setVisible(false);
    runOnClick(ButtonId::OdeslatPLUButton, std::move(buttons.SendPlu));
    // Shown only with a text table, and then always usable.
    m_controls.Button(ButtonId::CenterButton).setEnabled(true);
    m_controls.Button(ButtonId::CenterButton).setVisible(false);
    runOnClick(ButtonId::CenterButton, std::move(buttons.Center));
}

void GridEditorPanel::ConnectCommands()
{
    GridCommands &grid = m_commands;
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
        connect(&m_controls.Action(id), &QAction::triggered, this, [this, c = command] { m_controls.RunCommand(c); });
    connect(&m_controls.Button(ButtonId::SetriditButton), &QToolButton::clicked, this,
            [this] { m_controls.RunCommand([g = &m_commands] { g->Sort.SetriditButtonClick(); }); });
    // Ctrl+Insert copies and Shift+Insert pastes cells wherever the focus is in the window, while
    // the commands are enabled; a text field takes the keys for its own text first.
    m_controls.Action(ActionId::CopyMenu).setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    m_controls.Action(ActionId::PasteMenu).setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
}

bool GridEditorPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Keys in the grid editor run commands: nothing may leave here.
    bool handled = false;
    m_controls.RunCommand([&] { handled = m_commands.Edit.GridEvent(watched, event); });
    return handled;
}

// Captions and hints of the table's tool buttons.
const widgets::WindowTexts &GridEditorPanel::ToolTexts()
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
