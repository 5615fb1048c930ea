/*
 * Runs one update of a register's PLU from the accounting package's goods list, in three stages
 * that share a Pending record. Prepare puts back tables left by dead processes and takes the goods
 * list and its companion tables under work names. It then loads the sent-PLU list, reads the list
 * through GoodsListReader and refills the PLU, second-name and stock files. The send comes next:
 * synchronous through m_send in Run, or handed to the event loop in Start. AfterSend then saves
 * the merged sent list under a lock and either deletes the taken tables or puts them back; any
 * exception is routed to Failed, which puts them back.
 */
#include "records/exchange/PluUpdater.h"

#include "model/files/TSoubor.h"
#include "platform/CodePage.h"
#include "platform/FileLock.h"
#include "platform/FindFileNoCase.h"
#include "platform/RenameNoReplace.h"
#include "platform/StaleTemporaries.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/GoodsListReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <unistd.h>

namespace {

// Fills the first two "%s" in order; the search for the second starts after the inserted first
// text, so a "%s" inside first is left alone. Example: "A %s B %s" with "x", "y" gives "A x B y";
// a pattern with one "%s" ignores second, and one with none comes back unchanged.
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

// Adds a slash only when folder is non-empty and lacks one at its end: ("a", "b") gives "a/b",
// ("a/", "b") gives "a/b", ("", "b") gives "b".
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

// The text after the last '/', or the whole path when it has none.
std::string FileName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the trailing slash, so FolderOf(path) + name builds a sibling of path; empty when there is
// no slash, which makes the sibling a bare name.
std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A path as the log shows it.
std::string Shown(const std::string &path) { return ShownFolder(platform::Path(path)); }

// The strerror text is taken in the local 8-bit encoding and converted to the log's code page.
std::string SystemError(int error) { return platform::FromQ(QString::fromLocal8Bit(std::strerror(error))); }

constexpr const char *Ordinary = "   ";
constexpr const char *Error = "!!!";

} // namespace

PluUpdater::PluUpdater(ExchangeLog log, Send send, Sort sort, Progress progress)
    : m_log(std::move(log)), m_send(std::move(send)), m_sort(std::move(sort)), m_progress(std::move(progress))
{
}

// The tables go back first so the next closure can try again; the progress is ended with max -1
// because the exception may have come while it was showing.
void PluUpdater::Failed(Pending &pending, const std::exception &e)
{
    PutBack(pending);
    if (m_progress)
        m_progress({}, 0, -1);
    m_log(Error, platform::FromUtf8("Při automatické aktualizaci PLU v pokladně došlo k chybě: ") + e.what());
}

// Prepare returning false means the update has already ended and been logged; an exception from
// Prepare, the send or AfterSend all end in Failed.
void PluUpdater::Run(const PluUpdateRequest &request)
{
    Pending pending;
    try {
        if (!Prepare(request, pending))
            return;
        std::string lastError;
        const bool ok = m_send(pending.Files, &lastError);
        AfterSend(request, pending, ok, lastError);
    } catch (const std::exception &e) {
        Failed(pending, e);
    }
}

void PluUpdater::Start(const PluUpdateRequest &request, StartSend startSend, std::function<void()> done)
{
    // Shared so that the callback owns the Pending after Start returns, since the send's outcome
    // may arrive later from the event loop; the callback also captures this, so the updater must
    // outlive the send.
    auto pending = std::make_shared<Pending>();
    try {
        if (Prepare(request, *pending)) {
            const std::vector<TSoubor *> files = pending->Files;
            // The callback catches its own exceptions because it may run from the event loop,
            // outside this try block; done is called after either path.
            startSend(files, [this, request, pending, done](bool ok, const std::string &lastError) {
                try {
                    AfterSend(request, *pending, ok, lastError);
                } catch (const std::exception &e) {
                    Failed(*pending, e);
                }
                if (done)
                    done();
            });
            // done is left to the callback, so it is called exactly once per run.
            return;
        }
    } catch (const std::exception &e) {
        Failed(*pending, e);
    }
    // Reached when Prepare returned false or threw; done is then called before Start returns.
    if (done)
        done();
}

// A file counts as a left claim when StaleTemporaries recognises its work name, the recorded
// process id is not this process, and that process is no longer running. Each one goes through
// PutBack, which also handles a newer table now sitting under the original name.
void PluUpdater::RestoreLeftClaims(const platform::Path &folder)
{
    const QDir dir(platform::PathToQ(folder));
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const std::string name = entry.toStdString();
        long pid = 0;
        std::string original;
        if (!platform::StaleTemporaries::IsClaimed(name, &pid, &original) || pid == ::getpid() ||
            platform::StaleTemporaries::MakerRunning(pid))
            continue;
        Pending left;
        left.Tables.push_back({JoinPath(folder.Native(), original), JoinPath(folder.Native(), name)});
        PutBack(left);
    }
}

bool PluUpdater::Claim(const platform::Path &folder, const std::string &goodsPath, Pending &pending,
                       std::string *error)
{
    // Static and atomic so that successive claims in one process get different work names even for
    // the same file; the process id in the name separates processes.
    static std::atomic<unsigned long> counter{0};
    const auto take = [&](const std::string &path) {
        const std::string work =
            FolderOf(path) + platform::StaleTemporaries::ClaimedName(FileName(path), ::getpid(), ++counter);
        int cause = 0;
        // RenameNoReplace fails rather than overwriting an existing file, and reports the cause.
        if (!platform::RenameNoReplace(platform::Path(path), platform::Path(work), &cause))
            return cause;
        pending.Tables.push_back({path, work});
        return 0;
    };
    // The goods list is taken first, so it is always Tables.front(), which Prepare and
    // RemoveGoodsTables rely on. Only its failure stops the claim; a companion table that cannot
    // be taken stays where it is.
    if (const int cause = take(goodsPath); cause != 0) {
        *error = Shown(goodsPath) + ": " + SystemError(cause);
        return false;
    }
    // The two tables that come with the list are not read; they go with it, or come back with it.
    for (const char *name : OtherTables)
        if (const std::string found = platform::FindFileNoCase(folder.Native(), name); !found.empty())
            take(found);
    return true;
}

void PluUpdater::PutBack(Pending &pending)
{
    // ENOENT means the work file is gone and there is nothing to put back. EEXIST means a newer
    // table holds the original name, so the older work copy is removed; any other cause is logged
    // and the table keeps its work name.
    for (const Claimed &table : pending.Tables) {
        int cause = 0;
        if (platform::RenameNoReplace(platform::Path(table.WorkPath), platform::Path(table.Path), &cause) ||
            cause == ENOENT)
            continue;
        if (cause == EEXIST) {
            // The accounting package has exported anew meanwhile: its list is the whole goods list.
            if (std::remove(table.WorkPath.c_str()) == 0)
                m_log(Ordinary,
                      Replace(platform::FromUtf8("Tabulka \"%s\" z MONEY byla mezitím nahrazena novější; starší "
                                                 "se odstraňuje."),
                              Shown(table.Path)));
            continue;
        }
        m_log(Error, Replace(platform::FromUtf8("Tabulku \"%s\" z MONEY nelze vrátit pod její jméno: %s"),
                             Shown(table.WorkPath), SystemError(cause)));
    }
    // Emptied so that a later PutBack or RemoveGoodsTables on the same Pending does nothing.
    pending.Tables.clear();
}

void PluUpdater::RemoveGoodsTables(Pending &pending)
{
    // Entry 0 is the goods list. Only it is set aside when SetAside is true; every other table is
    // deleted.
    for (size_t i = 0; i < pending.Tables.size(); ++i) {
        const Claimed &table = pending.Tables[i];
        if (i == 0 && pending.SetAside) {
            // Dated as the closures' kept tables, beside the list's place, for the package's user.
            const std::string name = FileName(table.Path);
            const size_t dot = name.rfind('.');
            // The stem is the folder, the list's name up to its last dot, "_" and a 14-digit
            // timestamp; without a dot the whole name is the stem and the extension stays empty.
            const std::string stem = FolderOf(table.Path) + name.substr(0, dot) + "_" +
                                     QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
            const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
            int cause = EEXIST;
            std::string aside;
            // Starting from EEXIST, the loop tries the bare stem, then "_2", "_3" up to "_99". It
            // stops at the first rename that succeeds or fails for any other reason; if all 99
            // names exist, cause stays EEXIST and the failure is logged.
            for (int n = 1; cause == EEXIST && n < 100; ++n) {
                aside = stem + (n > 1 ? "_" + std::to_string(n) : std::string()) + extension;
                if (platform::RenameNoReplace(platform::Path(table.WorkPath), platform::Path(aside), &cause))
                    cause = 0;
            }
            if (cause == 0)
                m_log(Error, Replace(platform::FromUtf8("Seznam PLU má řádky, které nelze přečíst; je odložen jako "
                                                        "\"%s\" k opravě v MONEY."),
                                     Shown(aside)));
            else
                m_log(Error, Replace(platform::FromUtf8("Seznam PLU \"%s\" s řádky, které nelze přečíst, nelze "
                                                        "odložit: %s"),
                                     Shown(table.WorkPath), SystemError(cause)));
            continue;
        }
        // A table already gone (ENOENT) is not an error.
        if (std::remove(table.WorkPath.c_str()) != 0 && errno != ENOENT)
            m_log(Error, Replace(platform::FromUtf8("Tabulku \"%s\" z MONEY nelze odstranit: %s"),
                                 Shown(table.WorkPath), SystemError(errno)));
    }
    pending.Tables.clear();
}

bool PluUpdater::Prepare(const PluUpdateRequest &request, Pending &pending)
{
    // Runs first so that a list a dead process left under a work name is back under its name
    // before FindFileNoCase looks for it.
    RestoreLeftClaims(request.ExportFolder);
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
    // Taken under a work name: a list exported while this one is sent keeps its own name.
    std::string claimError;
    // When the goods list itself could not be renamed, nothing was taken and nothing is sent.
    if (!Claim(request.ExportFolder, goodsPath, pending, &claimError)) {
        m_log(Error, Replace(platform::FromUtf8("Seznam PLU nelze převzít k odeslání: %s"), claimError));
        LogTablesKept(request.ExportFolder);
        return false;
    }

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
    // Cleared so that the files carry only this update's rows; each file's rows are numbered from
    // 1 by its own counter.
    plu.Rows().clear();
    secondNames.Rows().clear();
    stock.Rows().clear();
    int pluCounter = 1, secondCounter = 1, stockCounter = 1;
    TMoneyPLUList &changes = pending.Changes;

    m_log(Ordinary, Replace(platform::FromUtf8("Načítání seznamu PLU ze souboru \"%s\""), goodsPath));
    GoodsListReader reader(
        m_log,
        [&](const IzboziRecord &record, const PluRowBuild &b) {
            // Called once per goods record. sent.UpdatePLU reports whether the PLU differs from
            // the list loaded from the file; only a changed PLU goes into Changes and gets a row
            // in the PLU file.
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
    // The price and quantity limits are taken from the PLU file's and the stock file's own
    // columns.
    limits.Price = plu.GetColumn(3);
    limits.Quantity = stock.GetColumn(2);
    limits.Stock = request.StockActualPLU;
    std::string error;
    // Reads the taken copy under its work name, which Claim put at the front of Tables.
    const bool whole = reader.Read(pending.Tables.front().WorkPath, goodsPath, request.Options, limits, &error);
    // Recorded whether or not the read was whole; it matters only when RemoveGoodsTables is
    // reached.
    pending.SetAside = reader.UnreadableRows() > 0;
    if (m_progress)
        m_progress({}, 0, -1);
    if (!whole) {
        // Rows of a table not read whole would pass for the whole goods list.
        plu.Rows().clear();
        secondNames.Rows().clear();
        stock.Rows().clear();
        m_log(Error, error);
        PutBack(pending);
        LogTablesKept(request.ExportFolder);
        // The callback has changed the loaded list in memory, so the program's list is reloaded to
        // match the file again.
        if (request.SentPlu)
            request.SentPlu->LoadFromFile(request.SentPluPath);
        return false;
    }
    if (m_sort && plu.RowCount() > 0)
        m_sort(plu);

    // With no changed PLU, any second-name and stock rows built are not sent either; the tables
    // are done with, because the file already matches the goods list.
    if (plu.RowCount() == 0) {
        // No PLU changed: the list is still what the file holds.
        if (request.SentPlu)
            request.SentPlu->Swap(sent);
        m_log(Ordinary, platform::FromUtf8("Není třeba aktualizovat žádné PLU v pokladně."));
        RemoveGoodsTables(pending);
        return false;
    }

    // Files go in this order: the PLU file, the second-name file only when it has rows, and the
    // stock file whenever StockActualPLU is set.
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
    // On a failed send the tables go back for the next closure, and the program's list is reloaded
    // from the untouched file.
    if (!ok) {
        m_log(Error,
              Replace(platform::FromUtf8("Při aktualizaci seznamu PLU na pokladně \"%s\" došlo k chybě: %s"),
                      request.RegisterName, lastError));
        PutBack(pending);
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
    // After a successful save, sent holds exactly what was saved, because SaveSentList swaps the
    // saved list into it.
    if (!SaveSentList(request.SentPluPath, pending.Changes, &sent, &saveError)) {
        m_log(Error,
              Replace(platform::FromUtf8("Při uložení souboru \"%s\" s PLU v pokladně došlo k chybě: %s"),
                      request.SentPluPath, saveError));
        PutBack(pending);
        LogTablesKept(request.ExportFolder);
    } else {
        RemoveGoodsTables(pending);
    }
    // After a failed save, sent is the loaded list with this update's changes applied in memory,
    // so the program's list still reflects what the register was sent.
    if (request.SentPlu)
        request.SentPlu->Swap(sent);
}

// Loads the file as it is now, merges this update's changes, saves it and swaps the result into
// *list, so *list equals the saved file. The lock is held for all of this and released when the
// unique_ptr goes out of scope; no lock or any exception gives false with the cause.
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
    // Logged after every put-back, so the user knows the tables wait for the next closure.
    m_log(Ordinary, Replace(platform::FromUtf8(
                                "Tabulky zboží z MONEY zůstávají ve složce \"%s\" pro aktualizaci po příští "
                                "uzávěrce."),
                            ShownFolder(folder)));
}
