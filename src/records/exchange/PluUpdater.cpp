#include "records/exchange/PluUpdater.h"

#include "model/files/TSoubor.h"
#include "platform/CodePage.h"
#include "platform/FindFileNoCase.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/DbfTable.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <stdexcept>

namespace {

std::string Text(const char *utf8) { return platform::FromQ(QString::fromUtf8(utf8)); }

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

constexpr const char *Ordinary = "   ";
constexpr const char *Error = "!!!";

} // namespace

PluUpdater::PluUpdater(ExchangeLog log, Send send, Sort sort, Progress progress)
    : m_log(std::move(log)), m_send(std::move(send)), m_sort(std::move(sort)), m_progress(std::move(progress))
{
}

void PluUpdater::Run(const PluUpdateRequest &request)
{
    try {
        RunSteps(request);
    } catch (const std::exception &e) {
        if (m_progress)
            m_progress({}, 0, -1);
        m_log(Error, Text("Při automatické aktualizaci PLU v pokladně došlo k chybě: ") + e.what());
    }
}

void PluUpdater::RemoveGoodsTables(const std::string &folder)
{
    for (const char *name : {GoodsTable, OtherTables[0], OtherTables[1]}) {
        const std::string found = platform::FindFileNoCase(folder, name);
        if (!found.empty())
            QFile::remove(QString::fromUtf8(found));
    }
}

void PluUpdater::RunSteps(const PluUpdateRequest &request)
{
    std::string goodsPath = platform::FindFileNoCase(request.ExportFolder, GoodsTable);
    if (goodsPath.empty()) {
        goodsPath = JoinPath(request.ExportFolder, GoodsTable);
        m_log(Ordinary, Text("Po automatické uzávěrce nebyla spuštěna aktualizace PLU v pokladně, protože nebyl "
                             "nalezen exportovaný soubor z MONEY (") +
                            goodsPath + ")");
        return;
    }
    m_log(Ordinary, Text("Spouští se automatická aktualizace PLU v pokladně po automatické uzávěrce"));

    // The list is worked on apart; the program's list and the file change only after a good send.
    TMoneyPLUList sent;
    if (Exists(request.SentPluPath))
        sent.LoadFromFile(request.SentPluPath);
    else
        m_log(Ordinary, Replace(Text("Soubor s posledně odeslanými PLU (%s) zatím neexistuje, vytvoří se po "
                                     "odeslání PLU do pokladny."),
                                request.SentPluPath));
    TSoubor &plu = *request.PluFile;
    TSoubor &secondNames = *request.SecondNameFile;
    TSoubor &stock = *request.StockFile;
    plu.Rows().clear();
    secondNames.Rows().clear();
    stock.Rows().clear();
    int pluCounter = 1, secondCounter = 1, stockCounter = 1;

    m_log(Ordinary, Replace(Text("Načítání seznamu PLU ze souboru \"%s\""), goodsPath));
    std::string error;
    {
        std::unique_ptr<DbfTable> table = DbfTable::Open(goodsPath, false, &error);
        if (!table)
            throw std::runtime_error(error);
        const int count = table->RecordCount();
        const IzboziColumns columns = IzboziColumns::Of(*table);
        if (m_progress)
            m_progress(Text("Načítá se seznam PLU..."), 0, count);
        for (int r = 0; r < count; ++r) {
            if (!table->IsDeleted(r)) {
                const IzboziRecord record = ReadIzboziRecord(*table, r, columns);
                const PluRowBuild b = BuildPluRow(record, request.Options);
                for (const std::string &line : b.Errors)
                    m_log(Error, line);
                if (!b.Skipped && b.Valid) {
                    bool changed = false;
                    sent.UpdatePLU(b.Plu, &changed);
                    if (changed) {
                        plu.AddRow(-1, b.RowText(pluCounter++, request.Options));
                        m_log(Ordinary, Replace(Text("Aktualizace PLU: %s \"%s\""), b.Code, record.Nazev));
                    }
                    // Second names and stock go whether or not the PLU itself changed.
                    if (!b.SecondName.empty())
                        secondNames.AddRow(-1, b.SecondNameRowText(secondCounter++));
                    if (request.StockActualPLU)
                        stock.AddRow(-1, b.StockRowText(stockCounter++));
                }
            }
            if (m_progress)
                m_progress({}, r + 1, count);
        }
        if (m_sort && plu.RowCount() > 0)
            m_sort(plu);
        if (!table->Close(&error))
            throw std::runtime_error(error);
    }
    if (m_progress)
        m_progress({}, 0, -1);

    if (plu.RowCount() == 0) {
        // No PLU changed: the list is still what the file holds.
        if (request.SentPlu)
            request.SentPlu->Swap(sent);
        RemoveGoodsTables(request.ExportFolder);
        m_log(Ordinary, Text("Není třeba aktualizovat žádné PLU v pokladně."));
        return;
    }

    std::vector<TSoubor *> files{&plu};
    if (secondNames.RowCount() > 0)
        files.push_back(&secondNames);
    if (request.StockActualPLU)
        files.push_back(&stock);
    std::string lastError;
    if (!m_send(files, &lastError)) {
        m_log(Error, Replace(Text("Při aktualizaci seznamu PLU na pokladně \"%s\" došlo k chybě: %s"),
                             request.RegisterName, lastError));
        // The program's list stays what the file holds.
        if (request.SentPlu)
            request.SentPlu->LoadFromFile(request.SentPluPath);
        return;
    }
    RemoveGoodsTables(request.ExportFolder);
    m_log(Ordinary, Replace(request.StockActualPLU
                                ? Text("Seznam PLU na pokladně \"%s\" včetně stavu skladu byl úspěšně aktualizován")
                                : Text("Seznam PLU na pokladně \"%s\" byl úspěšně aktualizován"),
                            request.RegisterName));
    try {
        sent.SaveToFile(request.SentPluPath);
    } catch (const std::exception &e) {
        m_log(Error, Replace(Text("Při uložení souboru \"%s\" s PLU v pokladně došlo k chybě: %s"),
                             request.SentPluPath, e.what()));
    }
    if (request.SentPlu)
        request.SentPlu->Swap(sent);
}
