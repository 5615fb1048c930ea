/*
 * Plays the main window's automatic closures on a clock the tool owns, so a test can walk a whole
 * timetable in moments. TickClock is the one time shared by the tick loop, every closure's own
 * waits and the program log. ToolQueueHost stands in for the window: it holds the settings, the
 * entry list that AutoClosureScheduler reads and the queue it fills, which ClosureQueueRunner
 * drains by running each register through ClosureRunner. Settings must be loaded before the
 * scheduler is built, because loading is what fills the entry list. Each 5 s step runs a scheduler
 * tick, then a runner tick, then moves the clock on, applying a jump if one falls due.
 */
#include "TicksCommand.h"

#include "CliShared.h"

#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "model/editing/RecordSort.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/AutoClosureScheduler.h"
#include "records/closures/ClosureQueueRunner.h"
#include "records/closures/ClosureRunner.h"
#include "records/closures/ClosureSet.h"
#include "records/closures/SilentClosureLink.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/PluUpdateAfterClosure.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace closurecli;

// Length of one step of the simulated clock, in milliseconds.
constexpr int kTickMs = 5000;

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

std::string Text(const QDateTime &at)
{
    return at.toString(kTimeFormat).toStdString();
}

int Usage()
{
    std::fputs("usage: closurecli ticks --from T --to T [--jump AT TO]... [--gol LOG]\n", stderr);
    return kUsage;
}

// The clock of the whole run: ticks and the closures' own waits move it on.
class TickClock : public IClosureClock {
public:
    // Wait moves the time on instead of sleeping, so a closure's waits delay the next tick: a
    // closure started at 10:00:00 that waits 30 s leaves the clock at 10:00:30, and the next tick
    // falls at 10:00:35.
    explicit TickClock(QDateTime start) : m_now(std::move(start)) {}
    QDateTime Now() override { return m_now; }
    void Wait(int ms) override { m_now = m_now.addMSecs(ms); }
    void Set(const QDateTime &at) { m_now = at; }

private:
    QDateTime m_now;
};

// The main window as the tool plays it: closures allowed, no data set of the user open, the
// automatic-closure list built from the settings file as the window builds it.
class ToolQueueHost : public IClosureQueueHost, public IClosureBracket {
public:
    explicit ToolQueueHost(TickClock &clock) : m_clock(clock) {}

    std::vector<TMoneyPoklAutoUzav> Entries;
    std::deque<int32_t> Queue;

    bool ClosuresAllowed() const override { return m_allowed; }
    // True while a set handed over through SetClosureSet is kept, false until the first one
    // arrives.
    bool DataSetOpen() const override { return m_set != nullptr; }
    std::deque<int32_t> &ClosureQueue() override { return Queue; }
    IClosureBracket &Closures() override { return *this; }
    void SuspendAutoClosure() override { m_allowed = false; }
    void ResumeAutoClosure() override { m_allowed = true; }
    // The communication is never reported busy, and the busy flag is ignored, so the queue runner
    // is never held back by it.
    bool CheckCommunicationFree() override { return true; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
    TNastaveni &Settings() override { return m_settings; }
    // The list is rebuilt even when loading failed, from whatever the settings then hold; the
    // caller decides what a failed load means.
    SettingsFileResult ReloadSettings() override
    {
        const SettingsFileResult loaded = m_settings.Load();
        RebuildList();
        return loaded;
    }
    void RefreshPanelsAndTree() override {}
    std::unique_ptr<TSoubory> BuildClosureSet(const TMoneyPokladna &entry) override
    {
        return ::BuildClosureSet(entry);
    }
    void SetClosureSet(std::unique_ptr<TSoubory> set) override { m_set = std::move(set); }
    void Log(const std::string &tag, const std::string &text) override { AppendLogFile(tag, text); }

    // Registers whose AutoDays is "NNNNNNN" get no entry. A new entry is stamped with the clock's
    // current time. LastRun and LastQueued are carried over from an old entry with the same
    // number, so a reload keeps what the scheduler had already recorded; if the old list holds
    // that number twice, the later one wins.
    void RebuildList()
    {
        std::vector<TMoneyPoklAutoUzav> old;
        old.swap(Entries);
        for (const TMoneyPokladna &pokladna : m_settings.MoneyPokladny) {
            if (pokladna.AutoDays == "NNNNNNN")
                continue;
            TMoneyPoklAutoUzav entry{
                pokladna.Number, pokladna.AutoDays, pokladna.AutoTime, m_clock.Now(), {}};
            for (const TMoneyPoklAutoUzav &previous : old)
                if (previous.Number == entry.Number) {
                    entry.LastRun = previous.LastRun;
                    entry.LastQueued = previous.LastQueued;
                }
            Entries.push_back(entry);
        }
    }

private:
    TickClock &m_clock;
    TNastaveni m_settings;
    std::unique_ptr<TSoubory> m_set;
    bool m_allowed = true;
};

struct Jump {
    QDateTime At;
    QDateTime To;
};

} // namespace

int TicksCommand(int argc, char **argv)
{
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    std::deque<Jump> jumps;
    // --jump consumes two values, every other option consumes exactly one; an option with a value
    // missing is a usage error.
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--jump") {
            if (i + 2 >= argc)
                return Usage();
            const std::optional<QDateTime> at = ParseTime(argv[i + 1]);
            const std::optional<QDateTime> target = ParseTime(argv[i + 2]);
            if (!at || !target)
                return Usage();
            jumps.push_back({*at, *target});
            i += 2;
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (option == "--from" || option == "--to") {
            const std::optional<QDateTime> at = ParseTime(value);
            if (!at)
                return Usage();
            (option == "--from" ? from : to) = at;
        } else if (option == "--gol") {
            if (value.empty())
                return Usage();
            CommLog::Current().SetFileName(value);
        } else {
            return Usage();
        }
    }
    if (!from || !to)
        return Usage();
    // Sorted by AT so that the front of the deque is always the next jump due; jumps are consumed
    // from the front in that order.
    std::sort(jumps.begin(), jumps.end(), [](const Jump &a, const Jump &b) { return a.At < b.At; });

    if (!QFileInfo(QString::fromStdString(TNastaveni::IniFileName())).isFile()) {
        std::fprintf(stderr, "closurecli: no settings file %s\n", TNastaveni::IniFileName().c_str());
        return kFailed;
    }
    TickClock clock(*from);
    // The program log is dated by the same clock.
    platform::SystemEnvironment::SetClockForTesting([&clock] { return clock.Now(); });
    ToolQueueHost host(clock);
    // Must come before the scheduler is built, because the scheduler is handed the Entries list
    // that this call fills.
    const SettingsFileResult loaded = host.ReloadSettings();
    if (!loaded.Ok) {
        std::fprintf(stderr, "closurecli: %s\n", Utf8(loaded.MessageText()).c_str());
        return kFailed;
    }

    ConsoleModemServices modemServices;
    ModemSession session;
    TModemLink modem(session, modemServices);
    // Each queued closure gets a fresh link, and a transfer clock on which the pauses between
    // files pass at once.
    ClosureQueueRunner runner(host, [&](const TMoneyPokladna &entry, TSoubory &set) {
        // Taken before the run because the closure's waits move the shared clock, so the printed
        // time is when the closure started.
        const QDateTime started = clock.Now();
        SilentClosureLink link(host.Settings(), set, session, &modem);
        PausePassingClock transferClock;
        link.Silent().SetClock(&transferClock);
        ClosureRunnerPorts ports;
        ports.Clock = &clock;
        ports.Link = &link;
        ConsolePluHost pluHost;
        ports.UpdatePlu = [&] {
            UpdatePLUAfterAutoClosure(entry, host.Settings(), set, link.Silent(), pluHost);
        };
        ClosureRunner closure(host.Settings(), entry, set, platform::Path(platform::ProgramFolder::Path()),
                              std::move(ports));
        const ClosureRunner::Result result = closure.RunClosure();
        // A closure that did not reach its end (the register did not answer) has status 0 too:
        // the word says so.
        if (result.Completed)
            std::printf("closure %d %s status %d\n", entry.Number, Text(started).c_str(), result.Record.Status);
        else
            std::printf("closure %d %s failed (status %d)\n", entry.Number, Text(started).c_str(),
                        result.Record.Status);
        std::fflush(stdout);
    });
    // The name lookup gives an empty name when the settings have no register of that number.
    AutoClosureScheduler scheduler(host.Entries, host.Queue, [&host](int32_t number) {
        const TMoneyPokladna *entry = host.Settings().FindPokladna(number);
        return entry ? entry->Name : std::string();
    });

    // Inclusive of TO: from 10:00:00 to 10:00:10 there are ticks at :00, :05 and :10, unless
    // closure waits push the times later.
    while (clock.Now() <= *to) {
        const QDateTime now = clock.Now();
        const AutoClosureScheduler::TickResult tick = scheduler.Tick(now);
        for (const AutoClosureScheduler::LogLine &line : tick.Log)
            AppendLogFile(line.Tag, line.Text);
        for (int32_t number : tick.Queued)
            std::printf("queued %d %s\n", number, Text(now).c_str());
        std::fflush(stdout);
        runner.Tick();
        // A step that reaches a jump's AT carries the time past AT onto TO: with AT 12:00:00, TO
        // 08:00:00 and a next time of 12:00:03, the clock goes on at 08:00:03. At most one jump is
        // applied per step.
        QDateTime next = clock.Now().addMSecs(kTickMs);
        if (!jumps.empty() && next >= jumps.front().At) {
            next = jumps.front().To.addMSecs(jumps.front().At.msecsTo(next));
            jumps.pop_front();
        }
        clock.Set(next);
    }
    // Hands the program log back to the real clock once the loop ends.
    platform::SystemEnvironment::SetClockForTesting({});
    return kOk;
}
