#pragma once

#include "link/ITransferLink.h"
#include "link/RegisterLinkProtocol.h"
#include "link/TransferOrder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ModemSession;
class TNastaveni;
class TSoubor;
class TSoubory;

// Runs transfers without a window: the transfer engine over the link the settings name (the
// modem connection when one is up), addressed to the current connection's network id unless
// the caller names another (a closure addresses its register entry's). The
// online windows, the closures and the accounting exchange poll the register through it. A
// progress sink, when given, sees the progress and lets the program's windows work between the
// short slices of every wait; it is never asked a question (a silent transfer answers no).
class SilentTransfer {
public:
    using LinkFactory = std::function<std::unique_ptr<ITransferLink>(const TNastaveni &settings)>;

    // What one run leaves: the engine's results and the error text its caller shows.
    struct Outcome {
        TransferResults Results;
        // The last error of the run ("file: #NN:text" as the transfer reports it), or the
        // failure that ended it; empty when it went through.
        std::string ErrorText;
        bool Ok() const { return ErrorText.empty(); }
    };

    // One silent run as a caller orders it.
    struct Request {
        std::vector<TSoubor *> Files; // not owned; in transfer order
        bool Send = false;
        // The network id to address (a register entry's IRC); -1 for the current connection's.
        int Irc = -1;
        // The transfer window's reset flag: the list holds reset requests. A list that does
        // not agree with it is refused before the link opens, so a table never goes out as a
        // reset nor a reset as a table.
        bool Reset = false;
        // As SetupTransfer leaves them unless the caller changes them (PluUpdateMode for a
        // PLU update, AllowReset17 for a closure's journal reset). A silent run is silent.
        TransferOptions Options;
    };

    using Done = std::function<void(Outcome outcome)>;

    // The transfers go over the session's connection while it is up; it must outlive this.
    explicit SilentTransfer(ModemSession &modem);
    ~SilentTransfer();
    SilentTransfer(const SilentTransfer &) = delete;
    SilentTransfer &operator=(const SilentTransfer &) = delete;

    // Tests put a link and a clock of their own here; by default the link the settings name
    // and the real clock.
    void SetLinkFactory(LinkFactory factory) { m_linkFactory = std::move(factory); }
    void SetClock(ITransferClock *clock) { m_clock = clock; }
    // Not owned; nullptr for none.
    void SetProgressSink(ITransferUi *sink) { m_sink = sink; }

    // Reads (send false) or sends the files, in order. journalLineLimit ends a read of file 88
    // after the record of that line. Never throws: a failure of the link is the run's error.
    Outcome Run(const TNastaveni &settings, const TSoubory &set, const std::vector<TSoubor *> &files, bool send,
                int journalLineLimit = -1);
    Outcome Run(const TNastaveni &settings, const TSoubory &set, const Request &request);
    // The same run driven by the link's handle and timers from the event loop of the calling
    // thread, so that the program's windows and timers go on working meanwhile; done gets the
    // outcome from the event loop. One run at a time: a start during a run is refused at once
    // (done is not called for it) and returns false. Destroying the transfer ends a run
    // without calling done.
    bool Start(const TNastaveni &settings, const TSoubory &set, const Request &request, Done done);
    bool Running() const { return m_running != nullptr; }
    // Ends a started run now, its port closed, without calling its done. Not from inside done.
    void Cancel();

    // The engine's job of a request: the set's codes, the network id, the options.
    static TransferJob MakeJob(const TNastaveni &settings, const TSoubory &set, const Request &request);

    // The last error line of a transfer's error text; empty for none.
    static std::string LastError(const std::string &errorText);

private:
    struct Run_;
    static Outcome OutcomeOf(TransferResults results);
    static Outcome Refused(const Request &request);

    ModemSession &m_modem;
    LinkFactory m_linkFactory;
    ITransferClock *m_clock = nullptr;
    ITransferUi *m_sink = nullptr;
    std::unique_ptr<Run_> m_running;
};
