#include "mainwindow/commands/ClosureTimers.h"

#include "platform/SystemEnvironment.h"
#include "records/closures/AutoClosureList.h"

#include <QTimer>

#include <exception>

void ClosureTimers::AutoUzavTimerTimer()
{
    AutoClosureList &closures = m_host.AutoClosures();
    try {
        const QDateTime now = platform::SystemEnvironment::Now();
        const bool shown = closures.Allowed && closures.IndicatorVisible(m_host.SetOpen());
        if (m_host.IndicatorShown() != shown)
            m_host.ShowIndicator(shown);
        if (m_hooks.Timetable)
            m_hooks.Timetable(now);
    } catch (const std::exception &) {
        // A timer tick never ends the program; the next tick tries again.
    }
    if (closures.Queue.empty())
        m_runner.stop();
    else if (!m_runner.isActive())
        m_runner.start();
}

void ClosureTimers::SpustUzavTimerTimer()
{
    const AutoClosureList &closures = m_host.AutoClosures();
    if (!closures.Allowed || m_host.SetOpen() || closures.Queue.empty() || !m_hooks.RunQueued)
        return;
    try {
        m_hooks.RunQueued();
    } catch (const std::exception &) {
        // The runner logs its own failures; nothing may leave the timer.
    }
}
