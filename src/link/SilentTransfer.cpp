/*
 * Runs register transfers with no dialog. A QuietUi forwards progress, pumping and cancel checks
 * to an optional sink, and answers no to every question. Run works synchronously through a
 * TransferEngine. Start works asynchronously through a TransferDriver held in a Run_, and delivers
 * the outcome once from the event loop through finish. Both build the job with MakeJob and first
 * refuse a file list whose reset flags disagree with the request. Both turn exceptions and engine
 * results into an Outcome whose ErrorText is empty on success.
 */
#include "link/SilentTransfer.h"

#include "link/PortTransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TransferDriver.h"
#include "link/TransferEngine.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"

#include <QObject>
#include <QTimer>

#include <exception>

namespace {

// The silent transfer's window: shows what the sink shows, asks nothing.
class QuietUi : public ITransferUi {
public:
    // With no sink, progress and pumps are dropped and StornoRequested is false.
    explicit QuietUi(ITransferUi *sink) : m_sink(sink) {}
    void ShowProgress(const TransferProgress &progress) override
    {
        if (m_sink)
            m_sink->ShowProgress(progress);
    }
    // Every question is answered no, and warnings are discarded.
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
    // Trailing CR and LF are skipped first, so a text ending in "\r" still yields its last line. A
    // text of only line breaks gives empty.
    size_t end = errorText.size();
    while (end > 0 && (errorText[end - 1] == '\r' || errorText[end - 1] == '\n'))
        --end;
    if (end == 0)
        return {};
    // For example, "a: #01:x\rb: #07:y\r" gives "b: #07:y"; a text with no line break is returned
    // whole up to end.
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
    // A request's own IRC wins. Otherwise the current connection's IRC is used. With no current
    // connection, the order keeps its default.
    if (request.Irc >= 0)
        order.Irc = request.Irc;
    else if (const TPripojeni *connection = settings.CurrentConnection())
        order.Irc = connection->IRC;
    order.Options = request.Options;
    // Forced after the caller's options are copied, so no request can make a run show dialogs.
    order.Options.Silent = true;
    return MakeTransferJob(order, &settings);
}

struct SilentTransfer::Run_ {
    explicit Run_(ITransferUi *sink) : Ui(sink) {}
    // The driver is handed to deleteLater, not deleted at once. finish destroys this Run_ from
    // within the driver's own completion callback.
    ~Run_()
    {
        // Its own signal may still be on the stack when the run ends.
        if (Driver)
            Driver.release()->deleteLater();
    }
    QuietUi Ui;
    SteadyTransferClock Steady;
    // Where a refusal or a link that never opened is reported from the event loop.
    QObject Context;
    std::unique_ptr<TransferDriver> Driver;
};

SilentTransfer::SilentTransfer(ModemSession &modem) : m_modem(modem) {}

SilentTransfer::~SilentTransfer()
{
    Cancel();
}

void SilentTransfer::Cancel()
{
    // A run cut short closes its port now rather than from the event loop.
    if (m_running)
        m_running->Driver.reset();
    m_running.reset();
}

SilentTransfer::Outcome SilentTransfer::Refused(const Request &request)
{
    for (const TSoubor *file : request.Files) {
        // Null entries are skipped, and an empty list is never refused. One disagreeing file
        // refuses the whole list with failure code 10.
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
    return {};
}

SilentTransfer::Outcome SilentTransfer::OutcomeOf(TransferResults results)
{
    Outcome outcome;
    outcome.Results = std::move(results);
    // A silent transfer does not count the failure that ended it; it is still the run's error,
    // or a window would show the values of the poll before as fresh.
    if (outcome.Results.ErrorCount != 0)
        outcome.ErrorText = LastError(outcome.Results.ErrorText);
    if (outcome.ErrorText.empty() && !outcome.Results.FailureMessage.empty())
        outcome.ErrorText = outcome.Results.FailureMessage;
    // A run with errors but no text still gets a non-empty ErrorText, so Ok() is false.
    if (outcome.ErrorText.empty() && outcome.Results.ErrorCount != 0)
        outcome.ErrorText = "?";
    return outcome;
}

namespace {

TransferResults FailedResults(const std::string &message)
{
    TransferResults results;
    results.ErrorCount = 1;
    results.FailureMessage = message;
    results.FailureCode = 10;
    results.ErrorText = message + "\r";
    return results;
}

} // namespace

SilentTransfer::Outcome SilentTransfer::Run(const TNastaveni &settings, const TSoubory &set, const Request &request)
{
    const TransferJob job = MakeJob(settings, set, request);
    // The job is built before the refusal check, as Start also does.
    if (Outcome refused = Refused(request); !refused.Ok())
        return refused;

    TransferResults results;
    try {
        std::unique_ptr<ITransferLink> link =
            m_linkFactory ? m_linkFactory(settings) : std::make_unique<PortTransferLink>(settings, m_modem);
        SteadyTransferClock steady;
        QuietUi ui(m_sink);
        TransferEngine engine(*link, m_clock ? *m_clock : steady, &ui);
        results = engine.Run(job);
    } catch (const std::exception &e) {
        results = FailedResults(e.what());
    }
    return OutcomeOf(std::move(results));
}

bool SilentTransfer::Start(const TNastaveni &settings, const TSoubory &set, const Request &request, Done done)
{
    // The done of a refused start is dropped uncalled.
    if (m_running)
        return false;
    m_running = std::make_unique<Run_>(m_sink);
    Run_ &run = *m_running;
    // Every end comes through here, once, from the event loop.
    auto finish = [this, done = std::move(done)](Outcome outcome) {
        // m_running is cleared before done runs, so done may call Start again.
        m_running.reset();
        if (done)
            done(std::move(outcome));
    };

    Outcome early;
    try {
        const TransferJob job = MakeJob(settings, set, request);
        early = Refused(request);
        if (early.Ok()) {
            std::unique_ptr<ITransferLink> link =
                m_linkFactory ? m_linkFactory(settings) : std::make_unique<PortTransferLink>(settings, m_modem);
            run.Driver = std::make_unique<TransferDriver>(std::move(link), m_clock ? *m_clock : run.Steady, &run.Ui);
            run.Driver->SetPausesOnClock(m_clock != nullptr);
            run.Driver->Start(job, [finish](TransferResults results) { finish(OutcomeOf(std::move(results))); });
            return true;
        }
    } catch (const std::exception &e) {
        early = OutcomeOf(FailedResults(e.what()));
    }
    // A refusal or an exception is also delivered from the event loop, never from inside Start. It
    // is posted on Context so that a Cancel or destruction before then drops it.
    QTimer::singleShot(0, &run.Context, [finish, early] { finish(early); });
    return true;
}
