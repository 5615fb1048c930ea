#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class TRadek;
class TSoubor;

// How the bytes travel; it decides how a time-out shows (see RegisterLinkProtocol).
enum class LinkKind { Serial, Tcp, Modem };

// One transfer as the transfer dialog (or a tool) sets it up: the files of the open file set
// in transfer order and the options of the dialog. Texts are code page 1250.
struct TransferJob {
    std::vector<TSoubor *> Files; // not owned; read into or sent from
    bool SendMode = false;        // false: read from the register
    std::string ModelName;
    std::int32_t ModelCode = 0; // send: the set's model code (keyboard check)
    bool MeridanMode = false;
    bool Fiscal = false; // the set's fiscal flag: guards the grand-total resets
    std::uint8_t EnqCode = 0;
    std::uint8_t DrqCode = 0;
    std::uint8_t DtxCode = 0;
    int Irc = 0;           // the register's number in the IRC net, 0..255
    bool IrcNet = false;   // the registers sit in an IRC net
    bool Overflow = false; // a full memory (16h) is no error
    bool CompareMode = false;
    bool ContinueOnError = true;
    bool SendAllRows = true; // false: rows the register has taken already are skipped
    bool PluUpdateMode = false;
    std::int32_t JournalLineLimit = -1;
    bool AllowReset17 = false;
    std::string ShortTimeoutTags; // "[43][21]"
    bool AskKeyNotOff = false;
    std::string KeyOffRequirement;
    bool Silent = false;
};

// Differences a compare transfer found in one file.
struct CompareNode {
    std::string FileName;
    std::vector<std::string> Lines;
};

// How one file of a transfer's list fared.
struct FileOutcome {
    enum class Kind {
        NotReached, // the transfer ended before it
        Whole,      // it ended as the register or the protocol wants
        Broken      // an error ended it
    };
    std::string Name;
    Kind Outcome = Kind::NotReached;
    int Records = 0;   // broken: the records that went (or came) before the error
    int RecordMax = 0; // broken send: the rows the file had to send
};

// What a transfer leaves for its caller.
struct TransferResults {
    bool Finished = false; // every file of the list was processed
    int ErrorCount = 0;
    std::string ErrorText; // one line per error, each ended by CR
    int DataErrorCount = 0;
    std::string DataErrorText;
    std::string KeyPosition = "?";
    std::int32_t ModelCode = 0; // receive: the code the register answered
    bool Stopped = false;       // the user's Storno ended it
    std::string FailureMessage; // the error that ended the whole transfer; empty when none
    int FailureCode = 0;        // its number, 10 when it carries none
    std::vector<CompareNode> Compare;
    int Irc = 0; // the network id the transfer addressed
    // The link failed, the user stopped the transfer or an error ended it before its list did.
    bool Interrupted = false;
    std::vector<FileOutcome> Files; // one per file of the job, in its order
};

// The outcomes of files no transfer has reached yet.
std::vector<FileOutcome> NoFileReached(const std::vector<TSoubor *> &files);

// What the transfer window shows.
struct TransferProgress {
    std::string Popis1; // the current file
    std::string Popis2; // the current record
    std::string Chyby;  // the error count
    int FilesDone = 0;  // of FileCount
    int FileCount = 0;
    int Records = 0; // of RecordMax
    int RecordMax = 0;
};

// Something the link or the user must do for the protocol.
struct LinkAction {
    enum class Kind {
        Write,        // Data; answer with Written()
        Flush,        // discard what waits in the port
        Reopen,       // close and open the port again; failures do not matter
        RecoverModem, // bring the modem back to data mode; answer with Answer(recovered)
        Ask,          // yes/no question Data, No the default; answer with Answer(yes)
        Warn          // warning box with Data
    };
    Kind Type = Kind::Write;
    std::string Data;
    std::vector<std::string> LogAfter; // communication log lines once the write is out
};

// The register link protocol of one transfer as a state machine: it is fed the bytes that
// came, the time and the answers of the link and the user, and gives the actions to carry
// out, how many bytes it waits for and until when. It never sleeps and does no I/O, so every
// answer, time-out, repeat and fault can be driven deterministically (TransferEngine drives it
// over a real port).
//
// Reads behave as the port's do: on TCP/IP the time-out is a gap between bytes and anything
// short of the count is a short answer; on a serial line it is the whole wait and a read that
// brought some bytes comes back with them (the length decides); a modem waits five more times.
// An image cut short on a serial line or modem is asked for again only once the line has been
// quiet for the time-out, so that its late rest cannot pass for the repeated image.
//
// A file being read is built apart and replaces the file's rows only when the file ends as
// the register or the protocol wants (end frame, file 85 after one record, the journal limit,
// the open-table end item, the IRC end record, Storno); after an error the file keeps its rows.
class RegisterLinkProtocol {
public:
    enum class Wait {
        Bytes, // BytesWanted() bytes until Deadline()
        Pause, // nothing until Deadline(); then Tick()
        Reply, // an Ask, RecoverModem or Write waits for its answer
        Done
    };

    RegisterLinkProtocol(TransferJob job, LinkKind link, int timeoutMs);
    ~RegisterLinkProtocol();
    RegisterLinkProtocol(const RegisterLinkProtocol &) = delete;
    RegisterLinkProtocol &operator=(const RegisterLinkProtocol &) = delete;

    // The port is open and flushed: the file loop begins.
    void Start(std::int64_t nowMs);
    // The port could not be prepared: the transfer ends with this error.
    void StartFailed(const std::string &message);
    void Feed(const std::string &bytes, std::int64_t nowMs);
    void Tick(std::int64_t nowMs);
    // Result of a Write action: 0 sent, 2 the write timed out.
    void Written(int result, std::int64_t nowMs);
    // The port failed (a socket or serial error) while reading or writing.
    void LinkFailed(const std::string &message, std::int64_t nowMs);
    // Answer to Ask (yes) or RecoverModem (recovered).
    void Answer(bool yes, std::int64_t nowMs);
    // Takes effect between records (receive), rows (send of a PLU file) and files.
    void RequestStorno() { m_storno = true; }

    bool HasAction() const { return !m_actions.empty(); }
    LinkAction TakeAction();
    Wait Waiting() const;
    int BytesWanted() const;
    std::int64_t Deadline() const { return m_deadline; }
    bool Done() const { return m_step == Step::Done; }
    bool Busy() const { return m_busy; }

    const TransferResults &Results() const { return m_results; }
    const TransferProgress &Progress() const { return m_progress; }
    // Changes whenever Progress() does.
    std::uint64_t ProgressVersion() const { return m_progressVersion; }

private:
    enum class Step {
        Idle,
        FilePause,
        EnquiryAnswer,
        RequestAnswer,
        KeyQuestion,
        RecordHead,
        RecordBody,
        RowAnswer,
        UpdatePause,
        UpdateAnswer,
        ModemRecovery,
        Settling, // a cut image: what still comes is dropped until the line is quiet
        Draining,
        Done
    };
    enum class AfterDrain { FileDone, RecordsEnded };

    static bool IsReadStep(Step step);
    bool IsTcp() const { return m_link == LinkKind::Tcp; }

    void Advance();
    template <typename F> void Guarded(F &&work);
    bool ReadComplete(int &result);
    void Expect(int count, int timeoutMs, Step step);
    void PauseFor(int ms, Step step);
    void Send(const std::string &bytes, const char *logAfter = nullptr);
    // A log line that belongs after the write still waiting to go out (else now).
    void LogInTurn(const std::string &line);
    void DrainThen(AfterDrain next);
    int AnswerTimeout() const;
    void Bump() { ++m_progressVersion; }
    // The communication log, when it is on.
    static bool Logging();
    static void Log(const char *text);
    static void Log(const std::string &text);
    std::string Text(int id) const;
    std::string Text(int id, const std::string &value) const;
    // The form of text id ("one|few|many") that count takes in the UI language.
    std::string CountText(int id, int count) const;
    // The two models of a failed model check: the data's and the one the register answered.
    std::string ModelMismatch(const std::string &dataModel, int answeredCode) const;

    void OnRead(Step step, int result, const std::string &bytes);
    void NextFile();
    void BeginFile();
    void FileFailed(const std::string &message);
    void FileDone();
    void EndLoop();
    void EndTransfer(const std::string &message);
    void Finish();

    void SendEnquiry();
    void OnEnquiryAnswer(const std::string &answer);
    void CheckRequestAnswer(const std::string &answer, std::uint8_t command, int wrongCommandError);

    void StartRecordCount(int textId);
    // The record counter of the second line and the bar at m_counter records.
    void ShowRecordCount();
    // The record bar full at the end of a file, whatever its maximum was.
    void FillRecordBar();
    void BeginReceive();
    void SendReadRequest();
    void OnReadAnswer(const std::string &answer);
    void StartRecords();
    void ExpectRecordHead();
    void OnRecordHead(int result, const std::string &head);
    void OnRecordBody(int result, const std::string &body);
    // Asks for the record again; after a cut image the port is flushed first.
    void AskForRepeat(bool afterCut);
    bool StopsAfterRecord(bool endMarker) const;
    void RecordsEnded();
    void CommitReceive();
    void FillStockNames();

    void BeginSend();
    void SendSendRequest();
    void OnSendAnswer(const std::string &answer);
    void NextRow();
    void SendRow();
    void OnRowAnswer(const std::string &answer);
    [[noreturn]] void RowFailed(const std::string &answer);
    void RowAcknowledged();
    void FinishSendFile();

    TransferJob m_job;
    LinkKind m_link;
    int m_timeoutMs;
    int m_highestModelCode;
    TransferResults m_results;
    TransferProgress m_progress;
    std::uint64_t m_progressVersion = 0;
    std::deque<LinkAction> m_actions;
    int m_writesOutstanding = 0;

    Step m_step = Step::Idle;
    AfterDrain m_afterDrain = AfterDrain::FileDone;
    std::int64_t m_now = 0;
    std::int64_t m_deadline = 0;
    std::int64_t m_settleEnd = 0;
    int m_want = 0;
    int m_readTimeoutMs = 0;
    std::string m_got;
    std::string m_input; // bytes that came before they were asked for

    bool m_busy = false;
    bool m_storno = false;
    bool m_previousFailedOnTcp = false;
    std::size_t m_fileIndex = 0;
    TSoubor *m_file = nullptr;
    int m_recordSize = 0;
    int m_tries = 1;
    int m_counter = 0;
    int m_rowIndex = -1;
    std::string m_head;
    std::string m_lastAnswer;
    std::vector<std::unique_ptr<TRadek>> m_staged;
    std::string m_recordText; // UI string of the record counter, loaded once per file
};
