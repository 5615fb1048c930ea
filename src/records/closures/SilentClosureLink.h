#pragma once

#include "link/ITransferLink.h"
#include "link/SilentTransfer.h"
#include "records/closures/ClosureRunner.h"

class ModemSession;
class TModemLink;
class TNastaveni;
class TSoubory;

// The closure's link: silent transfers addressed to the register entry, and the program's
// modem connection. Settings and set are the closure's and must outlive the link, as must the
// program's modem session; modem, the link that dials and hangs up over that session, may be
// null when the active link is no modem.
class SilentClosureLink : public IClosureLink {
public:
    SilentClosureLink(const TNastaveni &settings, const TSoubory &set, ModemSession &session,
                      TModemLink *modem = nullptr);

    // The silent transfer every table, reset and PLU update of the closure goes through; tests
    // give it a link and a clock of their own.
    SilentTransfer &Silent() { return m_transfer; }

    ClosureTransferOutcome Transfer(const ClosureTransferRequest &request) override;
    // Driven by the port's handle and timers (SilentTransfer::Start); destroying the link ends
    // it without calling done.
    void StartTransfer(const ClosureTransferRequest &request,
                       std::function<void(ClosureTransferOutcome outcome)> done) override;
    bool ModemLink() override;
    bool ModemConnected() override;
    void DialModem() override;
    std::string ModemStatusText() override;
    void HangUpModem() override;
    int ModemStateNumber() override;

private:
    SilentTransfer::Request OrderOf(const ClosureTransferRequest &request) const;
    static ClosureTransferOutcome OutcomeOf(const SilentTransfer::Outcome &outcome);

    const TNastaveni &m_settings;
    const TSoubory &m_set;
    ModemSession &m_session;
    TModemLink *m_modem;
    SilentTransfer m_transfer;
};
