#include "recordsforms/closures/ProgramClosureClock.h"

#include "widgets/ProgramWait.h"

QDateTime ProgramClosureClock::Now()
{
    return QDateTime::currentDateTime();
}

void ProgramClosureClock::Wait(int ms)
{
    widgets::ProgramWait(ms);
}
