/*
 * Answers the table editor's host interface from the main form and its data area. Grid state, the
 * selection and the model come from the data area. Command states, menus, status text and dialogs
 * go through the form's shell controls. Editor commands map to menu actions and toolbar buttons
 * through MenuItem and Button.
 */
#include "mainwindow/shell/MainGridHost.h"

#include "mainwindow/MainShellControls.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/table/ShownFileView.h"
#include "platform/CodePage.h"

#include <QAction>
#include <QStatusBar>
#include <QToolButton>

IOpenFileSet &MainGridHost::Files() { return m_form; }

IClosureBracket &MainGridHost::Closures() { return m_form; }

IProgressDisplay &MainGridHost::Progress() { return m_form.Progress(); }

IUserMessages &MainGridHost::Messages() { return m_form.UserMessages(); }

RegisterFileModel &MainGridHost::Model() { return m_data.FileModel(); }

bool MainGridHost::ShowsReport() const { return m_data.ShowsReport(); }

GridCoordinates::Cell MainGridHost::CurrentCell() const { return m_data.CurrentCell(); }

GridRect MainGridHost::Selection() const { return m_data.Selection(); }

void MainGridHost::SelectCell(int gridRow, int gridColumn) { m_data.SelectCell(gridRow, gridColumn); }

void MainGridHost::AutoSizeColumn(int gridColumn) { m_form.FileView().AutoSizeGridColumns(gridColumn); }

// Only the menu item's action tells whether a command is enabled; its button is not checked.
bool MainGridHost::Enabled(Command command) const
{
    return m_form.Controls().Action(MenuItem(command)).isEnabled();
}

void MainGridHost::Enable(Command command, bool on)
{
    // Find next has no button, and its menu item is not one the shown file decides.
    IShellControls &controls = m_form.Controls();
    if (command == Command::FindNext) {
        controls.Action(ActionId::HledatDalsiMenu).setEnabled(on);
        return;
    }
    // The menu item and the button each receive the same state, set one after the other.
    controls.ApplyCommandState(MenuItem(command), on, false);
    controls.ApplyCommandState(Button(command), on, false);
}

void MainGridHost::ClipboardChanged() { m_data.NoteClipboardChanged(); }

// The message clears itself after 5000 ms.
void MainGridHost::ShowStatus(const std::string &text) { m_form.statusBar()->showMessage(platform::ToQ(text), 5000); }

void MainGridHost::PopupMenu(QMenu &menu, const QPoint &global) { m_form.Controls().PopupMenu(menu, global); }

// Just below the sort button's left edge, in global coordinates.
QPoint MainGridHost::SortChoicePoint() const
{
    const QToolButton &button = m_form.Controls().Button(ButtonId::SetriditButton);
    return button.mapToGlobal(QPoint(0, button.height()));
}

QWidget *MainGridHost::DialogParent() { return &m_form; }

void MainGridHost::RunCommand(const std::function<void()> &command) { m_form.Controls().RunCommand(command); }

// Bold, and any value outside the listed cases, maps to the bold menu item.
ActionId MainGridHost::MenuItem(Command command)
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

// FindNext has no button of its own and falls through to the bold button along with Bold. Enable
// returns for FindNext before it reaches this map.
ButtonId MainGridHost::Button(Command command)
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
