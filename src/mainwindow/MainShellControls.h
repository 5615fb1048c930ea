#pragma once

#include "mainwindow/ControlRegistry.h"
#include "mainwindow/IShellControls.h"

#include <functional>
#include <utility>

class TMainForm;

// The main window's controls as the command groups' wiring reaches them: the one adapter over
// the window's registries of menu items, buttons and timers.
class MainShellControls : public IShellControls {
public:
    MainShellControls(TMainForm &form, ControlRegistry<ActionId, QAction> &actions,
                      ControlRegistry<ButtonId, QToolButton> &buttons)
        : m_form(form), m_actions(actions), m_buttons(buttons)
    {
    }

    QAction &Action(ActionId id) const override;
    QToolButton &Button(ButtonId id) const override;
    QTimer &Timer(TimerId id) const override;
    QToolButton &AddToolButton(ButtonId id, QWidget &parent) override;
    void ApplyCommandState(CommandControl control, bool on, bool visibility) override;
    void ApplyAvailability(const CommandAvailability &availability) override;
    void RunCommand(const std::function<void()> &command) override;
    void PopupMenu(QMenu &menu, const QPoint &global) override;
    // Tests see the menus that would pop up instead of a real popup.
    void SetMenuPopupForTesting(std::function<void(QMenu *, const QPoint &)> popup)
    {
        m_popup = std::move(popup);
    }

private:
    TMainForm &m_form;
    ControlRegistry<ActionId, QAction> &m_actions;
    ControlRegistry<ButtonId, QToolButton> &m_buttons;
    std::function<void(QMenu *, const QPoint &)> m_popup;
};
