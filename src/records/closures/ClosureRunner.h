#pragma once

#include "platform/Path.h"
#include "records/closures/TMoneyUzaverka.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TMoneyPLUList;
class TMoneyPokladna;
class TNastaveni;
class TSoubor;
class TSoubory;

// The clock of a closure run: the moment the closure is dated with, and the waits between the
// tries of a table or a reset. The program's clock keeps its windows working while it waits;
// tests let the waits pass at once and advance the time.
class IClosureClock {
public:
    virtual ~IClosureClock() = default;
    virtual QDateTime Now() = 0; // local time
    virtual void Wait(int ms) = 0;
    // The wait of a run driven from the event loop: done is called once ms have passed. By
    // default Wait, then done before the call returns.
    virtual void StartWait(int ms, std::function<void()> done)
    {
        Wait(ms);
        done();
    }
};

// The progress window as a closure drives it. Steps 0..7 are its labels, 8 marks every reached
// step done.
class IClosureProgress {
public:
    virtual ~IClosureProgress() = default;
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;
    virtual void SetRegisterName(const std::string &name) = 0;     // code page 1250
    virtual void SetStepCaption(int step, const std::string &caption) = 0; // code page 1250
    virtual void SetStep(int step) = 0;
    // Places the window (beside the transfer window when details are shown, else centred) and
    // shows it without waiting.
    virtual void Show(bool detail) = 0;
    virtual void Hide() = 0;
    // Lets pending window messages run.
    virtual void Pump() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};

// One transfer of a closure: a register file read, a reset request sent, or the PLU update.
struct ClosureTransferRequest {
    std::vector<TSoubor *> Files;
    bool Send = false;         // true: a reset request or the PLU update
    bool PluUpdateMode = false; // the PLU update after the closure
    bool AllowReset17 = false; // the journal of a fiscal register was read and kept in this run
    int Irc = 0;               // the register entry's network id
    bool Detail = false;       // the settings' Detail flag: show the transfer beside the progress
};

struct ClosureTransferOutcome {
    bool Finished = false; // the transfer reached its end
    int ErrorCount = 0;
    std::string ErrorText;
    // The transfer failed with this message instead of running (Transfer's exception).
    std::optional<std::string> Failure;
};

// The link to the register as a closure uses it: silent transfers and the modem.
class IClosureLink {
public:
    virtual ~IClosureLink() = default;
    // Runs one transfer without asking anything. An exception's message becomes the failure
    // text of the attempt.
    virtual ClosureTransferOutcome Transfer(const ClosureTransferRequest &request) = 0;
    // The same transfer driven from the event loop: done gets the outcome once it has ended
    // (an exception's message as its Failure). By default Transfer, then done before the call
    // returns.
    virtual void StartTransfer(const ClosureTransferRequest &request,
                               std::function<void(ClosureTransferOutcome outcome)> done);
    // The active link is a modem.
    virtual bool ModemLink() = 0;
    virtual bool ModemConnected() = 0;
    // Dials silently; afterwards ModemConnected tells the outcome.
    virtual void DialModem() = 0;
    // The text of the modem panel's state label (code page 1250).
    virtual std::string ModemStatusText() = 0;
    virtual void HangUpModem() = 0;
    // The modem state number after the hang-up.
    virtual int ModemStateNumber() = 0;
};

// The resets a closure sends, in order. A reset whose report could not be read is kept in the
// plan with the number of that report file, so the run logs why it leaves it out.
struct ResetPlanInput {
    bool Fiscal = false;         // the register entry's fiscal flag
    bool Period = false;         // the entry's periodic reports
    bool ResetFinReport = false; // settings
    bool Journale = false;       // settings
    bool ResetJournale = false;  // settings
    bool JournalModel = false;   // the register model keeps an electronic journal
    // Register files whose optional read failed in this run.
    std::vector<int> UnreadFiles;
};

struct PlannedReset {
    int Code = 0;       // reset request 0..18
    int UnreadFile = 0; // not 0: skipped, this report was not read and kept

    bool operator==(const PlannedReset &) const = default;
};

std::vector<PlannedReset> ResetPlan(const ResetPlanInput &input);

// What a closure run needs from around it. Log and CommLog default to the program log and
// the communication log, WriteImport to WriteMoneyImportFile. UpdatePlu is the host's: the
// program and closurecli bind it to UpdatePLUAfterAutoClosure over the closure's link
// (SilentClosureLink::Silent()); without it a completed closure updates no PLU.
struct ClosureRunnerPorts {
    IClosureClock *Clock = nullptr;       // required
    IClosureLink *Link = nullptr;         // required
    IClosureProgress *Progress = nullptr; // none: nothing is shown
    std::function<void(const std::string &tag, const std::string &text)> Log;
    std::function<void(const std::string &text)> CommLog;
    // The main window's closure-running flag.
    std::function<void(bool running)> SetClosureRunning;
    // Writes OZBOZI.DBF of the closure and adds its turnover to record.GrossPLU; false ends
    // the run (the cause is logged).
    std::function<bool(TMoneyUzaverka &record, const TMoneyPLUList &sentPlu)> WriteImport;
    // The PLU update after a completed closure, before the modem is hung up; reports through
    // the log only.
    std::function<void()> UpdatePlu;
    // The same update driven from the event loop, for a run started by Start: done is called
    // once it has ended (perhaps before the call returns). A run started by Start without it
    // uses UpdatePlu; RunClosure always does.
    std::function<void(std::function<void()> done)> StartUpdatePlu;
    // Told each step that changed a file or the register, once it is done: "closure-file",
    // "import", "index", "reset-<code>" (for the PLU report's reset: once it is recorded),
    // "plu-reset-asked" (the intent to zero the PLU report recorded, the register not yet asked),
    // "plu-reset-answered" (the register answered, the answer not yet recorded), "hand-over",
    // "final" (tests stop a run there).
    std::function<void(const std::string &step)> StepDone;
};

// One unattended closure of a register entry on a data set of its model: reads the reports and
// the journal, keeps them in the closure file and the closure index, hands the PLU sales to the
// accounting package and resets the reports. Nothing asks the user; every event goes to the
// log. The data set, the settings and the entry must outlive the runner.
//
// A run may be killed at any point, so the order is what keeps every sale counted once: the
// closure file, then the goods-movement table under a pending name, then the index record
// (marked as with a failed reset, an open PLU reset not yet asked for and a table not handed
// over until each is through), then the resets; the intent to zero the PLU report is recorded
// before the register is asked, its reset the moment it went through, and only then does the
// table go to the accounting package. A run killed between the two leaves the question to the
// register: the next closure holds the table against the PLU report it reads. A table that cannot be handed over is
// an error of the closure (StatusNotHandedOver) and waits for the next closure of the register.
// Before it starts, a run removes the program's stale temporary files and hands over or sets
// aside what an earlier closure of its register left (InterruptedClosures); one closure of a
// register runs at a time. A closure is dated with a second no other closure of its register
// has, so that no closure file is ever replaced.
class ClosureRunner {
public:
    // Waits of the read and reset policy.
    static constexpr int RetryWaitMs = 5000;
    static constexpr int Attempts = 3;
    // The reset requests that zero the PLU report, daily and periodic.
    static constexpr int PluReportResetDaily = 7;
    static constexpr int PluReportResetPeriodic = 8;

    struct Result {
        bool Completed = false;    // the run reached its end
        bool Dialled = false;      // the run dialled the modem (and hung it up)
        bool IndexWritten = false; // the closure has its record in the index
        TMoneyUzaverka Record;
    };

    ClosureRunner(const TNastaveni &settings, const TMoneyPokladna &entry, TSoubory &set,
                  const platform::Path &programFolder, ClosureRunnerPorts ports);
    ~ClosureRunner();
    ClosureRunner(const ClosureRunner &) = delete;
    ClosureRunner &operator=(const ClosureRunner &) = delete;

    // The whole run and its clean-up. Never throws. Every transfer and wait runs to its end
    // before the call returns (Transfer and Wait of the ports): tools and tests.
    Result RunClosure();
    // The same run driven from the event loop (StartTransfer, StartWait and StartUpdatePlu of
    // the ports): the
    // call returns at the first wait, and finished gets the result once the run and its
    // clean-up are through; the runner may be destroyed from it. Destroying the runner before
    // ends the run where it stands, without the clean-up. One run per call of either.
    void Start(std::function<void(const Result &result)> finished);
    // A run started by Start has not finished yet.
    bool Running() const;

    // One register file read with its tries; true when the run may go on. A failed optional
    // read sets status bit 4 and is remembered for the reset plan.
    bool ReadClosureTable(TSoubor *file, bool essential);
    // One reset request sent with its tries; false (status bit 2 set) when it failed.
    bool ResetClosureReport(int code, bool allowReset17 = false);

    // Step 7: names the rows of the PLU report from the copies of files 3 and 25 (the last row
    // of file 3 with the code wins; every row of file 25 with it is appended) and flags codes
    // the sent-PLU list lacks: a "!!! " line each and status bit 1.
    static void NamePluReport(TSoubor &report, const TSoubor *plu, const TSoubor *longNames,
                              const TMoneyPLUList &sentPlu, int32_t *status,
                              const std::function<void(const std::string &tag, const std::string &text)> &log,
                              const std::function<void()> &pump = {});

    const TMoneyUzaverka &Record() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
