#pragma once

#include "link/ITransferLink.h"
#include "link/RegisterLinkProtocol.h"

#include <cstdint>

// The clock of the running program.
class SteadyTransferClock : public ITransferClock {
public:
    std::int64_t NowMs() override;
    void Sleep(int ms) override;
};

// Runs one transfer: opens the link, drives RegisterLinkProtocol with what the link brings
// and the clock says, carries out its actions, shows progress and lets the window work
// between short slices of every wait, so that Storno stays responsive. The link, clock and
// window belong to the caller.
class TransferEngine {
public:
    TransferEngine(ITransferLink &link, ITransferClock &clock, ITransferUi *ui = nullptr);

    // Longest single wait before the window gets its turn, ms.
    void SetSliceMs(int ms) { m_sliceMs = ms < 1 ? 1 : ms; }

    TransferResults Run(const TransferJob &job);

private:
    void Drive(RegisterLinkProtocol &protocol);
    void Perform(RegisterLinkProtocol &protocol, const LinkAction &action);
    void WaitFor(int ms);
    void PumpIfDue(bool force);
    void ShowProgress(const RegisterLinkProtocol &protocol, bool force);

    ITransferLink &m_link;
    ITransferClock &m_clock;
    ITransferUi *m_ui;
    int m_sliceMs = 50;
    std::int64_t m_lastPump = 0;
    std::int64_t m_lastShown = 0;
    std::uint64_t m_shownVersion = 0;
    std::string m_shownFile;
};
