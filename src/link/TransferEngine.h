#pragma once

#include "link/ITransferLink.h"
#include "link/RegisterLinkProtocol.h"

#include <cstdint>
#include <memory>
#include <string>

// The clock of the running program.
class SteadyTransferClock : public ITransferClock {
public:
    std::int64_t NowMs() override;
    void Sleep(int ms) override;
};

// Runs one transfer: opens the link, drives RegisterLinkProtocol with what the link brings
// and the clock says, carries out its actions and shows progress. Two ways to run it: Run
// does the whole transfer at once and lets the window (if any) work between short slices of
// every wait; a window that drives the transfer from its own event loop calls Begin, then
// Turn whenever the link's handle is readable or the time Turn named has come, and End
// once Turn says it is done. The link, clock and window belong to the caller.
class TransferEngine {
public:
    // What a turn waits for before the next one.
    struct Next {
        enum class Kind {
            Now,   // more can be done at once; the turn gave the window its go
            Bytes, // bytes on the link, or InMs passing
            Time,  // InMs passing
            Done   // the transfer has ended: call End
        };
        Kind What = Kind::Now;
        int InMs = 0;
    };

    TransferEngine(ITransferLink &link, ITransferClock &clock, ITransferUi *ui = nullptr);
    ~TransferEngine();
    TransferEngine(const TransferEngine &) = delete;
    TransferEngine &operator=(const TransferEngine &) = delete;

    // Longest single wait before the window gets its turn, ms.
    void SetSliceMs(int ms) { m_sliceMs = ms < 1 ? 1 : ms; }

    TransferResults Run(const TransferJob &job);

    // Opens the link and starts the transfer (a link that does not open ends it at once).
    void Begin(const TransferJob &job);
    // Does what can be done (writes, answers, what came in) for a short while and says what
    // comes next. A turn waits no pause and at most a few ms for an answer; only the modem's
    // recovery sleeps, on the clock.
    Next Turn();
    // Closes the link; the results of the transfer.
    TransferResults End();

private:
    // One step of the transfer; block: wait (in slices, the window pumped) for what it
    // waits for, else hand the wait back.
    Next Step(bool block);
    void Perform(RegisterLinkProtocol &protocol, const LinkAction &action);
    void WaitFor(int ms);
    void PumpIfDue(bool force);
    void ShowProgress(const RegisterLinkProtocol &protocol, bool force);

    std::unique_ptr<RegisterLinkProtocol> m_protocol;
    ITransferLink &m_link;
    ITransferClock &m_clock;
    ITransferUi *m_ui;
    int m_sliceMs = 50;
    std::int64_t m_lastPump = 0;
    std::int64_t m_lastShown = 0;
    std::uint64_t m_shownVersion = 0;
    std::string m_shownFile;
};
