/*
 * Rebuilds the list of scheduled closures from the register settings, carrying over the timing of
 * registers that were already listed.
 */
#include "records/closures/AutoClosureList.h"

#include "link/TNastaveni.h"

void AutoClosureList::Rebuild(const TNastaveni &settings, const QDateTime &now)
{
    std::vector<TMoneyPoklAutoUzav> old;
    // The old entries are swapped out so they can be searched while the new list fills. Queue and
    // Allowed are left untouched.
    old.swap(Entries);
    for (const TMoneyPokladna &pokladna : settings.MoneyPokladny) {
        if (pokladna.AutoDays == "NNNNNNN")
            continue;
        TMoneyPoklAutoUzav entry{pokladna.Number, pokladna.AutoDays, pokladna.AutoTime, now};
        for (const TMoneyPoklAutoUzav &previous : old)
            if (previous.Number == entry.Number) {
                // There is no break, so when the old list holds a number twice, the last match
                // wins.
                entry.LastRun = previous.LastRun;
                entry.LastQueued = previous.LastQueued;
            }
        Entries.push_back(entry);
    }
}
