/*
 * Turns a journal transfer request into a TransferJob and runs it. The job takes protocol codes
 * and model flags from the data set and the connection and overflow settings from the settings.
 * TransferEngine then runs it over a PortTransferLink on the modem session, and its results or an
 * exception become the outcome.
 */
#include "records/journal/EngineJournalTransfer.h"

#include "link/PortTransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TransferEngine.h"
#include "model/files/TSoubory.h"

#include <exception>

JournalTransferOutcome RunEngineJournalTransfer(const TNastaveni &settings, ModemSession &modem,
                                                const TSoubory &set, const JournalTransferRequest &request,
                                                ITransferClock &clock, ITransferUi *ui)
{
    TransferJob job;
    job.Files = request.Files;
    job.SendMode = request.Send;
    job.ModelName = set.ModelName;
    job.MeridanMode = set.Meridan;
    job.Fiscal = set.Fiscal;
    job.EnqCode = set.EnqCode();
    job.DrqCode = set.DrqCode();
    job.DtxCode = set.DtxCode();
    // Irc is set only when there is a current connection; otherwise the job keeps its default.
    if (const TPripojeni *connection = settings.CurrentConnection())
        job.Irc = connection->IRC;
    job.IrcNet = settings.IRC;
    job.Overflow = settings.Overflow;
    job.AllowReset17 = request.AllowReset17;
    job.AskKeyNotOff = request.AskKeyNotOff;

    JournalTransferOutcome outcome;
    try {
        PortTransferLink link(settings, modem);
        TransferEngine engine(link, clock, ui);
        const TransferResults results = engine.Run(job);
        outcome.Finished = results.Finished;
        outcome.ErrorCount = results.ErrorCount;
        outcome.DataErrorCount = results.DataErrorCount;
        // A non-empty FailureMessage is preferred over ErrorText.
        outcome.ErrorText = results.FailureMessage.empty() ? results.ErrorText : results.FailureMessage;
    } catch (const std::exception &e) {
        // An exception from setting up the link or the run counts as one error with its message,
        // and Finished keeps its default.
        outcome.ErrorCount = 1;
        outcome.ErrorText = e.what();
    }
    return outcome;
}
