#include "mainwindow/table/GridEditorPanel.h"

#include "mainwindow/CellHintPanels.h"
#include "mainwindow/IShellControls.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/table/TablePageHooks.h"
#include "widgets/FlowLayout.h"

#include <QAction>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <optional>

GridEditorPanel::GridEditorPanel(IShellControls &controls, IGridHost &host, const Parts &parts,
                                 ButtonCommands buttons)
    // The buttons come before the commands, as the sort choice goes on the same panel.
    : m_controls(controls), m_commands((CreateToolButtons(parts, std::move(buttons)), host), parts.Grid,
                                       parts.DataPanel, parts.ToolPanel)
{
    for (RegisterCellDelegate *delegate : parts.EditingDelegates)
        m_commands.Edit.ConnectCellEditing(*delegate);
    parts.Pages.AddDescriptionFiller([this](TSoubory &set) { m_commands.Edit.HintPanels().ApplyDescriptions(set); });
    parts.Grid.installEventFilter(this);
    parts.Grid.viewport()->installEventFilter(this);
    ConnectCommands();
}

// The table's own tool buttons: each runs the command of its menu item and is enabled with it.
void GridEditorPanel::CreateToolButtons(const Parts &parts, ButtonCommands buttons)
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
        QToolButton &button = m_controls.AddToolButton(id, parts.ToolStrip);
        button.setEnabled(false);
        parts.ToolRow.insertWidget(at++, &button);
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
    sendPlu.setIcon(sendPlu.style()->standardIcon(QStyle::SP_ArrowRight));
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
