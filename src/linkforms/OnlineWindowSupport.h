#pragma once

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <string>

// Small helpers the online windows share: texts at the Qt edge and the guard that keeps an
// exception inside a timer tick or a click.
namespace online_window {

using platform::ToQ;
inline QString Lang(int id) { return platform::ToQ(LoadLangString(id)); }

// The window flags of every online window: a tool window that stays above the others.
inline Qt::WindowFlags Flags() { return Qt::Tool | Qt::WindowStaysOnTopHint; }

// Runs a slot's work; a failure shows in a warning titled with the window's caption.
template <typename F> void Guarded(QWidget *window, F &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        widgets::ShowWarning(window, window->windowTitle(), platform::ToQ(e.what()));
    } catch (...) {
        widgets::ShowWarning(window, window->windowTitle(), QStringLiteral("?"));
    }
}

} // namespace online_window
