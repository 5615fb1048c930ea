#pragma once

#include "records/closures/TMoneyPoklAutoUzav.h"

#include <QDate>
#include <QDateTime>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The timetable of the automatic closures. Each tick queues every register whose closure time
// of today has come since the entry's previous tick, once: a due time is queued on the first
// tick that passes it and never again, not even when the clock is set back over it. A due
// time of an earlier day that passed unseen (the computer slept) starts nothing; it is only
// logged. The main window owns the list and the queue; the scheduler works on them.
class AutoClosureScheduler {
public:
    struct LogLine {
        std::string Tag;  // "!!!" for the lines that report a problem
        std::string Text; // code page 1250
    };
    struct TickResult {
        std::vector<int32_t> Queued; // appended to the queue by this tick, in list order
        std::vector<LogLine> Log;
    };
    // Register name of a number (for the log); code page 1250.
    using NameOf = std::function<std::string(int32_t)>;

    AutoClosureScheduler(std::vector<TMoneyPoklAutoUzav> &entries, std::deque<int32_t> &queue, NameOf nameOf);

    TickResult Tick(const QDateTime &now);

    // True when the letter of autoDays for the weekday of day (Monday first) is 'A'.
    static bool ClosesOn(const std::string &autoDays, const QDate &day);
    // day at the time of day of autoTime (its fraction only, to the millisecond), in the time
    // representation of like.
    static QDateTime DueOn(const QDate &day, double autoTime, const QDateTime &like);

private:
    void LogMissed(const TMoneyPoklAutoUzav &entry, const QDateTime &now, TickResult &result) const;

    std::vector<TMoneyPoklAutoUzav> &m_entries;
    std::deque<int32_t> &m_queue;
    NameOf m_nameOf;
};
