#include "records/exchange/PluUpdater.h"

#include "model/files/TSoubor.h"
#include "platform/CodePage.h"
#include "platform/FileLock.h"
#include "platform/FindFileNoCase.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/GoodsListReader.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <memory>
#include <stdexcept>

namespace {

std::string Replace(std::string pattern, const std::string &first, const std::string &second = {})
{
    size_t at = pattern.find("%s");
    if (at != std::string::npos) {
        pattern.replace(at, 2, first);
        at = pattern.find("%s", at + first.size());
        if (at != std::string::npos)
            pattern.replace(at, 2, second);
    }
    return pattern;
}

std::string JoinPath(const std::string &folder, const std::string &name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool Exists(const std::string &path) { return QFileInfo::exists(QString::fromUtf8(path)); }

// A folder as the log shows it, in the log's code page.
std::string ShownFolder(const platform::Path &folder)
{
    return platform::FromQ(platform::PathToQ(folder));
}

constexpr const char *Ordinary = "   ";
constexpr const char *Error = "!!!";

} // namespace

PluUpdater::PluUpdater(ExchangeLog log, Send send, Sort sort, Progress progress)
    : m_log(std::move(log)), m_send(std::move(send)), m_sort(std::move(sort)), m_progress(std::move(progress))
{
}

void PluUpdater::Failed(const std::exception &e)
{
    if (m_progress)
        m_progress({}, 0, -1);
    m_log(Error, platform::FromUtf8("Při automatické aktualizaci PLU v pokladně došlo k chybě: ") + e.what());
}

void PluUpdater::Run(const PluUpdateRequest &request)
{
    try {
        Pending pending;
        if (!Prepare(request, pending))
            return;
        std::string lastError;
        const bool ok = m_send(pending.Files, &lastError);
        AfterSend(request, pending, ok, lastError);
    } catch (const std::exception &e) {
        Failed(e);
    }
}

void PluUpdater::Start(const PluUpdateRequest &request, StartSend startSend, std::function<void()> done)
{
    auto pending = std::make_shared<Pending>();
    try {
        if (Prepare(request, *pending)) {
            const std::vector<TSoubor *> files = pending->Files;
            startSend(files, [this, request, pending, done](bool ok, const std::string &lastError) {
                try {
                    AfterSend(request, *pending, ok, lastError);
                } catch (const std::exception &e) {
                    Failed(e);
                }
                if (done)
                    done();
            });
            return;
        }
    } catch (const std::exception &e) {
        Failed(e);
    }
    if (done)
        done();
}

void PluUpdater::RemoveGoodsTables(const platform::Path &folder)
{
    for (const char *name : {GoodsTable, OtherTables[0], OtherTables[1]}) {
        const std::string found = platform::FindFileNoCase(folder.Native(), name);
        if (!found.empty())
            QFile::remove(QString::fromUtf8(found));
    }
}

bool PluUpdater::Prepare(const PluUpdateRequest &request, Pending &pending)
{
    std::string goodsPath = platform::FindFileNoCase(request.ExportFolder.Native(), GoodsTable);
    if (goodsPath.empty()) {
        // The list is looked for first, so with both missing it is the one named.
        if (!Exists(request.SentPluPath))
            m_log(Ordinary,
                  platform::FromUtf8(
                      "Po automatické uzávěrce nebyla spuštěna aktualizace PLU v pokladně, protože nebyl "
                      "nalezen soubor s posledně odeslanými PLU (") +
                      request.SentPluPath + ")");
        else
            m_log(Ordinary,
                  platform::FromUtf8(
                      "Po automatické uzávěrce nebyla spuštěna aktualizace PLU v pokladně, protože nebyl "
                      "nalezen exportovaný soubor z MONEY (") +
                      ShownFolder(platform::Path(JoinPath(request.ExportFolder.Native(), GoodsTable))) + ")");
        return false;
    }
    m_log(Ordinary,
          platform::FromUtf8("Spouští se automatická aktualizace PLU v pokladně po automatické uzávěrce"));

    // The list is worked on apart; the program's list and the file change only after a good send.
    TMoneyPLUList &sent = pending.Sent;
    if (Exists(request.SentPluPath))
        sent.LoadFromFile(request.SentPluPath);
    else
        m_log(Ordinary, Replace(platform::FromUtf8(
                                    "Soubor s posledně odeslanými PLU (%s) zatím neexistuje, vytvoří se po "
                                    "odeslání PLU do pokladny."),
                                request.SentPluPath));
    TSoubor &plu = *request.PluFile;
    TSoubor &secondNames = *request.SecondNameFile;
    TSoubor &stock = *request.StockFile;
    plu.Rows().clear();
    secondNames.Rows().clear();
    stock.Rows().clear();
    int pluCounter = 1, secondCounter = 1, stockCounter = 1;
    TMoneyPLUList &changes = pending.Changes;

    m_log(Ordinary, Replace(platform::FromUtf8("Načítání seznamu PLU ze souboru \"%s\""), goodsPath));
    GoodsListReader reader(
        m_log,
        [&](const IzboziRecord &record, const PluRowBuild &b) {
            bool changed = false;
            sent.UpdatePLU(b.Plu, &changed);
            if (changed) {
                bool added = false;
                changes.UpdatePLU(b.Plu, &added);
                plu.AddRow(-1, b.RowText(pluCounter++, request.Options));
                m_log(Ordinary,
                      Replace(platform::FromUtf8("Aktualizace PLU: %s \"%s\""), b.Code, record.Nazev));
            }
            // Second names and stock go whether or not the PLU itself changed.
            if (!b.SecondName.empty())
                secondNames.AddRow(-1, b.SecondNameRowText(secondCounter++));
            if (request.StockActualPLU)
                stock.AddRow(-1, b.StockRowText(stockCounter++));
        },
        m_progress);
    PluRowLimits limits;
    limits.Price = plu.GetColumn(3);
    limits.Quantity = stock.GetColumn(2);
    limits.Stock = request.StockActualPLU;
    std::string error;
    const bool whole = reader.Read(goodsPath, request.Options, limits, &error);
    if (m_progress)
        m_progress({}, 0, -1);
    if (!whole) {
        // Rows of a table not read whole would pass for the whole goods list.
        plu.Rows().clear();
        secondNames.Rows().clear();
        stock.Rows().clear();
        m_log(Error, error);
        LogTablesKept(request.ExportFolder);
        if (request.SentPlu)
            request.SentPlu->LoadFromFile(request.SentPluPath);
        return false;
    }
    if (m_sort && plu.RowCount() > 0)
        m_sort(plu);

    if (plu.RowCount() == 0) {
        // No PLU changed: the list is still what the file holds.
        if (request.SentPlu)
            request.SentPlu->Swap(sent);
        RemoveGoodsTables(request.ExportFolder);
        m_log(Ordinary, platform::FromUtf8("Není třeba aktualizovat žádné PLU v pokladně."));
        return false;
    }

    std::vector<TSoubor *> &files = pending.Files;
    files = {&plu};
    if (secondNames.RowCount() > 0)
        files.push_back(&secondNames);
    if (request.StockActualPLU)
        files.push_back(&stock);
    return true;
}

void PluUpdater::AfterSend(const PluUpdateRequest &request, Pending &pending, bool ok, const std::string &lastError)
{
    TMoneyPLUList &sent = pending.Sent;
    if (!ok) {
        m_log(Error,
              Replace(platform::FromUtf8("Při aktualizaci seznamu PLU na pokladně \"%s\" došlo k chybě: %s"),
                      request.RegisterName, lastError));
        LogTablesKept(request.ExportFolder);
        // The program's list stays what the file holds.
        if (request.SentPlu)
            request.SentPlu->LoadFromFile(request.SentPluPath);
        return;
    }
    m_log(Ordinary,
          Replace(request.StockActualPLU
                      ? platform::FromUtf8(
                            "Seznam PLU na pokladně \"%s\" včetně stavu skladu byl úspěšně aktualizován")
                      : platform::FromUtf8("Seznam PLU na pokladně \"%s\" byl úspěšně aktualizován"),
                  request.RegisterName));
    // The tables go only once the list knows what the register now holds; otherwise the next
    // closure sends the same goods again and tries the list once more.
    std::string saveError;
    if (!SaveSentList(request.SentPluPath, pending.Changes, &sent, &saveError)) {
        m_log(Error,
              Replace(platform::FromUtf8("Při uložení souboru \"%s\" s PLU v pokladně došlo k chybě: %s"),
                      request.SentPluPath, saveError));
        LogTablesKept(request.ExportFolder);
    } else {
        RemoveGoodsTables(request.ExportFolder);
    }
    if (request.SentPlu)
        request.SentPlu->Swap(sent);
}

bool PluUpdater::SaveSentList(const std::string &path, const TMoneyPLUList &changes, TMoneyPLUList *list,
                              std::string *error)
{
    // Another program on the same folder may have written the list since it was loaded: the
    // changes go into what the file holds now, under the list's lock.
    std::string lockError;
    const std::unique_ptr<platform::FileLock> lock = platform::FileLock::TakeShortFor(path, &lockError);
    if (!lock) {
        *error = platform::FromQ(QString::fromStdString(lockError));
        return false;
    }
    try {
        TMoneyPLUList current;
        current.LoadFromFile(path);
        current.Merge(changes);
        current.SaveToFile(path);
        list->Swap(current);
        return true;
    } catch (const std::exception &e) {
        *error = e.what();
        return false;
    }
}

void PluUpdater::LogTablesKept(const platform::Path &folder)
{
    m_log(Ordinary, Replace(platform::FromUtf8(
                                "Tabulky zboží z MONEY zůstávají ve složce \"%s\" pro aktualizaci po příští "
                                "uzávěrce."),
                            ShownFolder(folder)));
}
