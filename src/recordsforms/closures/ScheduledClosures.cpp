#include "recordsforms/closures/ScheduledClosures.h"

#include "linkforms/TKomDialog.h"
#include "mainwindow/TMainForm.h"
#include "model/editing/RecordSort.h"
#include "model/text/AppLog.h"
#include "records/closures/AutoClosureScheduler.h"
#include "records/closures/ClosureRunner.h"
#include "records/closures/ClosureSet.h"
#include "records/closures/SilentClosureLink.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/PluUpdateAfterClosure.h"
#include "recordsforms/closures/ClosureTransferWindow.h"
#include "recordsforms/closures/ProgramClosureClock.h"
#include "recordsforms/closures/TUzaverkaForm.h"
#include "users/TManUser.h"

#include <memory>

namespace {

// The main window as the queue runner needs it.
class MainClosureQueueHost : public IClosureQueueHost {
public:
    explicit MainClosureQueueHost(TMainForm &form) : m_form(form) {}

    bool ClosuresAllowed() const override { return m_form.AutoClosureAllowed(); }
    bool DataSetOpen() const override { return m_form.OpenSet() != nullptr; }
    std::deque<int32_t> &ClosureQueue() override { return m_form.AutoClosures().Queue; }
    IClosureBracket &Closures() override { return m_form; }
    TNastaveni &Settings() override { return m_form.Nastaveni(); }
    SettingsFileResult ReloadSettings() override
    {
        const SettingsFileResult loaded = m_form.Nastaveni().Load();
        m_form.RebuildAutoClosureList();
        return loaded;
    }
    void RefreshPanelsAndTree() override
    {
        m_form.UpdatePanelsForFile();
        m_form.BuildFileTree();
    }
    std::unique_ptr<TSoubory> BuildClosureSet(const TMoneyPokladna &entry) override
    {
        return ::BuildClosureSet(entry, [this](int fileNumber) { return m_form.CurrentUser().CanAccessFile(fileNumber); });
    }
    void SetClosureSet(std::unique_ptr<TSoubory> set) override
    {
        if (set) {
            set->FileName.clear();
            set->Modified = false;
        }
        m_form.SetOpenSet(std::move(set));
        m_form.BuildFileTree();
        m_form.ShowModemControls();
    }
    void Log(const std::string &tag, const std::string &text) override { AppendLogFile(tag, text); }

private:
    TMainForm &m_form;
};

struct ScheduledClosures {
    ScheduledClosures(TMainForm &form, ClosureQueueRunner::RunClosure run)
        : Host(form), Scheduler(form.AutoClosures().Entries, form.AutoClosures().Queue,
                                [&form](int32_t number) {
                                    const TMoneyPokladna *entry = form.Nastaveni().FindPokladna(number);
                                    return entry ? entry->Name : std::string();
                                }),
          Runner(Host, std::move(run))
    {}
    MainClosureQueueHost Host;
    AutoClosureScheduler Scheduler;
    ClosureQueueRunner Runner;
};

} // namespace

ClosurePluUpdateHost::ClosurePluUpdateHost(TMainForm &form) : m_form(form) {}

void ClosurePluUpdateHost::Log(const std::string &tag, const std::string &text)
{
    AppendLogFile(tag, text);
}

void ClosurePluUpdateHost::Progress(const std::string &caption, int position, int max)
{
    m_form.StatusProgress(caption, position, max);
}

void ClosurePluUpdateHost::SortPluFile(TSoubor &file)
{
    RecordSort::Sort(file);
}

void ClosurePluUpdateHost::SetCommBusy(bool) {}

TMoneyPLUList *ClosurePluUpdateHost::SentPlu()
{
    return &m_sent;
}

void InstallScheduledClosures(TMainForm &form, ClosureQueueRunner::RunClosure run)
{
    auto closures = std::make_shared<ScheduledClosures>(form, std::move(run));
    TMainForm::ScheduledClosureHooks hooks;
    hooks.Timetable = [closures](const QDateTime &now) {
        for (const AutoClosureScheduler::LogLine &line : closures->Scheduler.Tick(now).Log)
            AppendLogFile(line.Tag, line.Text);
    };
    hooks.RunQueued = [closures] { closures->Runner.Tick(); };
    form.SetScheduledClosures(std::move(hooks));
}

void InstallScheduledClosures(TMainForm &form)
{
    InstallScheduledClosures(form, [&form](const TMoneyPokladna &entry, TSoubory &set) {
        ProgramClosureClock clock;
        SilentClosureLink link(form.Nastaveni(), set, &form.ModemLink());
        TUzaverkaForm progress(&form);
        if (form.KomDialog())
            progress.SetTransferWindowSize(form.KomDialog()->size());
        TKomDialog transferWindow(&form);
        transferWindow.SetMainTitle(TMainForm::MainTitle());
        ClosureTransferWindowLink shownLink(link, progress, transferWindow);
        ClosureRunnerPorts ports;
        ports.Clock = &clock;
        ports.Link = &shownLink;
        ports.Progress = &progress;
        ClosurePluUpdateHost pluHost(form);
        ports.UpdatePlu = [&] {
            UpdatePLUAfterAutoClosure(entry, form.Nastaveni(), set, link.Silent(), pluHost);
        };
        ClosureRunner(form.Nastaveni(), entry, set, form.ProgramFolder(), std::move(ports)).RunClosure();
    });
}
