#pragma once

#include "link/OnlineRequests.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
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

// A window's own poll, one at a time: a tick or a click while it runs starts none, and an answer
// that comes after the window dropped its poll (closed, stopped, started afresh) is not shown.
// The answer reaches the window only while it lives (OnlineRequests looks after that).
class PollGuard {
public:
    bool Running() const { return m_running; }
    void Drop() { ++m_generation; }
    // The done of a request the window starts now; show handles the answer, guarded.
    OnlineRequests::Done Answer(QWidget *window, std::function<void(const OnlineResult &)> show)
    {
        m_running = true;
        return [this, window, generation = m_generation, show = std::move(show)](const OnlineResult &result) {
            m_running = false;
            if (generation == m_generation)
                Guarded(window, [&] { show(result); });
        };
    }

private:
    bool m_running = false;
    int m_generation = 0;
};

} // namespace online_window
