#include "mainwindow/TMainForm.h"

#include "platform/SystemEnvironment.h"

#include <QFrame>
#include <QTimer>

#include <exception>

void TMainForm::AutoUzavTimerTimer()
{
    try {
        const QDateTime now = platform::SystemEnvironment::Now();
        const bool shown = m_autoClosures.Allowed && m_autoClosures.IndicatorVisible(m_openSet != nullptr);
        if (m_autoUzavPanel->isVisibleTo(this) != shown) {
            m_autoUzavPanel->setVisible(shown);
            LayoutToolBar();
        }
        if (m_scheduledClosures.Timetable)
            m_scheduledClosures.Timetable(now);
    } catch (const std::exception &) {
        // A timer tick never ends the program; the next tick tries again.
    }
    QTimer *runner = m_timers.at(TimerId::SpustUzavTimer);
    if (m_autoClosures.Queue.empty())
        runner->stop();
    else if (!runner->isActive())
        runner->start();
}

void TMainForm::SpustUzavTimerTimer()
{
    if (!m_autoClosures.Allowed || m_openSet || m_autoClosures.Queue.empty() ||
        !m_scheduledClosures.RunQueued)
        return;
    try {
        m_scheduledClosures.RunQueued();
    } catch (const std::exception &) {
        // The runner logs its own failures; nothing may leave the timer.
    }
}
