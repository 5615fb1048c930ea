/*
 * Resolves control ids to the form's registered actions, tool buttons and timers, and applies
 * command states to them. ApplyAvailability passes each enabled entry and then each visible entry
 * through ApplyCommandState, which sets enabled or visible on whichever Qt object the id names.
 * Print controls stay disabled while the form's print commands report no table print.
 */
#include "mainwindow/MainShellControls.h"

#include "mainwindow/TMainForm.h"
#include "mainwindow/commands/PrintCommands.h"
#include "mainwindow/table/CommandAvailability.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <type_traits>
#include <variant>

QAction &MainShellControls::Action(ActionId id) const { return *m_actions.at(id); }

QToolButton &MainShellControls::Button(ButtonId id) const { return *m_buttons.at(id); }

QTimer &MainShellControls::Timer(TimerId id) const { return *m_form.Timer(id); }

QToolButton &MainShellControls::AddToolButton(ButtonId id, QWidget &parent)
{
    return *m_form.AddToolButton(id, &parent);
}

void MainShellControls::ApplyCommandState(CommandControl control, bool on, bool visibility)
{
    // The alternative held in the variant picks the registry: an ActionId is looked up among
    // actions, and a ButtonId among buttons.
    QObject *object = std::visit(
        [this](auto id) -> QObject * {
            if constexpr (std::is_same_v<decltype(id), ActionId>)
                return &Action(id);
            else
                return &Button(id);
        },
        control);
    // Printing stays disabled whatever the file allows while no feature gave the table print.
    const bool printing = control == CommandControl{ActionId::TiskMenu} || control == CommandControl{ButtonId::TiskButton};
    // Only enabling is blocked for printing, and visibility still follows on. For example, on =
    // true for TiskButton without a table print gives enabled = false.
    const bool enabled = on && !(printing && !m_form.Print().HasTablePrint());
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

void MainShellControls::ApplyAvailability(const CommandAvailability &availability)
{
    for (const auto &[control, on] : availability.EnabledItems())
        ApplyCommandState(control, on, false);
    for (const auto &[control, on] : availability.VisibleItems())
        ApplyCommandState(control, on, true);
}

void MainShellControls::RunCommand(const std::function<void()> &command) { m_form.RunCommand(command); }

void MainShellControls::PopupMenu(QMenu &menu, const QPoint &global)
{
    // When a test hook is set, the menu goes to the hook instead of popping up.
    if (m_popup)
        m_popup(&menu, global);
    else
        menu.popup(global);
}
