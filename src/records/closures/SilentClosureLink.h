#pragma once

#include "link/ITransferLink.h"
#include "link/SilentTransfer.h"
#include "records/closures/ClosureRunner.h"

class TModemLink;
class TNastaveni;
class TSoubory;

// The closure's link over the silent transfer engine and the program's modem connection.
// Settings and set are the closure's and must outlive the link; modem may be null when the
// active link is no modem.
class SilentClosureLink : public IClosureLink {
public:
    SilentClosureLink(const TNastaveni &settings, const TSoubory &set, TModemLink *modem = nullptr);

    // Tests put a link and a clock of their own here (see SilentTransfer).
    void SetLinkFactory(SilentTransfer::LinkFactory factory) { m_linkFactory = std::move(factory); }
    void SetTransferClock(ITransferClock *clock) { m_clock = clock; }
    void SetProgressSink(ITransferUi *sink) { m_sink = sink; }

    ClosureTransferOutcome Transfer(const ClosureTransferRequest &request) override;
    bool ModemLink() override;
    bool ModemConnected() override;
    void DialModem() override;
    std::string ModemStatusText() override;
    void HangUpModem() override;
    int ModemStateNumber() override;

private:
    const TNastaveni &m_settings;
    const TSoubory &m_set;
    TModemLink *m_modem;
    SilentTransfer::LinkFactory m_linkFactory;
    ITransferClock *m_clock = nullptr;
    ITransferUi *m_sink = nullptr;
};
