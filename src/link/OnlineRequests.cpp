#include "link/OnlineRequests.h"

#include "link/TNastaveni.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

namespace {

// The answer when the open data set lacks a file the request needs (or there is none).
constexpr const char *kNoFile = "?";

class ClosureBracket {
public:
    explicit ClosureBracket(IOnlineHost &host) : m_host(host) { m_host.SuspendAutoClosure(); }
    ~ClosureBracket() { m_host.ResumeAutoClosure(); }
    ClosureBracket(const ClosureBracket &) = delete;
    ClosureBracket &operator=(const ClosureBracket &) = delete;

private:
    IOnlineHost &m_host;
};

// The communication flag and the hourglass for the length of the transfers, on every way out.
class BusyScope {
public:
    BusyScope(IOnlineHost &host, bool cursor) : m_host(host), m_cursor(cursor)
    {
        m_host.SetCommBusy(true);
        if (m_cursor)
            m_host.SetBusyCursor(true);
    }
    ~BusyScope()
    {
        if (m_cursor)
            m_host.SetBusyCursor(false);
        m_host.SetCommBusy(false);
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    IOnlineHost &m_host;
    bool m_cursor;
};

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

template <typename MakePhases>
OnlineResult OnlineRequests::Request(UserRight right, bool busyCursor, MakePhases makePhases)
{
    ClosureBracket bracket(m_host);
    OnlineResult result;
    if (!m_host.HasRight(right)) {
        // Shown once; the window stops polling on Denied instead of asking again every tick.
        result.Error = LoadLangString(NoRightStringId);
        result.Denied = true;
        m_host.ShowNoRight(result.Error);
        return result;
    }
    if (m_host.IsCommBusy()) {
        result.Error = LoadLangString(BusyStringId);
        return result;
    }
    TSoubory *set = m_host.OpenSet();
    std::vector<Phase> phases;
    if (set == nullptr || !makePhases(*set, phases)) {
        result.Error = kNoFile;
        return result;
    }
    BusyScope busy(m_host, busyCursor);
    for (const Phase &phase : phases) {
        const SilentTransfer::Outcome outcome =
            m_runner.Run(m_host.Settings(), *set, phase.Files, phase.Send, phase.JournalLimit);
        if (!outcome.Ok()) {
            result.Error = outcome.ErrorText;
            break;
        }
    }
    return result;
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

OnlineResult OnlineRequests::RequestFinOnline()
{
    return Request(UserRight::OnlineReport, false, [](TSoubory &set, std::vector<Phase> &phases) {
        Phase read;
        phases.push_back(read);
        return AddFiles(phases.back().Files, {set.GetSoubor(RegisterFile::ShortFinancial)});
    });
}

OnlineResult OnlineRequests::RequestJournalOnline(int lastLine, bool firstPoll)
{
    const UserRight right = UserRight::OnlineJournal;
    return Request(right, true, [lastLine, firstPoll](TSoubory &set, std::vector<Phase> &phases) {
        Phase read;
        read.JournalLimit = lastLine;
        if (firstPoll && !AddCopies(set, read.Files, {1, 3, 4, 6, 8, 16, 30}))
            return false;
        phases.push_back(read);
        return AddFiles(phases.back().Files, {set.GetSoubor(RegisterFile::OnlineJournal)});
    });
}

OnlineResult OnlineRequests::RequestPluOnlineStart()
{
    return Request(UserRight::OnlinePlu, false, [](TSoubory &set, std::vector<Phase> &phases) {
        phases.emplace_back();
        return AddCopies(set, phases.back().Files, {3});
    });
}

OnlineResult OnlineRequests::RequestPluOnline(const std::string &plu)
{
    return Request(UserRight::OnlinePlu, false, [&plu](TSoubory &set, std::vector<Phase> &phases) {
        TSoubor *request = set.GetSoubor(RegisterFile::OnlineRequest);
        TSoubor *answer = set.GetSoubor(RegisterFile::OnlinePlu);
        if (request == nullptr || answer == nullptr)
            return false;
        FillRequestRecord(*request, plu, "0");
        Phase send;
        send.Send = true;
        send.Files = {request};
        Phase read;
        read.Files = {answer};
        phases = {send, read};
        return true;
    });
}

OnlineResult OnlineRequests::ReadOpenTables(bool firstPoll)
{
    return Request(UserRight::OnlineTables, false, [firstPoll](TSoubory &set, std::vector<Phase> &phases) {
        Phase read;
        if (firstPoll && !AddCopies(set, read.Files, {1, 3, 6, 30}))
            return false;
        phases.push_back(read);
        return AddFiles(phases.back().Files, {set.GetSoubor(RegisterFile::OpenTables)});
    });
}

OnlineResult OnlineRequests::ReadTableDetail(const std::string &table)
{
    return Request(UserRight::OnlineTables, false, [&table](TSoubory &set, std::vector<Phase> &phases) {
        TSoubor *request = set.GetSoubor(RegisterFile::OnlineRequest);
        TSoubor *answer = set.GetSoubor(RegisterFile::OpenTableDetail);
        if (request == nullptr || answer == nullptr)
            return false;
        FillRequestRecord(*request, "0", table);
        Phase send;
        send.Send = true;
        send.Files = {request};
        Phase read;
        read.Files = {answer};
        phases = {send, read};
        return true;
    });
}
