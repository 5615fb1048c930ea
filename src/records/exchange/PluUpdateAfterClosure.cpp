/*
 * Sends the PLU update to a register after an automatic closure. UpdatePLUAfterAutoClosure blocks
 * until the send ends; StartUpdatePLUAfterAutoClosure starts it and ends through callbacks. Both
 * build a PluUpdateRequest from the register entry, the settings and the model's file set, and
 * wrap the host's log, sort and progress in closures for PluUpdater. They give the updater a send
 * that runs SilentTransfer in PLU update mode while the host's communication flag is set. A
 * failure while building the request is logged with one common prefix, not thrown, and so is a
 * failure during the blocking run.
 */
#include "records/exchange/PluUpdateAfterClosure.h"

#include "link/SilentTransfer.h"
#include "link/TMoneyPokladna.h"
#include "link/TNastaveni.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "platform/CodePage.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/PluUpdater.h"

#include <QString>

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Holds the communication flag for the send and clears it on every way out.
class CommBusyHold {
public:
    // The destructor clears the flag even when transfer.Run throws, so the host is not left marked
    // busy.
    explicit CommBusyHold(IPluUpdateHost &host) : m_host(host) { m_host.SetCommBusy(true); }
    ~CommBusyHold() { m_host.SetCommBusy(false); }
    CommBusyHold(const CommBusyHold &) = delete;
    CommBusyHold &operator=(const CommBusyHold &) = delete;

private:
    IPluUpdateHost &m_host;
};

// The send of the PLU update as SilentTransfer orders it.
SilentTransfer::Request SendRequest(const TMoneyPokladna &entry, const std::vector<TSoubor *> &files)
{
    SilentTransfer::Request request;
    request.Files = files;
    request.Send = true;
    request.Irc = entry.IRC;
    request.Options.PluUpdateMode = true;
    return request;
}

// Throws when the register model lacks the table; both callers catch it and log it.
TSoubor &FileOf(TSoubory &set, RegisterFile name)
{
    const int number = FileNo(name);
    TSoubor *file = set.GetSoubor(number);
    if (file == nullptr) {
        // "Model pokladny nemá tabulku %d."
        throw std::runtime_error(platform::FromQ(QString::fromUtf8("Model pokladny nemá tabulku %1.").arg(number)));
    }
    return *file;
}

// These closures hold host by reference, so host must outlive the updater, which in the started
// form means until done.
PluUpdater::Progress ProgressOf(IPluUpdateHost &host)
{
    return [&host](const std::string &caption, int position, int max) { host.Progress(caption, position, max); };
}

PluUpdater::Sort SortOf(IPluUpdateHost &host)
{
    return [&host](TSoubor &file) { host.SortPluFile(file); };
}

ExchangeLog LogOf(IPluUpdateHost &host)
{
    return [&host](const std::string &tag, const std::string &text) { host.Log(tag, text); };
}

PluUpdateRequest UpdateRequest(const TMoneyPokladna &entry, const TNastaveni &settings, TSoubory &set,
                               IPluUpdateHost &host)
{
    PluUpdateRequest request;
    request.ExportFolder = entry.Export;
    request.SentPluPath = SentPluFileName(entry);
    request.RegisterName = entry.Name;
    request.Options.DobZarMode = settings.DobZarMode;
    request.Options.LongNames = entry.LongNames;
    request.Options.BigChars = entry.BigChars;
    request.StockActualPLU = entry.StockActualPLU;
    // A missing table throws here, before the host's sent-PLU list is asked for.
    request.PluFile = &FileOf(set, RegisterFile::Plu);
    request.SecondNameFile = &FileOf(set, RegisterFile::LongPluNames);
    request.StockFile = &FileOf(set, RegisterFile::PluStock);
    request.SentPlu = host.SentPlu();
    return request;
}

void LogFailure(IPluUpdateHost &host, const std::exception &e)
{
    // "Při automatické aktualizaci PLU v pokladně došlo k chybě: "
    host.Log("!!!", platform::FromQ(QString::fromUtf8("Při automatické aktualizaci PLU v pokladně došlo k chybě: ")) +
                        e.what());
}

// A send refused because another transfer of the link is under way.
std::string TransferRunningText() { return platform::FromQ(QString::fromUtf8("Přenos do pokladny už běží.")); }

} // namespace

void UpdatePLUAfterAutoClosure(const TMoneyPokladna &entry, const TNastaveni &settings, TSoubory &set,
                               SilentTransfer &transfer, IPluUpdateHost &host)
{
    // A send counts only when the outcome is Ok and the transfer Finished; the error text is
    // copied only when a place for it is given.
    const PluUpdater::Send send = [&](const std::vector<TSoubor *> &files, std::string *lastError) {
        CommBusyHold busy(host);
        const SilentTransfer::Outcome outcome = transfer.Run(settings, set, SendRequest(entry, files));
        if (outcome.Ok() && outcome.Results.Finished)
            return true;
        if (lastError)
            *lastError = outcome.ErrorText;
        return false;
    };
    PluUpdater updater(LogOf(host), send, SortOf(host), ProgressOf(host));
    // Exceptions from building the request and from the run are logged, and the function returns
    // normally.
    try {
        updater.Run(UpdateRequest(entry, settings, set, host));
    } catch (const std::exception &e) {
        LogFailure(host, e);
    }
}

void StartUpdatePLUAfterAutoClosure(const TMoneyPokladna &entry, const TNastaveni &settings, TSoubory &set,
                                    SilentTransfer &transfer, IPluUpdateHost &host, std::function<void()> done)
{
    // The updater and its request live until the send has ended.
    struct Run {
        PluUpdater Updater;
        PluUpdateRequest Request;
    };
    std::shared_ptr<Run> run;
    // If the request cannot be built, done is still called before returning, so the caller is not
    // left waiting.
    try {
        run = std::make_shared<Run>(Run{PluUpdater(LogOf(host), {}, SortOf(host), ProgressOf(host)),
                                        UpdateRequest(entry, settings, set, host)});
    } catch (const std::exception &e) {
        LogFailure(host, e);
        if (done)
            done();
        return;
    }
    // The send holds entry, settings, set, transfer and host by reference; all must live until the
    // transfer's callback has run.
    const PluUpdater::StartSend startSend = [&entry, &settings, &set, &transfer, &host](
                                                const std::vector<TSoubor *> &files, PluUpdater::SendDone sent) {
        host.SetCommBusy(true);
        auto ended = [&host, sent](const SilentTransfer::Outcome &outcome) {
            host.SetCommBusy(false);
            if (outcome.Ok() && outcome.Results.Finished)
                sent(true, {});
            else
                sent(false, outcome.ErrorText);
        };
        // A refused start goes through ended with TransferRunningText as its error, so the flag
        // set above is cleared and sent is still told.
        if (!transfer.Start(settings, set, SendRequest(entry, files), ended)) {
            SilentTransfer::Outcome refused;
            refused.ErrorText = TransferRunningText();
            ended(refused);
        }
    };
    // The run is held by the send's callback; done goes out once the update has ended.
    run->Updater.Start(run->Request, startSend, [run, done] {
        if (done)
            done();
    });
}

