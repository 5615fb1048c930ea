/*
 * Decides on each tick which registers' closures fall due, and logs the ones missed while the
 * computer was not running. Tick walks the shared entries in order. For each entry, LogMissed
 * first reports due times on earlier days since the entry's last tick. Today's due time is then
 * checked against LastRun and LastQueued. Finally LastRun becomes now, so the next tick starts
 * from there. The queue is shared with its owner, and a register that is already waiting is not
 * pushed a second time.
 */
#include "records/closures/AutoClosureScheduler.h"

#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"

#include <QString>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// A sleep longer than this logs only its last days: the lines are a notice, not a history.
constexpr qint64 kMaxMissedDays = 366;

bool Queued(const std::deque<int32_t> &queue, int32_t number)
{
    return std::find(queue.begin(), queue.end(), number) != queue.end();
}

} // namespace

AutoClosureScheduler::AutoClosureScheduler(std::vector<TMoneyPoklAutoUzav> &entries,
                                           std::deque<int32_t> &queue, NameOf nameOf)
    : m_entries(entries), m_queue(queue), m_nameOf(std::move(nameOf))
{}

bool AutoClosureScheduler::ClosesOn(const std::string &autoDays, const QDate &day)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so "NANNNNN" closes on Tuesdays only. A
    // string that is too short, or an invalid day (index -1), gives false.
    const int index = day.dayOfWeek() - 1; // Monday = 0
    return index >= 0 && static_cast<size_t>(index) < autoDays.size() &&
           autoDays[static_cast<size_t>(index)] == 'A';
}

QDateTime AutoClosureScheduler::DueOn(const QDate &day, double autoTime, const QDateTime &like)
{
    // Only the fraction of autoTime counts: 45000.75 gives 0.75 of a day, which is 64 800 000 ms,
    // or 18:00. A fraction that rounds to a whole day is clamped to 23:59:59.999, and a non-finite
    // one becomes midnight.
    double fraction = autoTime - std::floor(autoTime);
    if (!std::isfinite(fraction))
        fraction = 0;
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    const qint64 ms = std::clamp<qint64>(std::llround(fraction * static_cast<double>(kDayMs)), 0, kDayMs - 1);
    // Copying like keeps its time representation; only the date and the time are then replaced.
    QDateTime due = like;
    due.setDate(day);
    due.setTime(QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
    return due;
}

AutoClosureScheduler::TickResult AutoClosureScheduler::Tick(const QDateTime &now)
{
    TickResult result;
    for (TMoneyPoklAutoUzav &entry : m_entries) {
        LogMissed(entry, now, result);
        if (ClosesOn(entry.AutoDays, now.date())) {
            const QDateTime due = DueOn(now.date(), entry.AutoTime, now);
            // The due time has come since the previous tick: it lies after LastRun, or there was
            // no tick yet, and it is not after now.
            const bool passedNow = (!entry.LastRun.isValid() || due > entry.LastRun) && due <= now;
            // A due time at or before the last queued one was already handled, which stops it
            // being queued again when the clock is set back.
            const bool queuedBefore = entry.LastQueued.isValid() && due <= entry.LastQueued;
            if (passedNow && !queuedBefore) {
                // LastQueued moves even when the register is already waiting, so this due time
                // counts as handled either way.
                entry.LastQueued = due;
                if (!Queued(m_queue, entry.Number)) {
                    m_queue.push_back(entry.Number);
                    result.Queued.push_back(entry.Number);
                }
            }
        }
        // LastRun is updated for every entry, whether or not it closes today.
        entry.LastRun = now;
    }
    return result;
}

void AutoClosureScheduler::LogMissed(const TMoneyPoklAutoUzav &entry, const QDateTime &now,
                                     TickResult &result) const
{
    // Only a tick on a later date than the entry's previous tick can have missed days to check.
    if (!entry.LastRun.isValid() || entry.LastRun.date() >= now.date())
        return;
    // The scan starts at the previous tick's own date, because a due time on that date may have
    // fallen after that tick. It reaches back at most 366 days and stops before today.
    QDate day = std::max(entry.LastRun.date(), now.date().addDays(-kMaxMissedDays));
    for (; day < now.date(); day = day.addDays(1)) {
        if (!ClosesOn(entry.AutoDays, day))
            continue;
        const QDateTime due = DueOn(day, entry.AutoTime, now);
        // Due times that the previous tick already passed, or that were already queued, were not
        // missed.
        if (due <= entry.LastRun || (entry.LastQueued.isValid() && due <= entry.LastQueued))
            continue;
        const QString text =
            QString::fromUtf8(
                "Automatická uzávěrka pokladny \"%1\" plánovaná na \"%2\" neproběhla, počítač v "
                "tu dobu nepracoval.")
                .arg(platform::ToQ(m_nameOf ? m_nameOf(entry.Number) : std::string()),
                     platform::ToQ(platform::SystemEnvironment::FormatDateTime(due)));
        result.Log.push_back({"!!!", platform::FromQ(text)});
    }
}
