#pragma once

#include "link/SilentTransfer.h"
#include "model/files/RegisterFileNo.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The six requests of the online windows. Each starts at once and ends from the event loop,
// where done gets its result: it refuses without the user's right or while another
// communication runs, and otherwise runs one or two silent transfers, one after the other, into
// the register files of the open data set (the name copies among them). A two-phase request
// reads only after its send went through. The closure bracket, the communication flag and the
// hourglass are held from the start until just before done is called, on every way out; a
// request refused because another communication runs leaves the bracket to that one. A
// receiver destroyed before the end is not called (a window closed and freed meanwhile); the
// transfer still runs to its end and lets go of all it holds. Destroying this object ends a
// running request without calling done. Texts are code page 1250.
class OnlineRequests {
public:
    static constexpr int NoRightStringId = 759;
    static constexpr int BusyStringId = 131;

    using Done = std::function<void(const OnlineResult &result)>;

    OnlineRequests(IOnlineHost &host, SilentTransfer &runner);
    ~OnlineRequests();
    OnlineRequests(const OnlineRequests &) = delete;
    OnlineRequests &operator=(const OnlineRequests &) = delete;

    IOnlineHost &Host() { return m_host; }
    SilentTransfer &Runner() { return m_runner; }
    // A request's transfers are under way.
    bool Running() const { return m_active != nullptr; }

    // receiver: the window the answer is for (nullptr: done is always called).
    // File 85.
    void RequestFinOnline(QObject *receiver, Done done);
    // File 88 down to lastLine; on the first poll the name copies of 1, 3, 4, 6, 8, 16, 30 before.
    void RequestJournalOnline(int lastLine, bool firstPoll, QObject *receiver, Done done);
    // The PLU name copy (file 3).
    void RequestPluOnlineStart(QObject *receiver, Done done);
    // Asks for one PLU through file 67, then reads file 90.
    void RequestPluOnline(const std::string &plu, QObject *receiver, Done done);
    // File 89; on the first poll the name copies of 1, 3, 6, 30 before.
    void ReadOpenTables(bool firstPoll, QObject *receiver, Done done);
    // Asks for one table through file 67, then reads file 91.
    void ReadTableDetail(const std::string &table, QObject *receiver, Done done);

    // The request record of file 67: row 0 (added when the file is empty) := "1", plu, table.
    static void FillRequestRecord(TSoubor &file67, const std::string &plu, const std::string &table);

private:
    struct Phase {
        std::vector<TSoubor *> Files;
        bool Send = false;
        int JournalLimit = -1;
    };
    // A question through file 67 (plu, table) and then the read of its answer file; false when
    // the set lacks either file.
    static bool AskThenRead(TSoubory &set, std::vector<Phase> &phases, RegisterFile answerFile,
                            const std::string &plu, const std::string &table);
    // Who gets the answer: the callback runs only while the receiver lives.
    struct Answer {
        QPointer<QObject> Receiver;
        bool HasReceiver = false;
        Done Call;
        void operator()(const OnlineResult &result) const;
    };
    struct Active;
    // The common frame: bracket, right, busy flag; then the phases in order while they succeed.
    template <typename MakePhases>
    void Request(UserRight right, bool busyCursor, QObject *receiver, Done done, MakePhases makePhases);
    void RunNextPhase();
    // The request of this serial is the one that runs: a runner's late answer for one that
    // is no longer followed (a fault elsewhere) is dropped, never run against another.
    bool Follows(std::uint64_t serial) const;
    void Finish(const OnlineResult &result);
    // A refusal's answer, from the event loop like every other; held: it took the bracket.
    void Refuse(const OnlineResult &result, Answer answer, bool held);
    // The closure bracket, counted here, since the bracket itself is not: taken by a request
    // that finds the link free, for its transfers or its refusal.
    void Hold();
    void Release();

    IOnlineHost &m_host;
    SilentTransfer &m_runner;
    std::unique_ptr<Active> m_active;
    int m_holds = 0;
    std::uint64_t m_serial = 0;
    // Where the refusals' answers wait for the event loop; destroyed with this object.
    std::unique_ptr<QObject> m_context;
};
