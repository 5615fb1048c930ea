/*
 * Gives closures local time and waits that keep the windows working; timers are parented to
 * m_waits, so they end with the clock.
 */
#include "recordsforms/closures/ProgramClosureClock.h"

#include "widgets/ProgramWait.h"

#include <QTimer>

QDateTime ProgramClosureClock::Now()
{
    return QDateTime::currentDateTime();
}

void ProgramClosureClock::Wait(int ms)
{
    widgets::ProgramWait(ms);
}

void ProgramClosureClock::StartWait(int ms, std::function<void()> done)
{
    QTimer::singleShot(ms, &m_waits, std::move(done));
}
