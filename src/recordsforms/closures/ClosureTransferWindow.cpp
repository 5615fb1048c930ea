/*
 * Wraps a SilentClosureLink so that a transfer asked with details shows the transfer window beside
 * the progress window. ShownTransferWindow is a scope guard. Its constructor shows and places the
 * window and points the silent transfer's progress at the window's sink; its destructor unhooks
 * the sink and hides the window. Transfer holds the guard for the blocking call, while
 * StartTransfer keeps it in m_shown until done runs or the start throws. The modem calls pass
 * straight through.
 */
#include "recordsforms/closures/ClosureTransferWindow.h"

#include "linkforms/TKomDialog.h"
#include "records/closures/SilentClosureLink.h"
#include "widgets/ScreenPlacement.h"

#include "widgets/WindowTexts.h"

#include <QWidget>

namespace {

constexpr int kSendingStringId = 1796;
constexpr int kReadingStringId = 1797;

} // namespace

// While it lives, the transfer window shows and the silent transfer feeds it.
class ShownTransferWindow {
public:
    ShownTransferWindow(SilentTransfer &transfer, QWidget &progress, TKomDialog &window, bool send)
        : m_transfer(transfer), m_window(window)
    {
        // Sending and reading show different language texts as the window's title.
        ITransferUi &sink = window.ShowSilentProgress(
            widgets::LookUpText(send ? kSendingStringId : kReadingStringId));
        const QRect beside = progress.frameGeometry();
        // The window's left edge sits at the progress window's right frame edge, at the same top,
        // before KeepOnScreen adjusts it against progress.
        window.move(beside.x() + beside.width(), beside.y());
        widgets::KeepOnScreen(window, &progress);
        m_transfer.SetProgressSink(&sink);
    }
    ~ShownTransferWindow()
    {
        // The sink is cleared before the window hides, so no progress reaches a hidden window.
        m_transfer.SetProgressSink(nullptr);
        m_window.hide();
    }
    ShownTransferWindow(const ShownTransferWindow &) = delete;
    ShownTransferWindow &operator=(const ShownTransferWindow &) = delete;

private:
    SilentTransfer &m_transfer;
    TKomDialog &m_window;
};

ClosureTransferWindowLink::ClosureTransferWindowLink(SilentClosureLink &link, QWidget &progress,
                                                     TKomDialog &window)
    : m_link(link), m_progress(progress), m_window(window)
{}

ClosureTransferWindowLink::~ClosureTransferWindowLink() = default;

void ClosureTransferWindowLink::StartTransfer(const ClosureTransferRequest &request,
                                              std::function<void(ClosureTransferOutcome outcome)> done)
{
    if (request.Detail)
        m_shown = std::make_unique<ShownTransferWindow>(m_link.Silent(), m_progress, m_window, request.Send);
    try {
        m_link.StartTransfer(request, [this, done](ClosureTransferOutcome outcome) {
            // The window is gone before done runs, so whatever done starts next finds the sink
            // cleared.
            m_shown.reset();
            done(std::move(outcome));
        });
    } catch (...) {
        m_shown.reset();
        throw;
    }
}

ClosureTransferOutcome ClosureTransferWindowLink::Transfer(const ClosureTransferRequest &request)
{
    if (!request.Detail)
        return m_link.Transfer(request);
    // The window is shown for this call only; it hides on return or on a throw.
    ShownTransferWindow shown(m_link.Silent(), m_progress, m_window, request.Send);
    return m_link.Transfer(request);
}

bool ClosureTransferWindowLink::ModemLink()
{
    return m_link.ModemLink();
}

bool ClosureTransferWindowLink::ModemConnected()
{
    return m_link.ModemConnected();
}

void ClosureTransferWindowLink::DialModem()
{
    m_link.DialModem();
}

std::string ClosureTransferWindowLink::ModemStatusText()
{
    return m_link.ModemStatusText();
}

void ClosureTransferWindowLink::HangUpModem()
{
    m_link.HangUpModem();
}

int ClosureTransferWindowLink::ModemStateNumber()
{
    return m_link.ModemStateNumber();
}
