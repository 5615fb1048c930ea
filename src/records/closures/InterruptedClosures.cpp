/*
 * Cleans up after a closure of one register that was killed part way, using the closure index as
 * the record of what got through. SetAside runs before a closure: it moves closure files without
 * an index record, and pending goods-movement tables of unfinished closures, into the set-aside
 * folder. It publishes pending tables whose closure zeroed the PLU report, and returns the names
 * whose closure asked the register for the PLU reset without recording the answer. Decide takes
 * those names once the new closure has read the PLU report, and JudgePluReset compares each table
 * with it. Both return how many files were moved aside or handed over.
 */
#include "records/closures/InterruptedClosures.h"

#include "link/TMoneyPokladna.h"
#include "platform/CodePage.h"
#include "platform/FileLock.h"
#include "platform/SystemEnvironment.h"
#include "records/LogText.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/exchange/DbfTable.h"
#include "records/exchange/MoneyImportWriter.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <charconv>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Paths in log texts use the platform's separators and pass through FromQ, as the lock's UTF-8
// error texts do in SetAside.
std::string ShownClosurePath(const QString &path)
{
    return platform::FromQ(QDir::toNativeSeparators(path));
}

// Pads a register number to at least two digits, so 7 gives "07" and 12 stays "12"; closure,
// pending-table and lock names all use this form.
std::string TwoDigits(int number)
{
    std::string text = std::to_string(number);
    return text.size() < 2 ? "0" + text : text;
}

// Moves a file into the set-aside folder, under a free name; the new path, or empty with the
// cause in why (code page 1250): a failure met at every closure must say what to mend.
QString MoveAside(const QString &file, const QString &folder, std::string *why = nullptr)
{
    auto fail = [why](const std::string &cause) {
        if (why)
            *why = cause;
        return QString();
    };
    const QFileInfo place(folder);
    if (place.exists() && !place.isDir())
        return fail(LogText("\"%s\" není složka", {ShownClosurePath(folder)}));
    // The folder is created on first use, including any missing parents.
    if (!place.exists() && !QDir().mkpath(folder))
        return fail(LogText("složku \"%s\" nelze vytvořit", {ShownClosurePath(folder)}));
    const QFileInfo info(file);
    // A name already taken gets a counter before its suffix: if "P03_x.uzv" exists, the file
    // becomes "P03_x_2.uzv", then "P03_x_3.uzv", so nothing set aside earlier is overwritten.
    QString target = folder + QLatin1Char('/') + info.fileName();
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = folder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_%1.").arg(n) +
                 info.suffix();
    QFile moved(file);
    if (!moved.rename(target))
        return fail(platform::FromQ(moved.errorString()));
    return target;
}

// Whether a closure's record shows its register's PLU report zeroed, so that its sales are in
// no later closure: a record that marks the hand-over says so by its own bit; an older one
// only when no reset failed.
bool PluReportZeroed(int32_t status)
{
    // An open PLU reset wins over every other bit, because the register may not have been asked
    // yet.
    if (status & TMoneyUzaverka::StatusPluResetOpen)
        return false;
    // For example, a status with StatusResetFailed but without StatusNotHandedOver counts as not
    // zeroed, and its table is set aside rather than published.
    return (status & TMoneyUzaverka::StatusNotHandedOver) || !(status & TMoneyUzaverka::StatusResetFailed);
}

} // namespace

std::string InterruptedClosures::PendingImportName(const std::string &closureFilePath)
{
    const QFileInfo info(QString::fromStdString(closureFilePath));
    // Only the base name of the closure file is kept: "P03_abc.uzv" gives "~OZBOZI_P03_abc.dbf".
    // SetAside and Decide reverse this by dropping the 8 characters of "~OZBOZI_" and the 4 of
    // ".dbf".
    return "~OZBOZI_" + info.completeBaseName().toStdString() + ".dbf";
}

std::string InterruptedClosures::MoveAside(const std::string &programFolder, const std::string &path)
{
    // programFolder is joined without a separator, so it must already end with one; the cause of a
    // failure is dropped, and the caller sees only the empty result.
    return ::MoveAside(QString::fromStdString(path),
                       QString::fromStdString(programFolder + "Uzaverky/" + SetAsideFolder))
        .toStdString();
}

std::string InterruptedClosures::RunLockPath(const std::string &programFolder, int registerNumber)
{
    // There is one lock file per register number, for example ".P03.closure.lock" for register 3,
    // inside the Uzaverky folder.
    return programFolder + "Uzaverky/.P" + TwoDigits(registerNumber) + ".closure.lock";
}

int InterruptedClosures::SetAside(const std::string &programFolder, const TMoneyPokladna &entry,
                                  const QDateTime &now, const Log &log, std::vector<std::string> *undecided)
{
    const QString closures = QString::fromStdString(programFolder + "Uzaverky");
    const QString aside = closures + QLatin1Char('/') + QString::fromUtf8(SetAsideFolder);
    // The prefix "P" plus two digits plus "_" selects this register's files only, both the closure
    // files and the pending tables.
    const QString prefix =
        QStringLiteral("P") + QString::fromStdString(TwoDigits(entry.Number)) + QLatin1Char('_');
    int count = 0;

    // The register's closures by their file names; of two records of one file, the later.
    std::map<QString, TMoneyUzaverka> known;
    {
        // The index is read under its short lock, so that a record being written by another
        // process is not missed; a file then seen without a record would be set aside by mistake.
        ClosureIndex index(programFolder + ClosureIndex::FileName);
        std::string error;
        const std::unique_ptr<platform::FileLock> lock =
            platform::FileLock::TakeShortFor(index.Path(), &error);
        std::vector<TMoneyUzaverka> records;
        if (!lock || !index.Read(&records, &error)) {
            // Without the whole index no file can be told apart: leave every one where it is.
            // The index's own texts are code page 1250 already; the lock's are UTF-8.
            log("!!!", lock ? error : platform::FromQ(QString::fromStdString(error)));
            return 0;
        }
        for (const TMoneyUzaverka &record : records)
            if (record.Number == static_cast<uint32_t>(entry.Number))
                known[QFileInfo(QString::fromStdString(ClosureFileName(record, programFolder))).fileName()] =
                    record;
    }

    const QStringList files =
        QDir(closures).entryList({prefix + QStringLiteral("*.uzv")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        // A closure file with an index record was finished up to the index, so it is left where it
        // is.
        if (known.count(name))
            continue;
        std::string why;
        const QString moved = ::MoveAside(closures + QLatin1Char('/') + name, aside, &why);
        if (moved.isEmpty()) {
            log("!!!",
                LogText("Soubor uzávěrky \"%s\" nemá záznam v \"%s\" a nepodařilo se jej odložit: %s.",
                        {ShownClosurePath(closures + QLatin1Char('/') + name), ClosureIndex::FileName, why}));
            // A file that cannot be moved stays in place and is not counted; the same message will
            // appear at the next closure.
            continue;
        }
        ++count;
        log("!!!",
            LogText("Soubor uzávěrky \"%s\" nemá záznam v \"%s\": uzávěrka byla přerušena před nulováním "
                    "zpráv a její prodeje načte tato uzávěrka znovu. Soubor byl odložen jako \"%s\".",
                    {ShownClosurePath(closures + QLatin1Char('/') + name), ClosureIndex::FileName,
                     ShownClosurePath(moved)}));
    }

    // Without an import folder there are no pending tables to look at.
    if (!entry.Import.empty()) {
        const QString import = platform::PathToQ(entry.Import);
        // Work files of a table the killed run was still writing: never a whole table.
        const QStringList unfinished =
            QDir(import).entryList({QStringLiteral("~OZBOZI_") + prefix + QStringLiteral("*.dbf") +
                                    QLatin1String(MoneyImportWriter::WorkSuffix)},
                                   QDir::Files, QDir::Name);
        // A removal that fails is silently left for the next run; these work files are not
        // counted.
        for (const QString &name : unfinished)
            if (QFile::remove(QDir(import).filePath(name)))
                log("   ", LogText("Odstraněn dočasný soubor \"%s\" přerušeného zápisu.",
                                   {ShownClosurePath(QDir(import).filePath(name))}));
        const QStringList pending = QDir(import).entryList(
            {QStringLiteral("~OZBOZI_") + prefix + QStringLiteral("*.dbf")}, QDir::Files, QDir::Name);
        for (const QString &name : pending) {
            const QString path = QDir(import).filePath(name);
            // Recovers the closure file from the pending name: "~OZBOZI_P03_abc.dbf" (19
            // characters) gives mid(8, 7), which is "P03_abc", and then "P03_abc.uzv".
            const QString closureFile = name.mid(8, name.size() - 8 - 4) + QStringLiteral(".uzv");
            const auto record = known.find(closureFile);
            if (record != known.end() && PluReportZeroed(record->second.Status)) {
                // Its closure zeroed the PLU report: these sales are in no other table.
                if (!MoneyImportWriter(log).Publish(entry.Import, name.toStdString(), now)) {
                    log("!!!", LogText("Přehled prodejů se předá při příští uzávěrce pokladny \"%s\".",
                                       {entry.Name}));
                    continue;
                }
                ++count;
                log("   ",
                    LogText(
                        "Přehled prodejů pro Money \"%s\" uzávěrky z \"%s\", která vynulovala zprávu PLU, "
                        "byl předán jako OZBOZI.DBF.",
                        {ShownClosurePath(path), platform::SystemEnvironment::FormatDateTime(
                                                     closure_time::ToDateTime(record->second.DateTime))}));
                TMoneyUzaverka handed = record->second;
                // Only the not-handed-over bit is cleared. A record that never had the bit is not
                // rewritten, because its status is unchanged.
                handed.Status &= ~TMoneyUzaverka::StatusNotHandedOver;
                std::string error;
                // A failed rewrite is only logged; the table has already been published at this
                // point.
                if (handed.Status != record->second.Status &&
                    !ClosureIndex(programFolder + ClosureIndex::FileName).RewriteLast(handed, &error))
                    log("!!!", error);
                continue;
            }
            // The register was asked (the not-asked bit is clear) but its answer is unknown. The
            // table is left in place for Decide; with no list to fill, it simply stays and is not
            // counted.
            if (record != known.end() && (record->second.Status & TMoneyUzaverka::StatusPluResetOpen) &&
                !(record->second.Status & TMoneyUzaverka::StatusPluResetNotAsked)) {
                // The register was asked to zero its PLU report; its answer was not recorded.
                // The register's PLU report tells, once this closure has read it.
                if (undecided)
                    undecided->push_back(name.toStdString());
                continue;
            }
            // The remaining cases are set aside. These are a table with no index record, a PLU
            // reset never asked for, or an older record with a failed reset; the three log texts
            // below tell them apart in that order.
            std::string why;
            const QString moved = ::MoveAside(path, aside, &why);
            if (moved.isEmpty()) {
                log("!!!",
                    LogText(
                        "Přehled prodejů pro Money \"%s\" z přerušené uzávěrky se nepodařilo odložit: %s.",
                        {ShownClosurePath(path), why}));
                continue;
            }
            ++count;
            if (record == known.end())
                log("!!!",
                    LogText("Přehled prodejů pro Money \"%s\" patří uzávěrce, která byla přerušena před "
                            "nulováním zpráv; do Money se nepředá, protože tytéž prodeje načte tato uzávěrka "
                            "znovu. Byl odložen jako \"%s\".",
                            {ShownClosurePath(path), ShownClosurePath(moved)}));
            else if (record->second.Status & TMoneyUzaverka::StatusPluResetOpen)
                log("!!!",
                    LogText("Přehled prodejů pro Money \"%s\" patří uzávěrce, která byla přerušena dříve, než "
                            "požádala pokladnu o vynulování zprávy PLU; do Money se nepředá, protože tytéž "
                            "prodeje načte tato uzávěrka znovu. Byl odložen jako \"%s\".",
                            {ShownClosurePath(path), ShownClosurePath(moved)}));
            else
                log("!!!",
                    LogText("Přehled prodejů pro Money \"%s\" patří uzávěrce, u níž se vynulování zpráv "
                            "nepotvrdilo (byla přerušena nebo se reset nepodařil); zda se zpráva PLU "
                            "vynulovala, nelze zjistit, proto se do Money nepředá. Zkontrolujte jej: byl "
                            "odložen jako \"%s\".",
                            {ShownClosurePath(path), ShownClosurePath(moved)}));
        }
    }
    // The count covers closure files and tables moved aside and tables handed over; removed work
    // files are not included.
    return count;
}

InterruptedClosures::PluReportState InterruptedClosures::JudgePluReset(const std::map<std::string, int64_t> &table,
                                                                       const TSoubor &pluReport)
{
    // The register's PLU report in thousandths by code; a row it cannot read makes it unknown.
    std::map<std::string, int64_t> report;
    for (const auto &row : pluReport.Rows()) {
        std::string text = row->GetCell(4);
        // Cell 4 is read as fixed three-decimal text: "12.500" becomes "12500" thousandths, and
        // "-1.250" becomes "-1250".
        if (text.size() >= 4)
            text.erase(text.size() - 4, 1); // the decimal separator of x.xxx
        int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Any row with an empty or partly numeric quantity makes the whole comparison Unknown,
        // rather than skipping that row.
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
            return PluReportState::Unknown;
        // Rows with the same code in cell 3 are summed, so that both sides are compared per code,
        // as the table is in Decide.
        report[row->GetCell(3)] += value;
    }
    bool same = true;
    for (const auto &[code, quantity] : table) {
        const auto found = report.find(code);
        const int64_t held = found == report.end() ? 0 : found->second;
        // A report never zeroed still holds every sale of the table, and what was sold since.
        const bool holds = quantity >= 0 ? held >= quantity : held <= quantity;
        if (!holds)
            return PluReportState::Zeroed;
        // Codes in the report that the table lacks are not checked; they can only be sales made
        // since.
        same = same && held == quantity;
    }
    // An empty table counts as Zeroed, because publishing it can book nothing twice.
    if (table.empty())
        return PluReportState::Zeroed; // nothing to book twice
    // An exact match on every code means the report still holds the table, so this closure will
    // book those sales itself. If the report holds more, it could be either unzeroed with new
    // sales or zeroed and sold since, so the result is Unknown.
    return same ? PluReportState::NotZeroed : PluReportState::Unknown;
}

int InterruptedClosures::Decide(const std::string &programFolder, const TMoneyPokladna &entry,
                                const std::vector<std::string> &undecided, const TSoubor &pluReport,
                                const QDateTime &now, const Log &log)
{
    // With nothing undecided, neither the index nor any table is read.
    if (undecided.empty())
        return 0;
    const QString import = platform::PathToQ(entry.Import);
    const QString aside = QString::fromStdString(programFolder + "Uzaverky/") + QString::fromUtf8(SetAsideFolder);
    std::map<QString, TMoneyUzaverka> known;
    {
        ClosureIndex index(programFolder + ClosureIndex::FileName);
        std::string error;
        std::vector<TMoneyUzaverka> records;
        // If the index cannot be read, every undecided table stays where it is, for a later
        // closure to judge.
        if (!index.Read(&records, &error)) {
            log("!!!", error);
            return 0;
        }
        for (const TMoneyUzaverka &record : records)
            if (record.Number == static_cast<uint32_t>(entry.Number))
                known[QFileInfo(QString::fromStdString(ClosureFileName(record, programFolder))).fileName()] =
                    record;
    }
    int count = 0;
    for (const std::string &pendingName : undecided) {
        const QString name = QString::fromStdString(pendingName);
        const QString path = QDir(import).filePath(name);
        // This uses the same name arithmetic as SetAside, turning the pending table name back into
        // its closure file name.
        const auto record = known.find(name.mid(8, name.size() - 8 - 4) + QStringLiteral(".uzv"));
        std::map<std::string, int64_t> table;
        std::string error;
        bool readable = false;
        if (const std::unique_ptr<DbfTable> dbf = DbfTable::Open(path.toStdString(), false, &error)) {
            const int code = dbf->FieldIndex("NUMKOD"), quantity = dbf->FieldIndex("JEDNOTEK");
            for (int r = 0; r < dbf->RecordCount(); ++r)
                if (!dbf->IsDeleted(r))
                    table[dbf->Text(r, code)] += std::llround(dbf->Number(r, quantity) * 1000);
            // Both fields must exist and every record must have read; otherwise the table is
            // treated as unreadable.
            readable = code >= 0 && quantity >= 0 && !dbf->ReadFailed();
        }
        const PluReportState state =
            readable && record != known.end() ? JudgePluReset(table, pluReport) : PluReportState::Unknown;
        if (state == PluReportState::Zeroed) {
            // As in SetAside, a failed publish keeps the pending table for the next closure of the
            // register.
            if (!MoneyImportWriter(log).Publish(entry.Import, pendingName, now)) {
                log("!!!", LogText("Přehled prodejů se předá při příští uzávěrce pokladny \"%s\".", {entry.Name}));
                continue;
            }
            ++count;
            log("   ", LogText("Přehled prodejů pro Money \"%s\" uzávěrky z \"%s\", přerušené při nulování zpráv, "
                               "byl předán jako OZBOZI.DBF: zpráva PLU pokladny jeho prodeje již nemá, byla tedy "
                               "vynulována.",
                               {ShownClosurePath(path), platform::SystemEnvironment::FormatDateTime(
                                                            closure_time::ToDateTime(record->second.DateTime))}));
            TMoneyUzaverka handed = record->second;
            // Both bits are cleared, because the PLU reset is now known to have gone through and
            // the table has been handed over.
            handed.Status &= ~(TMoneyUzaverka::StatusNotHandedOver | TMoneyUzaverka::StatusPluResetOpen);
            if (!ClosureIndex(programFolder + ClosureIndex::FileName).RewriteLast(handed, &error))
                log("!!!", error);
            continue;
        }
        std::string why;
        const QString moved = ::MoveAside(path, aside, &why);
        if (moved.isEmpty()) {
            log("!!!", LogText("Přehled prodejů pro Money \"%s\" z přerušené uzávěrky se nepodařilo odložit: %s.",
                               {ShownClosurePath(path), why}));
            continue;
        }
        ++count;
        // Both NotZeroed and Unknown tables have been set aside. Only the log text differs:
        // NotZeroed tells that this closure hands the sales over, and Unknown asks the user to
        // check the table.
        if (state == PluReportState::NotZeroed)
            log("!!!", LogText("Přehled prodejů pro Money \"%s\" patří uzávěrce, která byla přerušena při "
                               "nulování zpráv; zpráva PLU pokladny jeho prodeje stále má, nebyla tedy vynulována, "
                               "a tato uzávěrka je předá sama. Přehled byl odložen jako \"%s\".",
                               {ShownClosurePath(path), ShownClosurePath(moved)}));
        else
            log("!!!", LogText("Přehled prodejů pro Money \"%s\" patří uzávěrce, která byla přerušena při "
                               "nulování zpráv; zpráva PLU pokladny má od té doby víc prodejů, takže nelze "
                               "zjistit, zda se vynulovala, a přehled se do Money nepředá. Zkontrolujte jej: byl "
                               "odložen jako \"%s\".",
                               {ShownClosurePath(path), ShownClosurePath(moved)}));
    }
    // The count covers the tables handed over and the tables moved aside here.
    return count;
}
