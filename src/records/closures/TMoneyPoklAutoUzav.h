#pragma once

#include <QDateTime>

#include <cstdint>
#include <string>

// One register with a scheduled automatic closure. The closure list (AutoClosureList) holds
// these; the closure timers read them.
struct TMoneyPoklAutoUzav {
    int32_t Number = 0;   // register number of the entry
    std::string AutoDays; // Monday..Sunday, "A" = closure that day
    double AutoTime = 0;  // time of day as a fraction of a day
    QDateTime LastRun;    // when this entry last ran a closure; its creation at first
    // The due time this entry last put into the queue. A clock set back lets a due time pass
    // a second time; it is never queued twice. Invalid until the first closure is queued.
    QDateTime LastQueued;

    bool operator==(const TMoneyPoklAutoUzav &) const = default;
};
