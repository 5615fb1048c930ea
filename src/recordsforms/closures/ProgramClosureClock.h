#pragma once

#include "records/closures/ClosureRunner.h"

// The clock of a closure the program runs: the computer's local time, and waits during which
// the windows go on working (the progress picture moves, the main window repaints, its timers
// fire).
class ProgramClosureClock : public IClosureClock {
public:
    QDateTime Now() override;
    void Wait(int ms) override;
};
