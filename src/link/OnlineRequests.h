#pragma once

#include "link/SilentTransfer.h"
#include "model/files/RegisterFileNo.h"

#include <string>

class TNastaveni;
class TSoubory;

// What the online requests need of the program: the closure bracket, the communication flag,
// the logged-in user's rights and the open data set. The main window gives it; tests give a
// plain object.
class IOnlineHost {
public:
    virtual ~IOnlineHost() = default;
    virtual void SuspendAutoClosure() = 0;
    virtual void ResumeAutoClosure() = 0;
    virtual bool IsCommBusy() const = 0;
    virtual void SetCommBusy(bool busy) = 0;
    virtual bool HasRight(UserRight right) const = 0;
    // Tells the user that the right is missing (a warning box with text).
    virtual void ShowNoRight(const std::string &text) = 0;
    // The hourglass around the journal poll.
    virtual void SetBusyCursor(bool) {}
    virtual TNastaveni &Settings() = 0;
    // nullptr without an open data set.
    virtual TSoubory *OpenSet() = 0;
};

// The answer of one online request: the error text the window shows (empty on success) and
// whether the user lacks the right, in which case the window stops polling.
struct OnlineResult {
    std::string Error;
    bool Denied = false;
    bool Ok() const { return Error.empty(); }
};

// The six requests of the online windows. Each runs inside the closure bracket, refuses without
// the user's right or while another communication runs, and otherwise is one or two silent
// transfers into the register files of the open data set (the name copies among them). A
// two-phase request reads only after its send went through. Texts are code page 1250.
class OnlineRequests {
public:
    static constexpr int NoRightStringId = 759;
    static constexpr int BusyStringId = 131;

    OnlineRequests(IOnlineHost &host, SilentTransfer &runner) : m_host(host), m_runner(runner) {}

    IOnlineHost &Host() { return m_host; }
    SilentTransfer &Runner() { return m_runner; }

    // File 85.
    OnlineResult RequestFinOnline();
    // File 88 down to lastLine; on the first poll the name copies of 1, 3, 4, 6, 8, 16, 30 before.
    OnlineResult RequestJournalOnline(int lastLine, bool firstPoll);
    // The PLU name copy (file 3).
    OnlineResult RequestPluOnlineStart();
    // Asks for one PLU through file 67, then reads file 90.
    OnlineResult RequestPluOnline(const std::string &plu);
    // File 89; on the first poll the name copies of 1, 3, 6, 30 before.
    OnlineResult ReadOpenTables(bool firstPoll);
    // Asks for one table through file 67, then reads file 91.
    OnlineResult ReadTableDetail(const std::string &table);

    // The request record of file 67: row 0 (added when the file is empty) := "1", plu, table.
    static void FillRequestRecord(TSoubor &file67, const std::string &plu, const std::string &table);

private:
    struct Phase {
        std::vector<TSoubor *> Files;
        bool Send = false;
        int JournalLimit = -1;
    };
    // The common frame: bracket, right, busy flag; phases run in order while they succeed.
    template <typename MakePhases>
    OnlineResult Request(UserRight right, bool busyCursor, MakePhases makePhases);

    IOnlineHost &m_host;
    SilentTransfer &m_runner;
};
