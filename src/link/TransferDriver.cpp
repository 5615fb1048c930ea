#include "link/TransferDriver.h"

#include "link/TransferEngine.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

// A link without a handle to wait on is looked at this often.
constexpr int kLinkPollMs = 10;

TransferResults FailedDriverResults(const std::string &message)
{
    TransferResults results;
    results.FailureMessage = message;
    results.FailureCode = 10;
    results.ErrorCount = 1;
    results.ErrorText = message + "\r";
    return results;
}

} // namespace

TransferDriver::TransferDriver(std::unique_ptr<ITransferLink> link, ITransferClock &clock, ITransferUi *ui,
                               QObject *parent)
    : QObject(parent), m_link(std::move(link)), m_clock(clock), m_ui(ui)
{
    m_turnTimer = new QTimer(this);
    m_turnTimer->setSingleShot(true);
    // The write pause and the short waits of the protocol are milliseconds.
    m_turnTimer->setTimerType(Qt::PreciseTimer);
    connect(m_turnTimer, &QTimer::timeout, this, [this] { Continue(); });
}

TransferDriver::~TransferDriver()
{
    // A transfer cut short (its owner went away) still closes the port.
    if (m_engine) {
        try {
            m_engine->End();
        } catch (...) {
        }
    }
}

void TransferDriver::Start(const TransferJob &job, Finished finished)
{
    m_finished = std::move(finished);
    try {
        m_engine = std::make_unique<TransferEngine>(*m_link, m_clock, m_ui);
        m_engine->Begin(job);
    } catch (const std::exception &e) {
        m_engine.reset();
        // The caller hears of it from the event loop like of every other end.
        const std::string message = e.what();
        QTimer::singleShot(0, this, [this, message] { Finish(FailedDriverResults(message)); });
        return;
    }
    m_turnTimer->start(0);
}

void TransferDriver::Continue()
{
    // A question or the modem's recovery inside a turn may run the event loop; the next turn
    // is planned only once this one has ended.
    if (m_inTurn || !m_engine)
        return;
    m_turnTimer->stop();
    if (m_readNotifier)
        m_readNotifier->setEnabled(false);
    TransferEngine::Next next;
    m_inTurn = true;
    try {
        next = m_engine->Turn();
        if (next.What == TransferEngine::Next::Kind::Done) {
            TransferResults results = m_engine->End();
            m_engine.reset();
            m_inTurn = false;
            Finish(std::move(results));
            return;
        }
    } catch (const std::exception &e) {
        m_inTurn = false;
        Finish(FailedDriverResults(e.what()));
        return;
    } catch (...) {
        m_inTurn = false;
        Finish(FailedDriverResults("?"));
        return;
    }
    m_inTurn = false;

    switch (next.What) {
    case TransferEngine::Next::Kind::Bytes: {
        const int handle = m_link->ReadHandle();
        if (handle < 0) {
            m_turnTimer->start(std::min(next.InMs, kLinkPollMs));
            break;
        }
        if (m_readNotifier == nullptr || m_readNotifier->socket() != handle) {
            delete m_readNotifier;
            m_readNotifier = new QSocketNotifier(handle, QSocketNotifier::Read, this);
            connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { Continue(); });
        }
        m_readNotifier->setEnabled(true);
        // The time-out of the answer.
        m_turnTimer->start(next.InMs);
        break;
    }
    case TransferEngine::Next::Kind::Time:
        if (m_pausesOnClock) {
            m_clock.Sleep(next.InMs);
            m_turnTimer->start(0);
        } else {
            m_turnTimer->start(next.InMs);
        }
        break;
    default:
        m_turnTimer->start(0);
        break;
    }
}

void TransferDriver::Finish(TransferResults results)
{
    m_turnTimer->stop();
    if (m_readNotifier) {
        // This may be the notifier's own signal.
        m_readNotifier->setEnabled(false);
        m_readNotifier->deleteLater();
        m_readNotifier = nullptr;
    }
    if (m_engine) {
        // A turn that threw: the port still closes.
        try {
            m_engine->End();
        } catch (...) {
        }
        m_engine.reset();
    }
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished(std::move(results));
}
