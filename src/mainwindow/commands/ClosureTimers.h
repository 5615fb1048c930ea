#pragma once

#include "mainwindow/commands/IClosureTimerHost.h"

#include <QDateTime>

#include <functional>

class QTimer;

// The two timers of the scheduled closures. AutoUzavTimer keeps the tool bar's indicator, runs
// the timetable and has SpustUzavTimer on exactly while a closure is queued; SpustUzavTimer runs
// the queue while closures are allowed and no data set is open. Without the hooks of the
// closures the timers only keep the indicator. Nothing leaves a tick: the next one tries again.
class ClosureTimers {
public:
    // runner is SpustUzavTimer; the shell connects the two timers' ticks here.
    ClosureTimers(IClosureTimerHost &host, QTimer &runner) : m_host(host), m_runner(runner) {}

    // The timetable and the queue runner of the closures.
    struct Hooks {
        std::function<void(const QDateTime &now)> Timetable;
        std::function<void()> RunQueued;
    };
    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    void AutoUzavTimerTimer();
    void SpustUzavTimerTimer();

private:
    IClosureTimerHost &m_host;
    QTimer &m_runner;
    Hooks m_hooks;
};
