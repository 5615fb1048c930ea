#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

class AutoClosureList;
class TSoubory;

// What the scheduled closures take of the shell beside the closure bracket: the closure list it
// keeps, the set a closure runs on, and its two closure timers. The main window's adapter
// implements it; tests answer it without a window.
class IScheduledClosureHost {
public:
    virtual ~IScheduledClosureHost() = default;

    // The closure list and the queue of registers due, kept for the whole run.
    virtual AutoClosureList &AutoClosures() = 0;
    // Builds the closure list again from the settings.
    virtual void RebuildAutoClosureList() = 0;
    // Shows the panels and the file tree as the open set and the settings now ask.
    virtual void RefreshPanelsAndTree() = 0;
    // Takes over the set a closure runs on (nullptr closes it) and shows it in the tree and the
    // modem panel.
    virtual void TakeClosureSet(std::unique_ptr<TSoubory> set) = 0;
    // timetable: run by the indicator's timer with the time; runQueued: the queue runner's tick
    // while a closure is queued.
    virtual void SetScheduledClosures(std::function<void(const QDateTime &now)> timetable,
                                      std::function<void()> runQueued) = 0;
};
