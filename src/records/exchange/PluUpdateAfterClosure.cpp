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
#include <stdexcept>

namespace {

// Holds the communication flag for the send and clears it on every way out.
class CommBusyHold {
public:
    explicit CommBusyHold(IPluUpdateHost &host) : m_host(host) { m_host.SetCommBusy(true); }
    ~CommBusyHold() { m_host.SetCommBusy(false); }
    CommBusyHold(const CommBusyHold &) = delete;
    CommBusyHold &operator=(const CommBusyHold &) = delete;

private:
    IPluUpdateHost &m_host;
};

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

} // namespace

void UpdatePLUAfterAutoClosure(const TMoneyPokladna &entry, const TNastaveni &settings, TSoubory &set,
                               SilentTransfer &transfer, IPluUpdateHost &host)
{
    const ExchangeLog log = [&host](const std::string &tag, const std::string &text) { host.Log(tag, text); };
    const PluUpdater::Send send = [&](const std::vector<TSoubor *> &files, std::string *lastError) {
        SilentTransfer::Request request;
        request.Files = files;
        request.Send = true;
        request.Irc = entry.IRC;
        request.Options.PluUpdateMode = true;
        CommBusyHold busy(host);
        const SilentTransfer::Outcome outcome = transfer.Run(settings, set, request);
        if (outcome.Ok() && outcome.Results.Finished)
            return true;
        if (lastError)
            *lastError = outcome.ErrorText;
        return false;
    };
    const PluUpdater::Sort sort = [&host](TSoubor &file) { host.SortPluFile(file); };
    const PluUpdater::Progress progress = [&host](const std::string &caption, int position, int max) {
        host.Progress(caption, position, max);
    };
    PluUpdater updater(log, send, sort, progress);

    try {
        PluUpdateRequest request;
        request.ExportFolder = entry.Export;
        request.SentPluPath = SentPluFileName(entry);
        request.RegisterName = entry.Name;
        request.Options.DobZarMode = settings.DobZarMode;
        request.Options.LongNames = entry.LongNames;
        request.Options.BigChars = entry.BigChars;
        request.StockActualPLU = entry.StockActualPLU;
        request.PluFile = &FileOf(set, RegisterFile::Plu);
        request.SecondNameFile = &FileOf(set, RegisterFile::LongPluNames);
        request.StockFile = &FileOf(set, RegisterFile::PluStock);
        request.SentPlu = host.SentPlu();
        updater.Run(request);
    } catch (const std::exception &e) {
        // "Při automatické aktualizaci PLU v pokladně došlo k chybě: "
        host.Log("!!!", platform::FromQ(QString::fromUtf8("Při automatické aktualizaci PLU v pokladně došlo k chybě: ")) +
                            e.what());
    }
}
