/*
 * Builds the automatic closures. A shared ScheduledClosures holds the timetable scheduler, the
 * queue runner and the runner's host adapter. The two lambdas given to SetScheduledClosures keep
 * that object alive and each ticks one part. The scheduler puts due register numbers into the
 * host's queue, which the runner reads through MainClosureQueueHost and passes to a start function
 * with a closure set. The program's start function makes one ProgramClosure per run; it owns the
 * link, clock, windows and ClosureRunner, and keeps itself alive until its end callback has left
 * the event loop.
 */
#include "recordsforms/closures/ScheduledClosures.h"

#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "linkforms/ITransferWindowHost.h"
#include "linkforms/TKomDialog.h"
#include "model/editing/RecordSort.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/AutoClosureList.h"
#include "records/closures/AutoClosureScheduler.h"
#include "records/closures/ClosureRunner.h"
#include "records/closures/ClosureSet.h"
#include "records/closures/IScheduledClosureHost.h"
#include "records/closures/SilentClosureLink.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/PluUpdateAfterClosure.h"
#include "recordsforms/closures/ClosureTransferWindow.h"
#include "recordsforms/closures/ProgramClosureClock.h"
#include "recordsforms/closures/TUzaverkaForm.h"
#include "users/TManUser.h"
#include "widgets/IRecordsShell.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// The shell as the queue runner needs it.
class MainClosureQueueHost : public IClosureQueueHost {
public:
    MainClosureQueueHost(IRecordsShell &shell, IScheduledClosureHost &host) : m_shell(shell), m_host(host) {}

    bool ClosuresAllowed() const override { return m_host.AutoClosures().Allowed; }
    bool DataSetOpen() const override { return m_shell.Files().OpenSet() != nullptr; }
    // The scheduler is given this same Queue (see ScheduledClosures), so what it queues is what
    // the runner reads.
    std::deque<int32_t> &ClosureQueue() override { return m_host.AutoClosures().Queue; }
    IClosureBracket &Closures() override { return m_shell.Closures(); }
    TNastaveni &Settings() override { return m_shell.Nastaveni(); }
    SettingsFileResult ReloadSettings() override
    {
        // The register list is rebuilt after every load, whatever the load's result.
        const SettingsFileResult loaded = m_shell.Nastaveni().Load();
        m_host.RebuildAutoClosureList();
        return loaded;
    }
    void RefreshPanelsAndTree() override { m_host.RefreshPanelsAndTree(); }
    std::unique_ptr<TSoubory> BuildClosureSet(const TMoneyPokladna &entry) override
    {
        // Only files the current user can access go into the closure's set.
        return ::BuildClosureSet(
            entry, [this](int fileNumber) { return m_shell.CurrentUser().CanAccessFile(fileNumber); });
    }
    void SetClosureSet(std::unique_ptr<TSoubory> set) override
    {
        // A non-null set is handed on and remembered. A null set clears the open one only while
        // the closure's set is still the open one; if another set is open by then, nothing is
        // handed on.
        if (set) {
            set->FileName.clear();
            set->Modified = false;
            // Kept only to compare against the open set when the null comes.
            m_closureSet = set.get();
        } else if (m_shell.Files().OpenSet() != m_closureSet) {
            // The closure's set is no longer the open one: the one open now is the user's.
            m_closureSet = nullptr;
            return;
        } else {
            m_closureSet = nullptr;
        }
        // Reached with a new set, or with null while the closure's set is still open.
        m_host.TakeClosureSet(std::move(set));
    }
    void Log(const std::string &tag, const std::string &text) override { AppendLogFile(tag, text); }

private:
    IRecordsShell &m_shell;
    IScheduledClosureHost &m_host;
    const TSoubory *m_closureSet = nullptr; // the set a running closure put in place
};

struct ScheduledClosures {
    ScheduledClosures(IRecordsShell &shell, IScheduledClosureHost &host, ClosureQueueRunner::StartClosure run)
        : Host(shell, host), Scheduler(host.AutoClosures().Entries, host.AutoClosures().Queue,
                                       [&shell](int32_t number) {
                                           const TMoneyPokladna *entry = shell.Nastaveni().FindPokladna(number);
                                           return entry ? entry->Name : std::string();
                                       }),
          Runner(Host, std::move(run))
    {}
    // Host is declared before Runner, so it is built first and the reference Runner takes to it is
    // valid.
    MainClosureQueueHost Host;
    AutoClosureScheduler Scheduler;
    ClosureQueueRunner Runner;
};

// One closure of the program with everything it runs with, alive from its start until the
// event loop has left its last callback.
struct ProgramClosure {
    ProgramClosure(IRecordsShell &shell, ITransferWindowHost &transfers, const TMoneyPokladna &entry, TSoubory &set)
        : Link(shell.Nastaveni(), set, transfers.ModemLink().Session(), &transfers.ModemLink()), Progress(new TUzaverkaForm(shell.Window())),
          TransferWindow(new TKomDialog(transfers.ModemLink().Session(), shell.Window())), ShownLink(Link, *Progress, *TransferWindow),
          PluHost(shell.Progress())
    {
        // The progress window takes the size of the shell's transfer window when one exists.
        if (transfers.TransferWindow())
            Progress->SetTransferWindowSize(transfers.TransferWindow()->size());
        TransferWindow->SetMainTitle(shell.MainTitle());
        ClosureRunnerPorts ports;
        ports.Clock = &Clock;
        ports.Link = &ShownLink;
        ports.Progress = Progress.data();
        // Both PLU ports capture this, Link and PluHost, so they must not run once the closure is
        // destroyed.
        ports.UpdatePlu = [this, &entry, &shell, &set] {
            UpdatePLUAfterAutoClosure(entry, shell.Nastaveni(), set, Link.Silent(), PluHost);
        };
        // The window stays working while the register gets the new PLU, as during the closure.
        ports.StartUpdatePlu = [this, &entry, &shell, &set](std::function<void()> done) {
            StartUpdatePLUAfterAutoClosure(entry, shell.Nastaveni(), set, Link.Silent(), PluHost, std::move(done));
        };
        Runner = std::make_unique<ClosureRunner>(shell.Nastaveni(), entry, set, shell.ProgramFolder(),
                                                 std::move(ports));
    }
    ~ProgramClosure()
    {
        // The runner goes first, so none of its ports runs on a closure whose members are already
        // destroyed.
        Runner.reset();
        // The main window may have gone first and taken its child windows with it.
        delete Progress.data();
        delete TransferWindow.data();
    }
    ProgramClosureClock Clock;
    SilentClosureLink Link;
    QPointer<TUzaverkaForm> Progress;
    QPointer<TKomDialog> TransferWindow;
    ClosureTransferWindowLink ShownLink;
    ClosurePluUpdateHost PluHost;
    std::unique_ptr<ClosureRunner> Runner;
};

} // namespace

ClosurePluUpdateHost::ClosurePluUpdateHost(IProgressDisplay &progress) : m_progress(progress) {}

void ClosurePluUpdateHost::Log(const std::string &tag, const std::string &text)
{
    AppendLogFile(tag, text);
}

void ClosurePluUpdateHost::Progress(const std::string &caption, int position, int max)
{
    // A caption starts the display, a max below 0 ends it.
    if (max < 0) {
        m_progress.EndProgress();
        return;
    }
    // For example, Progress("Send", 0, 50) begins a display of 50 and sets 0; Progress("", 10, 50)
    // only moves it to 10; a max of -1 ends it.
    if (!caption.empty())
        m_progress.BeginProgress(caption, max);
    m_progress.SetProgress(position);
}

void ClosurePluUpdateHost::SortPluFile(TSoubor &file)
{
    RecordSort::Sort(file);
}

void ClosurePluUpdateHost::SetCommBusy(bool) {}

TMoneyPLUList *ClosurePluUpdateHost::SentPlu()
{
    // The list is this host's own and stays valid as long as the host lives.
    return &m_sent;
}

void InstallScheduledClosures(IRecordsShell &shell, IScheduledClosureHost &host, ClosureQueueRunner::RunClosure run)
{
    // Adapts a blocking run to the start form: done is called right after run returns, and also
    // when run is empty.
    InstallScheduledClosures(shell, host,
                             [run = std::move(run)](const TMoneyPokladna &entry, TSoubory &set,
                                                    std::function<void()> done) {
                                 if (run)
                                     run(entry, set);
                                 done();
                             });
}

void InstallScheduledClosures(IRecordsShell &shell, IScheduledClosureHost &host,
                              ClosureQueueRunner::StartClosure start)
{
    // Shared by both timer lambdas; it lives as long as the host keeps either of them.
    auto closures = std::make_shared<ScheduledClosures>(shell, host, std::move(start));
    host.SetScheduledClosures(
        [closures](const QDateTime &now) {
            // Each tick's log lines go to the program log in order.
            for (const AutoClosureScheduler::LogLine &line : closures->Scheduler.Tick(now).Log)
                AppendLogFile(line.Tag, line.Text);
        },
        [closures] { closures->Runner.Tick(); });
}

void InstallScheduledClosures(IRecordsShell &shell, IScheduledClosureHost &host, ITransferWindowHost &transfers)
{
    InstallScheduledClosures(shell, host,
                             [&shell, &transfers](const TMoneyPokladna &entry, TSoubory &set,
                                                  std::function<void()> done) {
                                 // The closure owns its runner, and the runner holds the end
                                 // callback, which holds the closure. That cycle keeps the closure
                                 // alive until the run ends.
                                 auto closure = std::make_shared<ProgramClosure>(shell, transfers, entry, set);
                                 closure->Runner->Start([closure, done](const ClosureRunner::Result &) mutable {
                                     // Called from inside the closure's own callbacks: it goes
                                     // once the event loop has left them.
                                     QTimer::singleShot(0, [closure] {});
                                     // Only this callback's own copy is dropped here; the timer's
                                     // copy still keeps the closure alive.
                                     closure.reset();
                                     // done is called while the closure still lives through the
                                     // timer's copy.
                                     done();
                                 });
                             });
}
