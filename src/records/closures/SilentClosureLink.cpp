#include "records/closures/SilentClosureLink.h"

#include "link/PortTransferLink.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TransferEngine.h"
#include "model/files/TSoubory.h"

#include <algorithm>

namespace {

// Shows what the sink shows and asks nothing.
class QuietUi : public ITransferUi {
public:
    explicit QuietUi(ITransferUi *sink) : m_sink(sink) {}
    void ShowProgress(const TransferProgress &progress) override
    {
        if (m_sink)
            m_sink->ShowProgress(progress);
    }
    bool AskYesNo(const std::string &) override { return false; }
    void Warn(const std::string &) override {}
    void Pump() override
    {
        if (m_sink)
            m_sink->Pump();
    }
    bool StornoRequested() override { return false; }

private:
    ITransferUi *m_sink;
};

} // namespace

SilentClosureLink::SilentClosureLink(const TNastaveni &settings, const TSoubory &set, TModemLink *modem)
    : m_settings(settings), m_set(set), m_modem(modem)
{}

ClosureTransferOutcome SilentClosureLink::Transfer(const ClosureTransferRequest &request)
{
    TransferJob job;
    job.Files = request.Files;
    job.SendMode = request.Send;
    job.ModelName = m_set.ModelName;
    job.ModelCode = m_set.ModelVariant;
    job.MeridanMode = m_set.Meridan;
    job.Fiscal = m_set.Fiscal;
    job.EnqCode = m_set.EnqCode();
    job.DrqCode = m_set.DrqCode();
    job.DtxCode = m_set.DtxCode();
    job.Irc = request.Irc;
    job.IrcNet = m_settings.IRC;
    job.Overflow = m_settings.Overflow;
    job.PluUpdateMode = request.PluUpdateMode;
    job.AllowReset17 = request.AllowReset17;
    job.Silent = true;

    std::unique_ptr<ITransferLink> link =
        m_linkFactory ? m_linkFactory(m_settings) : std::make_unique<PortTransferLink>(m_settings);
    SteadyTransferClock steady;
    QuietUi ui(m_sink);
    TransferEngine engine(*link, m_clock ? *m_clock : steady, &ui);
    const TransferResults results = engine.Run(job);
    ClosureTransferOutcome outcome;
    outcome.Finished = results.Finished;
    outcome.ErrorCount = results.ErrorCount;
    outcome.ErrorText = SilentTransfer::LastError(results.ErrorText);
    if (!results.FailureMessage.empty()) {
        outcome.ErrorCount = std::max(outcome.ErrorCount, 1);
        if (outcome.ErrorText.empty())
            outcome.ErrorText = results.FailureMessage;
    }
    return outcome;
}

bool SilentClosureLink::ModemLink()
{
    return TModemLink::ModemControlsVisible(m_settings);
}

bool SilentClosureLink::ModemConnected()
{
    return ModemState == ModemStateCode::ModemConnected;
}

void SilentClosureLink::DialModem()
{
    if (m_modem)
        m_modem->DialModem(m_settings, false, true);
}

std::string SilentClosureLink::ModemStatusText()
{
    return TModemLink::StateView(ModemState).Text;
}

void SilentClosureLink::HangUpModem()
{
    if (m_modem)
        m_modem->HangUpModem();
}

int SilentClosureLink::ModemStateNumber()
{
    return ModemState;
}
