#pragma once

#include <QDateTime>

#include <cstdint>
#include <string>

// One register with a scheduled automatic closure. The main window's closure list holds
// these; the closure timers read them. Header only, so the main window needs no link to the
// records library for it.
struct TMoneyPoklAutoUzav {
    int32_t Number = 0;   // register number of the entry
    std::string AutoDays; // Monday..Sunday, "A" = closure that day
    double AutoTime = 0;  // time of day as a fraction of a day
    QDateTime LastRun;    // when this entry last ran a closure; its creation at first

    bool operator==(const TMoneyPoklAutoUzav &) const = default;
};
