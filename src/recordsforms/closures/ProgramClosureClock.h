#pragma once

#include "records/closures/ClosureRunner.h"

#include <QObject>

// The clock of a closure the program runs: the computer's local time, and waits during which
// the windows go on working (the progress picture moves, the main window repaints, its timers
// fire).
class ProgramClosureClock : public IClosureClock {
public:
    QDateTime Now() override;
    void Wait(int ms) override;
    // On a timer; a wait still running when the clock goes is dropped.
    void StartWait(int ms, std::function<void()> done) override;

private:
    QObject m_waits;
};
