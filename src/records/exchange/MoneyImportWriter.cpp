/*
 * Writes the sales table the accounting package imports. The template is copied to a work file,
 * one row is appended for each line of the PLU report that has a sent PLU and a nonzero quantity,
 * and the table is read back and checked. It is then synced and renamed without replacing
 * anything. With no pending name, Write first moves the previous table aside under a timestamped
 * name and renames the work file to the table name. With a pending name, Write leaves the finished
 * table under that name, and Publish later moves the previous table aside and renames the pending
 * one. Failures are logged under "!!!" in the log's code page, and the work file is removed.
 */
#include "records/exchange/MoneyImportWriter.h"

#include "model/files/TSoubor.h"
#include "platform/CodePage.h"
#include "platform/FindFileNoCase.h"
#include "platform/RenameNoReplace.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/DbfTable.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Only the first "%s" is filled; a pattern without one comes back unchanged. The value is inserted
// as it stands, so a "%s" inside the value is not expanded.
std::string WithPlaceholderFilled(std::string pattern, const std::string &value)
{
    const size_t at = pattern.find("%s");
    if (at != std::string::npos)
        pattern.replace(at, 2, value);
    return pattern;
}

using platform::Path;
using platform::PathToQ;

bool Exists(const Path &path) { return QFileInfo::exists(PathToQ(path)); }

// A path as the log shows it, in the log's code page.
std::string Shown(const Path &path) { return platform::FromQ(PathToQ(path)); }

// A slash is added unless the folder is empty or already ends with one.
Path JoinPath(const Path &folder, const std::string &name)
{
    const std::string &native = folder.Native();
    if (native.empty() || native.back() == '/')
        return Path(native + name);
    return Path(native + "/" + name);
}

// Closures of registers sharing an import folder rename there at the same moment: a table
// found under a name must never be overwritten by another.
using platform::RenameNoReplace;

// The whole text must be an optionally negative decimal integer. An empty text, a leading "+",
// surrounding blanks, trailing characters or a value beyond int64_t all throw, and the throw fails
// the whole write.
int64_t ReadInt64(const std::string &text, const char *what)
{
    int64_t value = 0;
    const char *begin = text.data();
    const char *end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw std::runtime_error("\"" + text + "\" is not a valid " + what);
    return value;
}

// A file that cannot be opened gives no bytes, which Verify reports as a table not read back
// whole.
QByteArray FileBytes(const Path &path)
{
    QFile file(PathToQ(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// The timestamp is fourteen digits for a four-digit year, in the form YYYYMMDDhhmmss, and orders
// kept tables by the time of the closure.
std::string TimestampText(const QDateTime &now)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d%02d", now.date().year(), now.date().month(),
                  now.date().day(), now.time().hour(), now.time().minute(), now.time().second());
    return buffer;
}

MoneyImportWriter::MoneyImportWriter(ExchangeLog log) : m_log(std::move(log)) {}

bool MoneyImportWriter::Write(const MoneyImportRequest &request, double *grossPLU)
{
    const Path target = JoinPath(request.ImportFolder, TableName);
    const bool pending = !request.PendingName.empty();
    // A closure's own work file: registers sharing the folder may write their tables at once.
    const Path work = JoinPath(request.ImportFolder, pending ? request.PendingName + WorkSuffix : WorkName);
    // Only the direct mode moves the previous table aside here; in the pending mode Publish does
    // it.
    if (!pending && !MovePrevious(request.ImportFolder, request.Now, true))
        return false;
    if (!Exists(request.TemplatePath)) {
        m_log("!!!", WithPlaceholderFilled(
                         platform::FromUtf8(
                             "Nebyl nalezen vzorový soubor \"%s\". Není možné pokračovat v uzávěrce."),
                         Shown(request.TemplatePath)));
        return false;
    }
    // A work file left by an interrupted run is never booked; start over from the template.
    QFile::remove(PathToQ(work));
    std::string cause;
    // A copy that reports success but left no work file is treated as a failure too.
    if (!platform::AtomicFile::Copy(request.TemplatePath.Native(), work.Native(), nullptr, &cause) ||
        !Exists(work)) {
        m_log("!!!",
              WithPlaceholderFilled(
                  platform::FromUtf8(
                      "Nepodařilo se vytvořit importní soubor \"%s\". Není možné pokračovat v uzávěrce."),
                  Shown(target)) +
                  (cause.empty() ? std::string() : " (" + platform::FromQ(QString::fromStdString(cause)) + ")"));
        return false;
    }
    try {
        // Rows records what was written so that Verify can compare each record read back.
        std::vector<WrittenRow> rows;
        const double gross = WriteRows(request, work, &rows);
        if (std::string fault; !Verify(request.TemplatePath, work, rows, &fault))
            throw std::runtime_error(fault);
        // On the disk before its name is: a power loss leaves the whole table or none.
        if (!platform::AtomicFile::SyncFile(work.Native()))
            throw std::runtime_error(Shown(work) + ": " + platform::AtomicFile::ErrnoText(errno));
        const Path finished = pending ? JoinPath(request.ImportFolder, request.PendingName) : target;
        if (pending)
            QFile::remove(PathToQ(finished)); // only a pending table of this very closure can be there
        // The rename fails when the finished name already exists, so a table another register put
        // there is never overwritten.
        if (int error = 0; !RenameNoReplace(work, finished, &error))
            throw std::runtime_error("cannot rename " + Shown(work) + " to " + Shown(finished) + ": " +
                                     platform::AtomicFile::ErrnoText(error));
        // In the pending mode the renamed table is removed again, so the closure leaves nothing
        // under the pending name.
        if (!platform::AtomicFile::SyncFolder(request.ImportFolder.Native())) {
            const int errnum = errno;
            if (pending)
                QFile::remove(PathToQ(finished));
            throw std::runtime_error(Shown(request.ImportFolder) + ": " + platform::AtomicFile::ErrnoText(errnum));
        }
        // The gross is added to, not set, and only once the table is in place.
        if (grossPLU)
            *grossPLU += gross;
        return true;
    } catch (const std::exception &e) {
        QFile::remove(PathToQ(work));
        m_log("!!!", platform::FromUtf8("Pří vytváření přehledu pro Money došlo k chybě: ") + e.what());
        return false;
    }
}

bool MoneyImportWriter::MovePrevious(const Path &importFolder, const QDateTime &now, bool closureStops)
{
    // The package may have left the previous table in another letter case.
    const Path previous(platform::FindFileNoCase(importFolder.Native(), TableName));
    // With no previous table there is nothing to move, which counts as success.
    if (previous.empty())
        return true;
    // A table kept before under the same second (another register sharing the folder, a clock
    // set back) keeps its name: this one takes the first free one.
    const std::string kept = "OZBOZI_" + TimestampText(now);
    // The first name has no suffix and later ones add "_2", "_3" and so on up to MaxKeptNames, so
    // a second table kept in the same second becomes OZBOZI_<timestamp>_2.DBF.
    for (int n = 1; n <= MaxKeptNames; ++n) {
        const Path moved =
            JoinPath(importFolder, kept + (n == 1 ? std::string() : "_" + std::to_string(n)) + ".DBF");
        int error = 0;
        if (RenameNoReplace(previous, moved, &error))
            return true;
        if (error != EEXIST)
            break; // gone meanwhile (another closure kept it), or cannot be renamed
    }
    // When the previous table is gone, another closure moved it, and the folder is free; only a
    // table still there fails.
    if (Exists(previous)) {
        m_log("!!!",
              WithPlaceholderFilled(
                  platform::FromUtf8(closureStops ? "Nepodařilo se přejmenovat předchozí importní soubor "
                                                    "\"%s\". Není možné pokračovat v uzávěrce."
                                                  : "Nepodařilo se přejmenovat předchozí importní soubor "
                                                    "\"%s\"."),
                  Shown(previous)));
        return false;
    }
    return true;
}

bool MoneyImportWriter::Publish(const Path &importFolder, const std::string &pendingName, const QDateTime &now)
{
    const Path pendingPath = JoinPath(importFolder, pendingName);
    const Path target = JoinPath(importFolder, TableName);
    // Another closure sharing the folder may hand its table over between the two renames: that
    // one is kept like the previous one and the table goes in after it.
    for (int attempt = 0; attempt < MaxKeptNames && MovePrevious(importFolder, now, false); ++attempt) {
        int error = 0;
        if (RenameNoReplace(pendingPath, target, &error)) {
            // Handed over for good only once the folder holds the new name on the disk.
            if (!platform::AtomicFile::SyncFolder(importFolder.Native()))
                m_log("!!!", Shown(importFolder) + ": " +
                                 platform::FromQ(QString::fromStdString(platform::AtomicFile::ErrnoText(errno))));
            return true;
        }
        if (error != EEXIST)
            break;
    }
    m_log("!!!",
          WithPlaceholderFilled(
              platform::FromUtf8(
                  "Přehled prodejů pro Money zůstal v souboru \"%s\"; nepodařilo se jej přejmenovat na "
                  "OZBOZI.DBF."),
              Shown(pendingPath)));
    return false;
}

double MoneyImportWriter::WriteRows(const MoneyImportRequest &request, const Path &path,
                                    std::vector<WrittenRow> *rows)
{
    std::string error;
    std::unique_ptr<DbfTable> table = DbfTable::Open(path.Native(), true, &error);
    if (!table)
        throw std::runtime_error(error);
    // A field missing from the template stops the write with its name; indexes are looked up by
    // name, so the template's column order does not matter.
    auto field = [&](const char *name) {
        const int index = table->FieldIndex(name);
        if (index < 0)
            throw std::runtime_error(Shown(path) + ": the template has no field " + name);
        return index;
    };
    const int cisSklad = field("CISSKLAD"), cisKarty = field("CISKARTY"), pcs = field("PCS"), pcb = field("PCB"),
              npcs = field("NPCS"), npcb = field("NPCB"), dph = field("DPH"), jednotek = field("JEDNOTEK"),
              ukod = field("UKOD"), numkod = field("NUMKOD"), jednotka = field("JEDNOTKA"), nazev = field("NAZEV"),
              zkratka = field("ZKRATKA"), dobzar = field("DOBZAR");
    // The error text comes from the DbfTable call that failed, for example a number too wide for
    // its field.
    auto check = [&](bool ok) {
        if (!ok)
            throw std::runtime_error(error);
    };

    double gross = 0;
    const TSoubor &report = *request.PluReport;
    for (int r = 0; r < report.RowCount(); ++r) {
        const TRadek &row = report.Row(r);
        const std::string code = row.GetCell(3);
        const double turnover = static_cast<double>(ReadInt64(row.GetCell(2), "turnover")) / 100.0;
        std::string quantityText = row.GetCell(4);
        // The quantity comes as x.xxx with its separator four places from the end, so "12.500"
        // becomes "12500" and reads as 12.5. A text shorter than four characters is read as it
        // stands.
        if (quantityText.size() >= 4)
            quantityText.erase(quantityText.size() - 4, 1); // the decimal separator of x.xxx
        // Turnover is in hundredths, so "3750" is 37.50. With a quantity of 12.5, the sale price
        // is 3.00 and NPCB at 21 % VAT is 3.00 / 1.21.
        const double quantity = static_cast<double>(ReadInt64(quantityText, "quantity")) / 1000.0;
        // Quantities are whole thousandths, so this skips exactly the zero quantities and keeps
        // negative ones.
        if (std::fabs(quantity) < 0.001)
            continue;
        // Without a sent PLU list, no row is written.
        const TMoneyPLU *plu = request.SentPlu ? request.SentPlu->FindPLU(code) : nullptr;
        if (!plu)
            continue;

        const double vat = 1.0 + plu->VatRate / 100.0;
        const double listPrice = plu->Price / 100.0;
        const double salePrice = turnover / quantity;
        const int record = table->AppendRecord(&error);
        check(record >= 0);
        check(table->SetNumber(record, cisSklad, plu->StockNumber, &error));
        check(table->SetNumber(record, cisKarty, plu->CardNumber, &error));
        check(table->SetNumber(record, pcs, listPrice, &error));
        check(table->SetNumber(record, pcb, listPrice / vat, &error));
        check(table->SetNumber(record, npcs, salePrice, &error));
        check(table->SetNumber(record, npcb, salePrice / vat, &error));
        check(table->SetNumber(record, dph, plu->VatRate, &error));
        check(table->SetNumber(record, jednotek, quantity, &error));
        check(table->SetText(record, ukod, plu->UKod, &error));
        check(table->SetText(record, numkod, plu->SaleCode, &error));
        check(table->SetText(record, jednotka, plu->Unit, &error));
        check(table->SetText(record, nazev, plu->GoodsName, &error));
        check(table->SetText(record, zkratka, plu->ShortName, &error));
        check(table->SetNumber(record, dobzar, plu->DobZar, &error));
        rows->push_back({plu->SaleCode, plu->CardNumber, quantity});
        // Only turnover of rows written counts toward the gross.
        gross += turnover;
    }
    // The date is set before Close because Close writes the header.
    table->SetLastModifiedDate(request.Now.date().year(), request.Now.date().month(), request.Now.date().day());
    check(table->Close(&error));
    return gross;
}

bool MoneyImportWriter::Verify(const Path &templatePath, const Path &path, const std::vector<WrittenRow> &rows,
                               std::string *error)
{
    // Every fault text names the written table.
    const auto fault = [&path, error](const std::string &what) {
        *error = Shown(path) + ": " + what;
        return false;
    };
    const QByteArray pattern = FileBytes(templatePath);
    const QByteArray table = FileBytes(path);
    if (pattern.size() < 12 || table.size() < 12)
        return fault("the written table was not read back whole");
    // The lambda reads count bytes at offset at as a little-endian number, as the dBase header
    // stores its counts and lengths.
    const auto le = [](const QByteArray &bytes, int at, int count) {
        uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = value << 8u | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    // The lengths come from the template, so the written table must keep its layout. For the
    // fields of MoneyImportFields, the header is 32 + 14 × 32 + 1 = 481 bytes and a record is 1 +
    // 225 = 226 bytes.
    const uint64_t headerLength = le(pattern, 8, 2);
    const uint64_t recordLength = le(pattern, 10, 2);
    // The header is the template's but for the date of the change and the record count.
    if (static_cast<uint64_t>(table.size()) < headerLength ||
        table.mid(8, static_cast<int>(headerLength) - 8) != pattern.mid(8, static_cast<int>(headerLength) - 8))
        return fault("its header is not the template's (header of " + std::to_string(le(table, 8, 2)) +
                    " bytes, records of " + std::to_string(le(table, 10, 2)) + " bytes)");
    // Header bytes 4 to 7 hold the record count and must equal the number of rows written.
    if (le(table, 4, 4) != rows.size())
        return fault("its header claims " + std::to_string(le(table, 4, 4)) + " records, " +
                    std::to_string(rows.size()) + " were written");
    const uint64_t size = headerLength + rows.size() * recordLength;
    const uint64_t actual = static_cast<uint64_t>(table.size());
    // Three rows of the standard layout make 481 + 3 × 226 = 1159 bytes, or 1160 with a trailing
    // 1Ah end mark.
    if (actual != size && !(actual == size + 1 && table.back() == '\x1A'))
        return fault("the file holds " + std::to_string(actual) + " bytes, " + std::to_string(rows.size()) +
                    " records of " + std::to_string(recordLength) + " bytes make " + std::to_string(size));
    const std::unique_ptr<DbfTable> read = DbfTable::Open(path.Native(), false, error);
    if (!read)
        return false;
    const int code = read->FieldIndex("NUMKOD"), card = read->FieldIndex("CISKARTY"),
              quantity = read->FieldIndex("JEDNOTEK");
    // Texts read back trimmed and numbers rounded, so the card number is compared whole and the
    // quantity in thousandths. A code that was cut or carried blanks reads back different and
    // fails the check.
    for (size_t r = 0; r < rows.size(); ++r) {
        const int record = static_cast<int>(r);
        if (read->IsDeleted(record) || read->Text(record, code) != rows[r].Code ||
            std::llround(read->Number(record, card)) != rows[r].Card ||
            std::llround(read->Number(record, quantity) * 1000) != std::llround(rows[r].Quantity * 1000) ||
            read->ReadFailed())
            return fault("record " + std::to_string(r + 1) + " does not hold the sale of PLU " + rows[r].Code +
                        " it was written with");
    }
    read->Close(nullptr);
    return true;
}
