#pragma once

#include "records/closures/TMoneyPoklAutoUzav.h"

#include <QDateTime>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class TNastaveni;

// The registers with a scheduled closure, the queue of closures due and the flag that keeps
// them from starting in the middle of a user operation. The main window owns one; the closure
// timers read and fill it.
class AutoClosureList {
public:
    std::vector<TMoneyPoklAutoUzav> Entries;
    std::deque<int32_t> Queue; // register numbers of the closures waiting to run
    bool Allowed = false;      // false from creation until the start-up ends

    // Replaces the entries from the register entries of the settings, in list order, leaving out
    // those without a closure day ("NNNNNNN"). An entry whose register was in the list keeps
    // its last run and its last queued due time (of the last such entry); a new one takes now.
    void Rebuild(const TNastaveni &settings, const QDateTime &now);
    bool Empty() const { return Entries.empty(); }
    // The tool-bar indicator after a resume (and on each closure tick): shown when no data set is
    // open and some closures are planned. A suspend hides it.
    bool IndicatorVisible(bool dataSetOpen) const { return !dataSetOpen && !Entries.empty(); }
};
