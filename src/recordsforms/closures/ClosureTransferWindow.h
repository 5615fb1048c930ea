#pragma once

#include "records/closures/ClosureRunner.h"

#include <memory>

class QWidget;
class ShownTransferWindow;
class SilentClosureLink;
class TKomDialog;

// The closure's link as the program runs it. With details (the request's Detail flag) every
// table read and reset shows the transfer window at the right edge of the progress window,
// at the same top, fed by the silent transfer's progress; without, no window shows. The
// modem goes straight to the closure's link.
class ClosureTransferWindowLink : public IClosureLink {
public:
    ~ClosureTransferWindowLink() override;
    // link, progress and window must outlive this object.
    ClosureTransferWindowLink(SilentClosureLink &link, QWidget &progress, TKomDialog &window);

    ClosureTransferOutcome Transfer(const ClosureTransferRequest &request) override;
    // The window shows until done is called.
    void StartTransfer(const ClosureTransferRequest &request,
                       std::function<void(ClosureTransferOutcome outcome)> done) override;
    bool ModemLink() override;
    bool ModemConnected() override;
    void DialModem() override;
    std::string ModemStatusText() override;
    void HangUpModem() override;
    int ModemStateNumber() override;

private:
    SilentClosureLink &m_link;
    QWidget &m_progress;
    TKomDialog &m_window;
    // The window of a transfer driven from the event loop, shown while it runs.
    std::unique_ptr<ShownTransferWindow> m_shown;
};
