#include "link/SilentTransfer.h"

#include "link/PortTransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TransferEngine.h"
#include "model/files/TSoubor.h"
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

// "Soubory přenosu neodpovídají příznaku resetu."
const char kListDisagrees[] = "Soubory p\xF8" "enosu neodpov\xED" "daj\xED p\xF8\xED" "znaku resetu.";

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
    Request request;
    request.Files = files;
    request.Send = send;
    request.Options.JournalLineLimit = journalLineLimit;
    return Run(settings, set, request);
}

TransferJob SilentTransfer::MakeJob(const TNastaveni &settings, const TSoubory &set, const Request &request)
{
    TransferOrder order;
    order.Files = request.Files;
    order.SendMode = request.Send;
    order.ModelName = set.ModelName;
    order.ModelCode = set.ModelVariant;
    order.Codes = TransferSetCodes::Of(set);
    if (request.Irc >= 0)
        order.Irc = request.Irc;
    else if (const TPripojeni *connection = settings.CurrentConnection())
        order.Irc = connection->IRC;
    order.Options = request.Options;
    order.Options.Silent = true;
    return MakeTransferJob(order, &settings);
}

SilentTransfer::Outcome SilentTransfer::Run(const TNastaveni &settings, const TSoubory &set, const Request &request)
{
    const TransferJob job = MakeJob(settings, set, request);
    for (const TSoubor *file : request.Files) {
        if (file != nullptr && file->ResetFlag != request.Reset) {
            Outcome refused;
            refused.Results.ErrorCount = 1;
            refused.Results.FailureCode = 10;
            refused.Results.FailureMessage = kListDisagrees;
            refused.Results.ErrorText = std::string(kListDisagrees) + "\r";
            refused.ErrorText = kListDisagrees;
            return refused;
        }
    }

    Outcome outcome;
    try {
        std::unique_ptr<ITransferLink> link =
            m_linkFactory ? m_linkFactory(settings) : std::make_unique<PortTransferLink>(settings, m_modem);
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
