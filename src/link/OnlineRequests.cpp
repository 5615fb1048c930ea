#include "link/OnlineRequests.h"

#include "link/TNastaveni.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <QTimer>

namespace {

// The answer when the open data set lacks a file the request needs (or there is none).
constexpr const char *kNoFile = "?";

} // namespace

void OnlineRequests::FillRequestRecord(TSoubor &file67, const std::string &plu, const std::string &table)
{
    if (file67.RowCount() == 0)
        file67.AddRow(-1, "");
    TRadek &row = file67.Row(0);
    row.SetCell(0, "1");
    row.SetCell(1, plu);
    row.SetCell(2, table);
}

struct OnlineRequests::Active {
    TSoubory *Set = nullptr;
    std::vector<Phase> Phases;
    size_t Next = 0;
    bool Cursor = false;
    Answer Reply;
    // Which request this is: a runner's answer for another one is not this one's.
    std::uint64_t Serial = 0;
};

OnlineRequests::OnlineRequests(IOnlineHost &host, SilentTransfer &runner)
    : m_host(host), m_runner(runner), m_context(std::make_unique<QObject>())
{
}

OnlineRequests::~OnlineRequests()
{
    // The runner's callback points here: the run ends now, and what it held is let go.
    if (m_active) {
        m_runner.Cancel();
        if (m_active->Cursor)
            m_host.SetBusyCursor(false);
        m_host.SetCommBusy(false);
        m_active.reset();
    }
    m_context.reset(); // the refusals waiting for the event loop go unanswered
    if (m_holds > 0) {
        m_holds = 0;
        m_host.ResumeAutoClosure();
    }
}

void OnlineRequests::Answer::operator()(const OnlineResult &result) const
{
    if (HasReceiver && Receiver.isNull())
        return;
    if (Call)
        Call(result);
}

void OnlineRequests::Hold()
{
    if (m_holds++ == 0)
        m_host.SuspendAutoClosure();
}

void OnlineRequests::Release()
{
    if (m_holds > 0 && --m_holds == 0)
        m_host.ResumeAutoClosure();
}

void OnlineRequests::Refuse(const OnlineResult &result, Answer answer, bool held)
{
    QTimer::singleShot(0, m_context.get(), [this, result, answer = std::move(answer), held] {
        if (held)
            Release();
        answer(result);
    });
}

template <typename MakePhases>
void OnlineRequests::Request(UserRight right, bool busyCursor, QObject *receiver, Done done,
                             MakePhases makePhases)
{
    Answer answer{receiver, receiver != nullptr, std::move(done)};
    // While another communication runs, it holds the closure bracket: the bracket is not
    // counted, so taking and letting go of it here would let a closure in under that one.
    const bool linkFree = !m_host.IsCommBusy() && !m_active && !m_runner.Running();
    if (linkFree)
        Hold();
    OnlineResult refused;
    if (!m_host.HasRight(right)) {
        // Shown once; the window stops polling on Denied instead of asking again every tick.
        refused.Error = LoadLangString(NoRightStringId);
        refused.Denied = true;
        m_host.ShowNoRight(refused.Error);
        Refuse(refused, std::move(answer), linkFree);
        return;
    }
    if (!linkFree) {
        refused.Error = LoadLangString(BusyStringId);
        Refuse(refused, std::move(answer), false);
        return;
    }
    TSoubory *set = m_host.OpenSet();
    auto active = std::make_unique<Active>();
    if (set == nullptr || !makePhases(*set, active->Phases)) {
        refused.Error = kNoFile;
        Refuse(refused, std::move(answer), true);
        return;
    }
    active->Set = set;
    active->Serial = ++m_serial;
    active->Cursor = busyCursor;
    active->Reply = std::move(answer);
    m_active = std::move(active);
    m_host.SetCommBusy(true);
    if (busyCursor)
        m_host.SetBusyCursor(true);
    RunNextPhase();
}

void OnlineRequests::RunNextPhase()
{
    Active &active = *m_active;
    if (active.Next == active.Phases.size()) {
        Finish({});
        return;
    }
    const Phase &phase = active.Phases[active.Next++];
    SilentTransfer::Request request;
    request.Files = phase.Files;
    request.Send = phase.Send;
    request.Options.JournalLineLimit = phase.JournalLimit;
    const bool started =
        m_runner.Start(m_host.Settings(), *active.Set, request, [this, serial = active.Serial](SilentTransfer::Outcome outcome) {
            if (!Follows(serial))
                return;
            if (!outcome.Ok()) {
                OnlineResult failed;
                failed.Error = outcome.ErrorText;
                Finish(failed);
                return;
            }
            RunNextPhase();
        });
    if (!started) {
        // Checked before the first phase; a second user of the runner would be a fault here.
        OnlineResult busy;
        busy.Error = LoadLangString(BusyStringId);
        QTimer::singleShot(0, m_context.get(), [this, busy, serial = active.Serial] {
            if (Follows(serial))
                Finish(busy);
        });
    }
}

bool OnlineRequests::Follows(std::uint64_t serial) const
{
    return m_active != nullptr && m_active->Serial == serial;
}

void OnlineRequests::Finish(const OnlineResult &result)
{
    const std::unique_ptr<Active> ended = std::move(m_active);
    if (ended->Cursor)
        m_host.SetBusyCursor(false);
    m_host.SetCommBusy(false);
    Release();
    ended->Reply(result);
}

namespace {

// Appends the files to the list; false when one is missing.
bool AddFiles(std::vector<TSoubor *> &list, std::initializer_list<TSoubor *> files)
{
    for (TSoubor *file : files) {
        if (file == nullptr)
            return false;
        list.push_back(file);
    }
    return true;
}

bool AddCopies(const TSoubory &set, std::vector<TSoubor *> &list, std::initializer_list<int> numbers)
{
    for (int number : numbers) {
        TSoubor *copy = set.JournalCopy(number);
        if (copy == nullptr)
            return false;
        list.push_back(copy);
    }
    return true;
}

} // namespace

void OnlineRequests::RequestFinOnline(QObject *receiver, Done done)
{
    Request(UserRight::OnlineReport, false, receiver, std::move(done),
            [](TSoubory &set, std::vector<Phase> &phases) {
                Phase read;
                phases.push_back(read);
                return AddFiles(phases.back().Files, {set.GetSoubor(RegisterFile::ShortFinancial)});
            });
}

void OnlineRequests::RequestJournalOnline(int lastLine, bool firstPoll, QObject *receiver, Done done)
{
    const UserRight right = UserRight::OnlineJournal;
    Request(right, true, receiver, std::move(done),
            [lastLine, firstPoll](TSoubory &set, std::vector<Phase> &phases) {
                Phase read;
                read.JournalLimit = lastLine;
                if (firstPoll && !AddCopies(set, read.Files, {1, 3, 4, 6, 8, 16, 30}))
                    return false;
                phases.push_back(read);
                return AddFiles(phases.back().Files, {set.GetSoubor(RegisterFile::OnlineJournal)});
            });
}

bool OnlineRequests::AskThenRead(TSoubory &set, std::vector<Phase> &phases, RegisterFile answerFile,
                                 const std::string &plu, const std::string &table)
{
    TSoubor *request = set.GetSoubor(RegisterFile::OnlineRequest);
    TSoubor *answer = set.GetSoubor(answerFile);
    if (request == nullptr || answer == nullptr)
        return false;
    FillRequestRecord(*request, plu, table);
    Phase send;
    send.Send = true;
    send.Files = {request};
    Phase read;
    read.Files = {answer};
    phases = {send, read};
    return true;
}

void OnlineRequests::RequestPluOnlineStart(QObject *receiver, Done done)
{
    Request(UserRight::OnlinePlu, false, receiver, std::move(done),
            [](TSoubory &set, std::vector<Phase> &phases) {
                phases.emplace_back();
                return AddCopies(set, phases.back().Files, {3});
            });
}

void OnlineRequests::RequestPluOnline(const std::string &plu, QObject *receiver, Done done)
{
    Request(UserRight::OnlinePlu, false, receiver, std::move(done),
            [&plu](TSoubory &set, std::vector<Phase> &phases) {
                return AskThenRead(set, phases, RegisterFile::OnlinePlu, plu, "0");
            });
}

void OnlineRequests::ReadOpenTables(bool firstPoll, QObject *receiver, Done done)
{
    Request(UserRight::OnlineTables, false, receiver, std::move(done),
            [firstPoll](TSoubory &set, std::vector<Phase> &phases) {
                Phase read;
                if (firstPoll && !AddCopies(set, read.Files, {1, 3, 6, 30}))
                    return false;
                phases.push_back(read);
                return AddFiles(phases.back().Files, {set.GetSoubor(RegisterFile::OpenTables)});
            });
}

void OnlineRequests::ReadTableDetail(const std::string &table, QObject *receiver, Done done)
{
    Request(UserRight::OnlineTables, false, receiver, std::move(done),
            [&table](TSoubory &set, std::vector<Phase> &phases) {
                return AskThenRead(set, phases, RegisterFile::OpenTableDetail, "0", table);
            });
}
