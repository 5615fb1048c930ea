#include "records/closures/ClosureRunner.h"

#include "link/TMoneyPokladna.h"
#include "link/TNastaveni.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "platform/CodePage.h"
#include "platform/FileLock.h"
#include "platform/StaleTemporaries.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/closures/ClosureTask.h"
#include "records/closures/InterruptedClosures.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/MoneyImportWriter.h"
#include "records/exchange/WriteMoneyImportFile.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <set>
#include <unordered_map>

namespace {

const char kOrdinary[] = "   ";
const char kError[] = "!!!";

// A code page 1250 text from the UTF-8 of the source, its "%s" and "%d" filled in order.
std::string FilledText(const char *utf8, std::initializer_list<std::string> args = {})
{
    std::string text = platform::FromUtf8(utf8);
    size_t from = 0;
    for (const std::string &arg : args) {
        size_t at = text.find('%', from);
        while (at != std::string::npos && at + 1 < text.size() && text[at + 1] != 's' && text[at + 1] != 'd')
            at = text.find('%', at + 1);
        if (at == std::string::npos || at + 1 >= text.size())
            break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}

// A register that did not answer, with what the link says of it (code page 1250) in place of
// the %s of text, after ": " and closed by a full stop; without a cause the sentence ends there.
std::string NotAnswering(const std::string &text, std::string cause)
{
    while (!cause.empty() && (cause.back() == '.' || cause.back() == ' ' || cause.back() == '\r'))
        cause.pop_back();
    const size_t at = text.find("%s");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + (cause.empty() ? std::string(".") : ": " + cause + ".") + text.substr(at + 2);
}

std::string FileName(const TSoubor *file)
{
    return file ? file->Name : std::string();
}

// The moment a closure is dated with: the run's start, or, when a closure of the register
// already has that second (its file or its record: a clock set back), the first later second
// that none has. Its file then replaces no other and no two records name one file. taken gets
// the first name found taken, if any.
QDateTime FreeClosureMoment(const std::string &programFolder, uint32_t number, const QDateTime &started,
                            std::string *taken)
{
    std::vector<TMoneyUzaverka> records;
    std::string error;
    ClosureIndex(programFolder + ClosureIndex::FileName).Read(&records, &error); // a cut one: its records
    std::set<std::string> names;
    for (const TMoneyUzaverka &record : records)
        if (record.Number == number)
            names.insert(ClosureFileName(record, programFolder));
    TMoneyUzaverka probe;
    probe.Number = number;
    for (int later = 0; later < 24 * 3600; ++later) {
        const QDateTime moment = started.addSecs(later);
        probe.DateTime = closure_time::FromDateTime(moment);
        const std::string name = ClosureFileName(probe, programFolder);
        // Something else under the name (a folder) is no closure: writing there fails the run.
        if (!names.count(name) && !QFileInfo(QString::fromStdString(name)).isFile())
            return moment;
        if (taken->empty())
            *taken = name;
    }
    return started;
}

} // namespace

std::vector<PlannedReset> ResetPlan(const ResetPlanInput &input)
{
    const auto unread = [&input](int file) {
        return std::find(input.UnreadFiles.begin(), input.UnreadFiles.end(), file) != input.UnreadFiles.end() ? file
                                                                                                              : 0;
    };
    std::vector<PlannedReset> plan;
    if (input.Fiscal && input.ResetFinReport && input.Period)
        plan.push_back({4, 0});
    if (!input.Fiscal && input.ResetFinReport)
        plan.push_back({input.Period ? 4 : 3, 0});
    plan.push_back({input.Period ? 6 : 5, 0});
    plan.push_back({input.Period ? 8 : 7, 0});
    // The clerk report, file 83 and the journal would be erased unsaved after a failed read.
    const int clerkReport = input.Period ? 80 : 79;
    plan.push_back({input.Period ? 11 : 10, unread(clerkReport)});
    plan.push_back({14, unread(ClosureReportWriter::DeviceReportFile)});
    if (input.JournalModel && input.ResetJournale && (!input.Fiscal || input.Journale))
        plan.push_back({17, unread(87)});
    return plan;
}

void IClosureLink::StartTransfer(const ClosureTransferRequest &request,
                                 std::function<void(ClosureTransferOutcome outcome)> done)
{
    ClosureTransferOutcome outcome;
    try {
        outcome = Transfer(request);
    } catch (const std::exception &e) {
        outcome = ClosureTransferOutcome{};
        outcome.Failure = e.what();
    }
    done(std::move(outcome));
}

struct ClosureRunner::State {
    State(const TNastaveni &settings, const TMoneyPokladna &entry, TSoubory &set, std::string folder,
          ClosureRunnerPorts ports)
        : Settings(settings), Entry(entry), Set(set), ProgramFolder(std::move(folder)), Ports(std::move(ports))
    {}

    void Log(const char *tag, const std::string &text) const
    {
        if (Ports.Log)
            Ports.Log(tag, text);
        else
            AppendLogFile(tag, text);
    }
    void CommLog(const std::string &text) const
    {
        if (Ports.CommLog)
            Ports.CommLog(text);
        else
            WriteCommLog(text);
    }
    void Pump() const
    {
        if (Ports.Progress)
            Ports.Progress->Pump();
    }
    void Step(int step) const
    {
        if (Ports.Progress)
            Ports.Progress->SetStep(step);
    }
    // What a run awaits of its ports: a run started by RunClosure gets it before the co_await
    // goes on, a run started by Start goes on from the event loop once it is there.
    struct TransferAwait {
        State &S;
        const ClosureTransferRequest &Request;
        ClosureTransferOutcome Outcome;
        std::coroutine_handle<> Awaiter;
        bool Suspended = false;
        bool Arrived = false;

        bool await_ready()
        {
            if (S.Async)
                return false;
            try {
                Outcome = S.Ports.Link->Transfer(Request);
            } catch (const std::exception &e) {
                Outcome = ClosureTransferOutcome{};
                Outcome.Failure = e.what();
            }
            return true;
        }
        bool await_suspend(std::coroutine_handle<> awaiter)
        {
            Awaiter = awaiter;
            try {
                S.Ports.Link->StartTransfer(Request, [this](ClosureTransferOutcome outcome) {
                    Outcome = std::move(outcome);
                    Arrived = true;
                    if (Suspended)
                        Awaiter.resume();
                });
            } catch (const std::exception &e) {
                Outcome = ClosureTransferOutcome{};
                Outcome.Failure = e.what();
                Arrived = true;
            }
            // An answer that came at once goes on without a round of the event loop.
            Suspended = !Arrived;
            return Suspended;
        }
        ClosureTransferOutcome await_resume() { return std::move(Outcome); }
    };
    struct WaitAwait {
        State &S;
        int Ms;
        std::coroutine_handle<> Awaiter;
        bool Suspended = false;
        bool Passed = false;

        bool await_ready()
        {
            if (S.Async)
                return false;
            S.Ports.Clock->Wait(Ms);
            return true;
        }
        bool await_suspend(std::coroutine_handle<> awaiter)
        {
            Awaiter = awaiter;
            S.Ports.Clock->StartWait(Ms, [this] {
                Passed = true;
                if (Suspended)
                    Awaiter.resume();
            });
            Suspended = !Passed;
            return Suspended;
        }
        void await_resume() {}
    };
    WaitAwait Wait(int ms) { return WaitAwait{*this, ms}; }
    // The PLU update of a run started by Start, when the host drives it from the event loop.
    struct UpdatePluAwait {
        State &S;
        std::coroutine_handle<> Awaiter;
        std::exception_ptr Error;
        bool Suspended = false;
        bool Ended = false;

        bool await_ready() const { return false; }
        bool await_suspend(std::coroutine_handle<> awaiter)
        {
            Awaiter = awaiter;
            try {
                S.Ports.StartUpdatePlu([this] {
                    Ended = true;
                    if (Suspended)
                        Awaiter.resume();
                });
            } catch (...) {
                Error = std::current_exception();
                Ended = true;
            }
            Suspended = !Ended;
            return Suspended;
        }
        void await_resume()
        {
            if (Error)
                std::rethrow_exception(Error);
        }
    };

    // Tries a transfer three times; empty when it went through, else the failure of the last try:
    // an exception's message followed by afterException, or notAnswering with the link's cause
    // of the failed transfer (time-out, port gone, no permission) put in for %s.
    ClosureTask<std::string> Attempt(ClosureTransferRequest request, std::string notAnswering,
                                     std::string afterException)
    {
        std::string failure;
        for (int attempt = 0; attempt < ClosureRunner::Attempts; ++attempt) {
            if (attempt > 0)
                co_await Wait(ClosureRunner::RetryWaitMs);
            // A named awaiter: the compiler mishandles a temporary one that owns strings.
            TransferAwait transfer{*this, request};
            const ClosureTransferOutcome outcome = co_await transfer;
            if (outcome.Failure)
                failure = *outcome.Failure + afterException;
            else if (outcome.Finished && outcome.ErrorCount == 0)
                co_return std::string();
            else
                failure = NotAnswering(notAnswering, outcome.ErrorText);
        }
        co_return failure;
    }
    ClosureTask<bool> ReadTable(TSoubor *file, bool essential);
    ClosureTask<bool> ResetReport(int code, bool allowReset17);
    ClosureTask<Result> Run();

    bool ModemConnected() const { return Ports.Link->ModemLink() && Ports.Link->ModemConnected(); }
    void Done(const std::string &step) const
    {
        if (Ports.StepDone)
            Ports.StepDone(step);
    }

    const TNastaveni &Settings;
    const TMoneyPokladna &Entry;
    TSoubory &Set;
    std::string ProgramFolder;
    ClosureRunnerPorts Ports;

    TMoneyUzaverka Record;
    TMoneyPLUList SentPlu;
    bool FirstRead = true;
    std::vector<int> UnreadFiles;
    // Transfers and waits go through the event loop (Start), not to their end at once.
    bool Async = false;
    ClosureTask<Result> Task;
    std::function<void(const Result &result)> Finished;
};

namespace {

// A task whose awaits all end at once, run to its end.
template <typename T> T RunAtOnce(ClosureTask<T> task)
{
    task.Start({});
    return task.Take();
}

} // namespace

ClosureRunner::ClosureRunner(const TNastaveni &settings, const TMoneyPokladna &entry, TSoubory &set,
                             const platform::Path &programFolder, ClosureRunnerPorts ports)
    : m_state(std::make_unique<State>(settings, entry, set, programFolder.Native(), std::move(ports)))
{}

ClosureRunner::~ClosureRunner() = default;

const TMoneyUzaverka &ClosureRunner::Record() const
{
    return m_state->Record;
}

bool ClosureRunner::ReadClosureTable(TSoubor *file, bool essential)
{
    m_state->Async = false;
    return RunAtOnce(m_state->ReadTable(file, essential));
}

ClosureTask<bool> ClosureRunner::State::ReadTable(TSoubor *file, bool essential)
{
    State &s = *this;
    if (file == nullptr)
        co_return true; // the model has no such file: nothing to keep
    if (s.ModemConnected() && !s.FirstRead)
        co_await s.Wait(RetryWaitMs);
    s.FirstRead = false;

    ClosureTransferRequest request;
    request.Files = {file};
    request.Irc = s.Entry.IRC;
    request.Detail = s.Settings.Detail;
    // Built before the await: the compiler keeps no list of arguments across it.
    std::string notAnswering = FilledText("Pokladna nekomunikuje (tabulka \"%s\")%s", {file->Name});
    std::string afterException = FilledText(" (tabulka \"%s\")", {file->Name});
    const std::string failure = co_await s.Attempt(request, std::move(notAnswering), std::move(afterException));
    if (failure.empty())
        co_return true;
    s.Log(kError, failure);
    if (essential)
        co_return false;
    s.Record.Status |= TMoneyUzaverka::StatusReportMissing;
    s.UnreadFiles.push_back(file->Number);
    co_return true;
}

bool ClosureRunner::ResetClosureReport(int code, bool allowReset17)
{
    m_state->Async = false;
    return RunAtOnce(m_state->ResetReport(code, allowReset17));
}

ClosureTask<bool> ClosureRunner::State::ResetReport(int code, bool allowReset17)
{
    State &s = *this;
    TSoubor *file = s.Set.ResetCommand(code);
    if (s.ModemConnected())
        co_await s.Wait(RetryWaitMs);
    ClosureTransferRequest request;
    if (file)
        request.Files = {file};
    request.Send = true;
    request.AllowReset17 = allowReset17;
    request.Irc = s.Entry.IRC;
    request.Detail = s.Settings.Detail;
    std::string failure =
        FilledText("Pokladna nekomunikuje.\r\rNelze provést reset \"%s\".", {std::to_string(code)});
    if (file) {
        // Built before the await: the compiler keeps no list of arguments across it.
        std::string notAnswering =
            FilledText("Pokladna nekomunikuje%s\r\rNelze provést reset \"%s\".", {std::string("%s"), file->Name});
        std::string afterException = FilledText("\r\rNelze provést reset \"%s\".", {file->Name});
        failure = co_await s.Attempt(request, std::move(notAnswering), std::move(afterException));
    }
    if (failure.empty())
        co_return true;
    s.Log(kError, failure);
    s.Record.Status |= TMoneyUzaverka::StatusResetFailed;
    co_return false;
}

void ClosureRunner::NamePluReport(TSoubor &report, const TSoubor *plu, const TSoubor *longNames,
                                  const TMoneyPLUList &sentPlu, int32_t *status,
                                  const std::function<void(const std::string &, const std::string &)> &log,
                                  const std::function<void()> &pump)
{
    // One pass over each copy instead of one per report row: the last PLU row of a code gives
    // its name, every second-name row of it is appended in file order.
    std::unordered_map<std::string, std::string> names;
    std::unordered_map<std::string, std::string> suffixes;
    if (plu) {
        names.reserve(static_cast<size_t>(plu->RowCount()));
        for (const auto &row : plu->Rows())
            names[row->GetCell(1)] = row->GetCell(2);
    }
    if (longNames) {
        suffixes.reserve(static_cast<size_t>(longNames->RowCount()));
        for (const auto &row : longNames->Rows())
            suffixes[row->GetCell(1)] += row->GetCell(2);
    }
    for (const auto &row : report.Rows()) {
        if (pump)
            pump();
        const std::string code = row->GetCell(3);
        const auto name = names.find(code);
        std::string text = name == names.end() ? std::string("PLU") : name->second;
        const auto suffix = suffixes.find(code);
        if (suffix != suffixes.end())
            text += suffix->second;
        row->SetCell(1, text);
        if (sentPlu.FindPLU(code) == nullptr) {
            log(kError,
                FilledText(
                    "V pokladně je PLU s prodejním kódem/EAN \"%s\", které nebylo zavedeno do programu.",
                    {code}));
            *status |= TMoneyUzaverka::StatusUnknownPLU;
        }
    }
}

ClosureRunner::Result ClosureRunner::RunClosure()
{
    m_state->Async = false;
    return RunAtOnce(m_state->Run());
}

void ClosureRunner::Start(std::function<void(const Result &result)> finished)
{
    State &s = *m_state;
    s.Async = true;
    s.Finished = std::move(finished);
    s.Task = s.Run();
    s.Task.Start([&s] {
        Result result;
        try {
            result = s.Task.Take();
        } catch (...) {
        }
        // The owner may destroy the runner, this state and the task with it.
        const std::function<void(const Result &)> finished = std::move(s.Finished);
        s.Finished = nullptr;
        if (finished)
            finished(result);
    });
}

bool ClosureRunner::Running() const
{
    return m_state->Async && m_state->Task.Running();
}

ClosureTask<ClosureRunner::Result> ClosureRunner::State::Run()
{
    State &s = *this;
    Result result;
    const auto log = [&s](const std::string &tag, const std::string &text) { s.Log(tag.c_str(), text); };
    try {
        const QDateTime started = s.Ports.Clock->Now();
        s.Log(kOrdinary, std::string(87, '-'));
        s.Log(kOrdinary, FilledText("Spuštění automatické uzávěrky pokladny \"%s\" čas: \"%s\"",
                                    {s.Entry.Name, platform::SystemEnvironment::FormatDateTime(started)}));

        // 2. The closure folder.
        const std::string folder = s.ProgramFolder + "Uzaverky/";
        QDir().mkpath(QString::fromStdString(folder));
        if (!QFileInfo(QString::fromStdString(folder)).isDir()) {
            s.Log(kError,
                  FilledText("Nemohu vytvořit adresář \"%s\" pro uchování aktuálních finančních zpráv.",
                             {platform::FromQ(QDir::toNativeSeparators(QString::fromStdString(folder)))}));
            co_return result;
        }

        // One closure of a register at a time, also with another program on this folder: the
        // second would read and reset the same reports.
        bool busy = false;
        std::string lockError;
        const std::unique_ptr<platform::FileLock> runLock = platform::FileLock::TakeShort(
            InterruptedClosures::RunLockPath(s.ProgramFolder, s.Entry.Number), 0, &lockError, &busy);
        if (!runLock) {
            s.Log(
                kError,
                busy ? FilledText("Uzávěrka pokladny \"%s\" již probíhá v jiném programu; tato se neprovede.",
                                  {s.Entry.Name})
                     : platform::FromQ(QString::fromStdString(lockError)));
            co_return result;
        }
        for (const std::string &path :
             platform::StaleTemporaries::Remove({s.ProgramFolder, folder, s.Entry.Import.Native(), s.Entry.Export.Native()},
                                                platform::StaleTemporaries::Threshold()))
            s.Log(kOrdinary,
                  FilledText("Odstraněn dočasný soubor \"%s\" přerušeného zápisu.",
                             {platform::FromQ(QDir::toNativeSeparators(QString::fromStdString(path)))}));
        // Tables whose closure's PLU reset is undecided wait for this closure's PLU report.
        std::vector<std::string> undecided;
        InterruptedClosures::SetAside(s.ProgramFolder, s.Entry, s.Ports.Clock->Now(), log, &undecided);
        std::string taken;
        const QDateTime dated =
            FreeClosureMoment(s.ProgramFolder, static_cast<uint32_t>(s.Entry.Number), started, &taken);
        // Nothing went wrong: the closure is kept whole under the next free second.
        if (!taken.empty())
            s.Log(
                kOrdinary,
                FilledText("Soubor uzávěrky \"%s\" již patří jiné uzávěrce této pokladny; tato uzávěrka bude "
                           "uložena s časem \"%s\".",
                           {platform::FromQ(QDir::toNativeSeparators(QString::fromStdString(taken))),
                            platform::SystemEnvironment::FormatDateTime(dated)}));

        // 3. The record and the PLU last sent.
        if (s.Ports.SetClosureRunning)
            s.Ports.SetClosureRunning(true);
        s.Record = TMoneyUzaverka{};
        s.Record.Number = static_cast<uint32_t>(s.Entry.Number);
        s.Record.DateTime = closure_time::FromDateTime(dated);
        s.Record.Periodic = s.Entry.Period ? 1 : 0;
        s.FirstRead = true;
        s.UnreadFiles.clear();
        IClosureProgress *progress = s.Ports.Progress;
        try {
            s.SentPlu.LoadFromFile(SentPluFileName(s.Entry));

            // 4. The progress window.
            if (progress) {
                progress->StartAnimation();
                progress->SetRegisterName(s.Entry.Name);
                progress->SetStepCaption(1, s.Entry.Period
                                                ? FilledText("2. Načítám zprávu \"PLU periodická\"")
                                                : FilledText("2. Načítám zprávu \"PLU denní\""));
                progress->SetStep(0);
                progress->Show(s.Settings.Detail);
                progress->Pump();
            }

            // 5. The link.
            bool go = true;
            if (s.Ports.Link->ModemLink() && !s.Ports.Link->ModemConnected()) {
                s.Ports.Link->DialModem();
                if (s.Ports.Link->ModemConnected()) {
                    result.Dialled = true;
                } else {
                    s.Log(kError, s.Ports.Link->ModemStatusText());
                    go = false;
                }
            }

            // 6. The PLU report and the PLU names.
            TSoubor *report = s.Set.GetSoubor(s.Entry.PLUReportFile());
            if (go) {
                s.Step(1);
                go = co_await s.ReadTable(report, true);
                if (go && report)
                    InterruptedClosures::Decide(s.ProgramFolder, s.Entry, undecided, *report, s.Ports.Clock->Now(),
                                                log);
                if (go)
                    go = co_await s.ReadTable(s.Set.JournalCopy(RegisterFile::Plu), false);
                if (go && s.Entry.LongNames)
                    go = co_await s.ReadTable(s.Set.JournalCopy(RegisterFile::LongPluNames), false);
            }

            // 7. Names of the sold PLU; codes never sent.
            if (go && report) {
                s.Step(2);
                if (progress)
                    progress->SetBusyCursor(true);
                NamePluReport(*report, s.Set.JournalCopy(RegisterFile::Plu),
                              s.Entry.LongNames ? s.Set.JournalCopy(RegisterFile::LongPluNames) : nullptr,
                              s.SentPlu, &s.Record.Status, log, [&s] { s.Pump(); });
                if (progress)
                    progress->SetBusyCursor(false);
            }

            // 8. The other reports and the journal.
            const bool journal = s.Settings.Journale && ClosureReportWriter::IsJournalModel(s.Entry.Type);
            if (go) {
                s.Step(3);
                const bool fiscal = s.Entry.Fiskal;
                const std::pair<TSoubor *, bool> reports[] = {
                    {s.Set.GetSoubor(s.Entry.FinancialReportFile()), true},
                    {s.Set.GetSoubor(s.Entry.DepartmentReportFile()), true},
                    {s.Set.GetSoubor(s.Entry.LinkPLUReportFile()), false},
                    {s.Set.GetSoubor(s.Entry.ClerkReportFile()), false},
                    {s.Set.GetSoubor(ClosureReportWriter::DeviceReportFile), false}};
                for (const auto &[file, essential] : reports)
                    if (go)
                        go = co_await s.ReadTable(file, essential);
                if (go && journal) {
                    static constexpr int kJournalCopies[] = {1, 4, 6, 8, 16, 30};
                    for (int number : kJournalCopies)
                        if (go)
                            go = co_await s.ReadTable(s.Set.JournalCopy(number), fiscal);
                    if (go && fiscal)
                        go = co_await s.ReadTable(s.Set.GetSoubor(RegisterFile::LogoMessages), true);
                    if (go)
                        go = co_await s.ReadTable(s.Set.GetSoubor(RegisterFile::Journal), fiscal);
                }
            }

            // 9. The closure file.
            if (go) {
                s.Step(4);
                if (progress)
                    progress->SetBusyCursor(true);
                go = SaveClosureReports(s.Set, s.Entry, s.Record, s.Settings.Journale, s.ProgramFolder,
                                        [&s] { s.Pump(); }, log);
                if (progress)
                    progress->SetBusyCursor(false);
            }

            if (go)
                s.Done("closure-file");

            // 10. The goods movements for the accounting package, waiting for the resets.
            std::string pendingImport;
            if (go) {
                s.Step(5);
                if (s.Ports.WriteImport) {
                    go = s.Ports.WriteImport(s.Record, s.SentPlu);
                } else {
                    pendingImport =
                        InterruptedClosures::PendingImportName(ClosureFileName(s.Record, s.ProgramFolder));
                    go = report != nullptr && WriteMoneyImportFile(
                                                  s.Record, *report, s.SentPlu, s.Entry, s.ProgramFolder, log,
                                                  [&s] { return s.Ports.Clock->Now(); }, pendingImport);
                    if (!go)
                        pendingImport.clear();
                }
            }
            if (go)
                s.Done("import");
            // Until the final status replaces it, the index record carries what is still open:
            // a run killed among the resets leaves a record that does not claim them done, and
            // the next closure of the register learns from it whether the PLU report was zeroed
            // and the table handed over.
            int32_t open = TMoneyUzaverka::StatusResetFailed | TMoneyUzaverka::StatusPluResetOpen |
                           TMoneyUzaverka::StatusPluResetNotAsked |
                           (pendingImport.empty() ? 0 : TMoneyUzaverka::StatusNotHandedOver);
            const auto recordOpen = [&] {
                TMoneyUzaverka provisional = s.Record;
                provisional.Status |= open;
                std::string error;
                if (ClosureIndex(s.ProgramFolder + ClosureIndex::FileName).RewriteLast(provisional, &error))
                    return true;
                s.Log(kError, error);
                return false;
            };
            // The sales go to the package once the register's PLU report is zeroed, so that the
            // next closure does not read them again; else the table is set aside.
            const auto handImport = [&](bool pluReportReset) {
                if (pendingImport.empty())
                    return;
                const std::string &importFolder = s.Entry.Import.Native();
                const std::string pendingPath =
                    (importFolder.empty() || importFolder.back() == '/' ? importFolder : importFolder + "/") +
                    pendingImport;
                if (pluReportReset) {
                    if (MoneyImportWriter(log).Publish(s.Entry.Import, pendingImport, s.Ports.Clock->Now())) {
                        open &= ~TMoneyUzaverka::StatusNotHandedOver;
                        recordOpen();
                    } else {
                        // The table waits for the next closure, which hands it over.
                        s.Record.Status |= TMoneyUzaverka::StatusNotHandedOver;
                        s.Log(kError,
                              FilledText("Přehled prodejů se předá při příští uzávěrce pokladny \"%s\".",
                                         {s.Entry.Name}));
                    }
                    s.Done("hand-over");
                } else {
                    const std::string moved = InterruptedClosures::MoveAside(s.ProgramFolder, pendingPath);
                    s.Log(
                        kError,
                        FilledText("Zpráva PLU nebyla vynulována, proto se přehled prodejů do Money nepředá; "
                                   "tytéž prodeje načte příští uzávěrka. Přehled byl odložen jako \"%s\".",
                                   {platform::FromQ(QDir::toNativeSeparators(
                                       QString::fromStdString(moved.empty() ? pendingPath : moved)))}));
                }
                pendingImport.clear();
            };

            // 11. The index record.
            if (go) {
                const std::string total =
                    FindCellByKeys(s.Set.GetSoubor(s.Entry.FinancialReportFile()), 3, 4, 3, "0");
                long long hundredths = 0;
                try {
                    hundredths = std::stoll(total);
                } catch (const std::exception &) {
                    hundredths = 0;
                }
                s.Record.GrossTotal = static_cast<double>(hundredths) / 100.0;
                ClosureIndex index(s.ProgramFolder + ClosureIndex::FileName);
                std::string error;
                TMoneyUzaverka provisional = s.Record;
                provisional.Status |= open;
                if (index.Append(provisional, &error)) {
                    result.IndexWritten = true;
                    s.Done("index");
                } else {
                    s.Log(kError, error);
                    go = false;
                }
            }
            if (!go)
                handImport(false);

            // 12. The resets.
            if (go) {
                s.Step(7);
                ResetPlanInput input;
                input.Fiscal = s.Entry.Fiskal;
                input.Period = s.Entry.Period;
                input.ResetFinReport = s.Settings.ResetFinReport;
                input.Journale = s.Settings.Journale;
                input.ResetJournale = s.Settings.ResetJournale;
                input.JournalModel = ClosureReportWriter::IsJournalModel(s.Entry.Type);
                input.UnreadFiles = s.UnreadFiles;
                for (const PlannedReset &reset : ResetPlan(input)) {
                    if (reset.UnreadFile != 0) {
                        TSoubor *command = s.Set.ResetCommand(reset.Code);
                        s.Log(kError, FilledText("Zpráva \"%s\" nebyla načtena, reset \"%s\" se neprovede.",
                                                 {FileName(s.Set.GetSoubor(reset.UnreadFile)),
                                                  command ? command->Name : std::to_string(reset.Code)}));
                        s.Record.Status |= TMoneyUzaverka::StatusResetFailed;
                        continue;
                    }
                    const bool pluReport =
                        reset.Code == (s.Entry.Period ? PluReportResetPeriodic : PluReportResetDaily);
                    if (pluReport) {
                        // The intent goes to the index before the register is asked: killed
                        // before the answer is recorded, the next closure learns from the
                        // register's PLU report whether it was zeroed. Without the record the
                        // register is not asked, and keeps the sales for the next closure.
                        open &= ~TMoneyUzaverka::StatusPluResetNotAsked;
                        if (!recordOpen()) {
                            open |= TMoneyUzaverka::StatusPluResetNotAsked;
                            TSoubor *command = s.Set.ResetCommand(reset.Code);
                            s.Log(kError, FilledText("Záměr vynulovat zprávu PLU se nepodařilo zapsat, reset \"%s\" "
                                                     "se neprovede; tytéž prodeje načte příští uzávěrka.",
                                                     {command ? command->Name : std::to_string(reset.Code)}));
                            s.Record.Status |= TMoneyUzaverka::StatusResetFailed;
                            handImport(false);
                            continue;
                        }
                        s.Done("plu-reset-asked");
                    }
                    // The journal of a fiscal register may be cleared: this run read and kept it.
                    const bool done = co_await s.ResetReport(reset.Code, reset.Code == 17);
                    if (pluReport)
                        s.Done("plu-reset-answered");
                    if (pluReport && done) {
                        // Recorded before the hand-over: killed in between, the next closure
                        // knows the sales are in no register report and hands the table over.
                        open &= ~TMoneyUzaverka::StatusPluResetOpen;
                        recordOpen();
                    }
                    s.Done("reset-" + std::to_string(reset.Code));
                    if (pluReport)
                        handImport(done);
                }
                handImport(false);

                // 13. The final status.
                ClosureIndex index(s.ProgramFolder + ClosureIndex::FileName);
                std::string error;
                if (!index.RewriteLast(s.Record, &error)) {
                    s.Log(kError, error);
                    go = false;
                } else {
                    s.Done("final");
                }
            }

            // 14. The end.
            if (go) {
                s.Step(8);
                if (progress)
                    progress->StopAnimation();
                result.Completed = true;
                s.Log(kOrdinary, FilledText("Konec uzávěrky pokladny \"%s\". Status: %d  čas: \"%s\"",
                                            {s.Entry.Name, std::to_string(s.Record.Status),
                                             platform::SystemEnvironment::FormatDateTime(
                                                 closure_time::ToDateTime(s.Record.DateTime))}));
            }
        } catch (const std::exception &e) {
            s.Log(kError, e.what());
        }

        // The clean-up.
        if (progress) {
            progress->StopAnimation();
            progress->Hide();
        }
        if (s.Ports.SetClosureRunning)
            s.Ports.SetClosureRunning(false);
        result.Record = s.Record;
        if (result.Completed) {
            try {
                if (s.Async && s.Ports.StartUpdatePlu) {
                    UpdatePluAwait update{s};
                    co_await update;
                } else if (s.Ports.UpdatePlu) {
                    s.Ports.UpdatePlu();
                }
            } catch (const std::exception &e) {
                s.Log(kError, e.what());
            }
        }
        if (result.Dialled) {
            s.CommLog("Zavesuji modem");
            s.Ports.Link->HangUpModem();
            s.CommLog("Stav modemu " + std::to_string(s.Ports.Link->ModemStateNumber()));
        }
    } catch (const std::exception &e) {
        s.Log(kError, e.what());
    } catch (...) {
        s.Log(kError, "?");
    }
    s.SentPlu.Clear();
    co_return result;
}
