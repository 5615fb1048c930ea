#pragma once

#include "link/ITransferLink.h"
#include "link/RegisterLinkProtocol.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;
class TransferEngine;

// Runs one transfer from the event loop of the thread it lives on: TransferEngine's Begin,
// then a Turn whenever the link's handle turns readable or the time the last turn named has
// come, and End once the transfer is done; then the finished callback gets the results. Nothing
// waits in between, so the program's windows and timers go on working for the whole transfer.
// It owns the link and the engine for the length of the transfer; the clock and the ui belong
// to the caller and must outlive it.
class TransferDriver : public QObject {
public:
    using Finished = std::function<void(TransferResults results)>;

    TransferDriver(std::unique_ptr<ITransferLink> link, ITransferClock &clock, ITransferUi *ui = nullptr,
                   QObject *parent = nullptr);
    ~TransferDriver() override;

    // Begins the transfer; its first turn comes from the event loop. finished is called once,
    // from the event loop, when the transfer has ended (also when it failed); the driver may be
    // deleted from it. A driver runs one transfer.
    void Start(const TransferJob &job, Finished finished);
    bool Running() const { return m_engine != nullptr; }
    // Pauses of the protocol pass on the clock at once instead of on a timer: a clock of a
    // test's own lets its time pass.
    void SetPausesOnClock(bool onClock) { m_pausesOnClock = onClock; }

private:
    void Continue();
    void Finish(TransferResults results);

    std::unique_ptr<ITransferLink> m_link;
    ITransferClock &m_clock;
    ITransferUi *m_ui;
    std::unique_ptr<TransferEngine> m_engine;
    Finished m_finished;
    QTimer *m_turnTimer = nullptr;
    QSocketNotifier *m_readNotifier = nullptr;
    bool m_inTurn = false;
    bool m_pausesOnClock = false;
};
