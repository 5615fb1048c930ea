#include "link/SilentTransfer.h"

#include "link/PortTransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TransferEngine.h"
#include "model/files/TSoubory.h"

#include <exception>

namespace {

// The silent transfer's window: shows what the sink shows, asks nothing.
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
    bool StornoRequested() override { return m_sink != nullptr && m_sink->StornoRequested(); }

private:
    ITransferUi *m_sink;
};

} // namespace

std::string SilentTransfer::LastError(const std::string &errorText)
{
    size_t end = errorText.size();
    while (end > 0 && (errorText[end - 1] == '\r' || errorText[end - 1] == '\n'))
        --end;
    if (end == 0)
        return {};
    const size_t start = errorText.find_last_of("\r\n", end - 1);
    return errorText.substr(start == std::string::npos ? 0 : start + 1,
                            end - (start == std::string::npos ? 0 : start + 1));
}

SilentTransfer::Outcome SilentTransfer::Run(const TNastaveni &settings, const TSoubory &set,
                                            const std::vector<TSoubor *> &files, bool send, int journalLineLimit)
{
    TransferJob job;
    job.Files = files;
    job.SendMode = send;
    job.ModelName = set.ModelName;
    job.ModelCode = set.ModelVariant;
    job.MeridanMode = set.Meridan;
    job.Fiscal = set.Fiscal;
    job.EnqCode = set.EnqCode();
    job.DrqCode = set.DrqCode();
    job.DtxCode = set.DtxCode();
    if (const TPripojeni *connection = settings.CurrentConnection())
        job.Irc = connection->IRC;
    job.IrcNet = settings.IRC;
    job.Overflow = settings.Overflow;
    job.JournalLineLimit = journalLineLimit;
    job.Silent = true;

    Outcome outcome;
    try {
        std::unique_ptr<ITransferLink> link =
            m_linkFactory ? m_linkFactory(settings) : std::make_unique<PortTransferLink>(settings);
        SteadyTransferClock steady;
        QuietUi ui(m_sink);
        TransferEngine engine(*link, m_clock ? *m_clock : steady, &ui);
        outcome.Results = engine.Run(job);
    } catch (const std::exception &e) {
        outcome.Results = TransferResults{};
        outcome.Results.ErrorCount = 1;
        outcome.Results.FailureMessage = e.what();
        outcome.Results.FailureCode = 10;
        outcome.Results.ErrorText = std::string(e.what()) + "\r";
        if (LastKomErrorCode == 0)
            LastKomErrorCode = 10;
    }
    // A silent transfer does not count the failure that ended it; it is still the run's error,
    // or a window would show the values of the poll before as fresh.
    if (outcome.Results.ErrorCount != 0)
        outcome.ErrorText = LastError(outcome.Results.ErrorText);
    if (outcome.ErrorText.empty() && !outcome.Results.FailureMessage.empty())
        outcome.ErrorText = outcome.Results.FailureMessage;
    if (outcome.ErrorText.empty() && outcome.Results.ErrorCount != 0)
        outcome.ErrorText = "?";
    return outcome;
}
