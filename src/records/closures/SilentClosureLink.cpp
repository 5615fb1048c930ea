/*
 * Adapts the closure's transfer requests to a SilentTransfer that it owns, and reports on the
 * program's modem session through IClosureLink. OrderOf turns each request into a SilentTransfer
 * order, which Transfer runs at once or StartTransfer starts, and OutcomeOf maps the result back.
 * Every call shares the settings, set and session references.
 */
#include "records/closures/SilentClosureLink.h"

#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"

#include <algorithm>
#include <stdexcept>

SilentClosureLink::SilentClosureLink(const TNastaveni &settings, const TSoubory &set, ModemSession &session,
                                     TModemLink *modem)
    : m_settings(settings), m_set(set), m_session(session), m_modem(modem), m_transfer(session)
{}

SilentTransfer::Request SilentClosureLink::OrderOf(const ClosureTransferRequest &request) const
{
    SilentTransfer::Request order;
    order.Files = request.Files;
    order.Send = request.Send;
    order.Irc = request.Irc;
    // The reset flag of the whole order comes from the first file alone. An empty list or a null
    // first file sends no reset.
    order.Reset = !request.Files.empty() && request.Files.front() != nullptr && request.Files.front()->ResetFlag;
    order.Options.PluUpdateMode = request.PluUpdateMode;
    order.Options.AllowReset17 = request.AllowReset17;
    return order;
}

ClosureTransferOutcome SilentClosureLink::OutcomeOf(const SilentTransfer::Outcome &outcome)
{
    ClosureTransferOutcome result;
    result.Finished = outcome.Results.Finished;
    // A failed outcome reports at least one error even when the transfer counted none, so a caller
    // that checks only ErrorCount still sees the failure.
    result.ErrorCount = outcome.Ok() ? outcome.Results.ErrorCount : std::max(outcome.Results.ErrorCount, 1);
    result.ErrorText = outcome.ErrorText;
    return result;
}

ClosureTransferOutcome SilentClosureLink::Transfer(const ClosureTransferRequest &request)
{
    return OutcomeOf(m_transfer.Run(m_settings, m_set, OrderOf(request)));
}

void SilentClosureLink::StartTransfer(const ClosureTransferRequest &request,
                                      std::function<void(ClosureTransferOutcome outcome)> done)
{
    // done is copied into the callback and receives the mapped outcome. When Start refuses, an
    // exception is thrown instead.
    const bool started = m_transfer.Start(m_settings, m_set, OrderOf(request),
                                          [done](const SilentTransfer::Outcome &outcome) { done(OutcomeOf(outcome)); });
    if (!started)
        throw std::logic_error("a transfer of the closure is already running");
}

bool SilentClosureLink::ModemLink()
{
    return TModemLink::ModemControlsVisible(m_settings);
}

bool SilentClosureLink::ModemConnected()
{
    return m_session.State == ModemStateCode::ModemConnected;
}

void SilentClosureLink::DialModem()
{
    // Without a modem link, dialing and hanging up do nothing, while the state queries still read
    // the shared session.
    if (m_modem)
        m_modem->DialModem(m_settings, false, true);
}

std::string SilentClosureLink::ModemStatusText()
{
    return TModemLink::StateView(m_session.State).Text;
}

void SilentClosureLink::HangUpModem()
{
    if (m_modem)
        m_modem->HangUpModem();
}

int SilentClosureLink::ModemStateNumber()
{
    return m_session.State;
}
