/*
 * Reads the goods list through DbfTable and turns each live record into a PLU row with
 * ReadIzboziRecord and BuildPluRow, logging the builder's errors under the "!!!" mark. A row that
 * is valid and not skipped is checked first for number cells that could not be read, which are
 * also counted, and then against the register's column limits by Refusal. Only a row that passes
 * both checks reaches the Row callback. A read failure, a missing or mistyped sale-code column, or
 * a failed close makes Read return false, though earlier rows may already have been handed on.
 */
#include "records/exchange/GoodsListReader.h"

#include "model/files/TSloupec.h"
#include "platform/CodePage.h"
#include "records/LogText.h"
#include "records/exchange/DbfTable.h"

#include <QString>

#include <utility>

namespace {

// A whole number the transfer turns into the column's bytes without losing or wrapping digits:
// a BCD column holds two digits a byte and no sign, a binary one no sign, a decimal one (the
// stock quantity in thousandths) a sign nibble and the other digits.
bool CellFits(const TSloupec *column, const std::string &cell)
{
    // A null column has nothing to check against, so any cell fits. For example, "-5" never fits a
    // BCD column, and "12345" fits a BCD column only when its text width is at least 5.
    if (!column)
        return true;
    // The sign is taken off so that only the digits are checked; a lone "-" leaves no digits and
    // counts as not a number.
    const bool negative = !cell.empty() && cell[0] == '-';
    const std::string digits = negative ? cell.substr(1) : cell;
    // A cell that is not a whole number, such as "1.5", fits only a text or hex column.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return column->Type == TSloupec::TypeText || column->Type == TSloupec::TypeHex;
    switch (column->Type) {
    case TSloupec::TypeBcd:
        return !negative && static_cast<int>(digits.size()) <= column->TextWidth(true);
    case TSloupec::TypeBinary:
        return !negative && column->ValueFits(digits);
    case TSloupec::TypeDecimal:
        return column->ValueFits(digits);
    default:
        return true;
    }
}

// The price as the table has it: the text of its one part, or the parts' texts joined with "+".
std::string PriceAsRead(const IzboziRecord &record)
{
    // Parts with an empty text or a zero value are left out; texts "10" and "2,50" with nonzero
    // values give "10 + 2,50", and no part gives "0".
    std::string shown;
    for (const auto &[text, value] : {std::pair{&record.Pcs0Text, record.Pcs0}, std::pair{&record.PcsAText, record.PcsA},
                                      std::pair{&record.PcsBText, record.PcsB}}) {
        if (text->empty() || value == 0)
            continue;
        shown += (shown.empty() ? "" : " + ") + *text;
    }
    return shown.empty() ? std::string("0") : shown;
}

constexpr const char *ErrorMark = "!!!";

} // namespace

GoodsListReader::GoodsListReader(ExchangeLog log, Row row, Progress progress)
    : m_log(std::move(log)), m_row(std::move(row)), m_progress(std::move(progress))
{}

std::string GoodsListReader::Refusal(const IzboziRecord &record, const PluRowBuild &build,
                                     const PluRowLimits &limits)
{
    // The price is always checked, as its whole number of hundredths (1250 is checked as "1250");
    // the stock quantity is checked only when the stock row goes too.
    if (!build.PriceInRange || !CellFits(limits.Price, std::to_string(build.PriceHundredths)))
        return LogText("Zboží \"%s\" s prodejním kódem \"%s\" má cenu %s, kterou pokladna nepřijme; "
                       "toto PLU se neodešle.",
                       {record.Nazev, build.Code, PriceAsRead(record)});
    if (limits.Stock &&
        (!build.QuantityInRange || !CellFits(limits.Quantity, std::to_string(build.QuantityThousandths))))
        return LogText("Zboží \"%s\" s prodejním kódem \"%s\" má stav skladu %s, který pokladna nepřijme; "
                       "toto PLU se neodešle.",
                       {record.Nazev, build.Code, record.JednotekText});
    return {};
}

std::string GoodsListReader::Unreadable(const IzboziRecord &record, const PluRowBuild &build, int number,
                                        bool stock)
{
    // The first unreadable cell decides the line. JEDNOTEK is passed over when no stock row goes,
    // because the quantity is not sent then.
    for (const UnreadableCell &cell : record.Unreadable) {
        if (!stock && cell.Field == "JEDNOTEK")
            continue;
        return LogText("Zboží \"%s\" s prodejním kódem \"%s\" (záznam %s seznamu PLU) má ve sloupci %s \"%s\", "
                       "což není číslo, které lze přečíst; toto PLU se neodešle.",
                       {record.Nazev, build.Code, std::to_string(number), cell.Field, cell.Text});
    }
    return {};
}

bool GoodsListReader::Read(const std::string &path, const PluRowOptions &options, const PluRowLimits &limits,
                           std::string *error)
{
    // The list is opened under the same name the log shows.
    return Read(path, path, options, limits, error);
}

bool GoodsListReader::Read(const std::string &openPath, const std::string &path, const PluRowOptions &options,
                           const PluRowLimits &limits, std::string *error)
{
    // The counter covers only this read.
    m_unreadableRows = 0;
    std::string cause;
    std::unique_ptr<DbfTable> table = DbfTable::Open(openPath, false, &cause);
    // The cause names the file by the name it was opened under; the log names the list.
    const auto shown = [&] {
        // Each occurrence of openPath in the cause is replaced by path. The search goes on after
        // the inserted text, so a path that contains openPath is not replaced again. When the two
        // names are equal, nothing is searched.
        for (size_t at = cause.find(openPath); at != std::string::npos && openPath != path;
             at = cause.find(openPath, at + path.size()))
            cause.replace(at, openPath.size(), path);
        return cause;
    };
    if (!table) {
        cause = shown();
        *error = LogText("Seznam PLU \"%s\" nelze načíst: %s", {path, cause});
        return false;
    }
    const IzboziColumns columns = IzboziColumns::Of(*table);
    // Without a sale-code column every record would be skipped as one without a code, and an
    // empty update would pass for a good one.
    for (int column : {columns.Barkod, columns.UKod}) {
        // A sale-code column that is present must be a text or number field; any other type
        // rejects the whole list.
        if (column >= 0 && table->Field(column).Type != 'C' && table->Field(column).Type != 'N') {
            *error = LogText("Seznam PLU \"%s\" nelze načíst: sloupec \"%s\" nemá typ textu ani čísla.",
                             {path, table->Field(column).Name});
            return false;
        }
    }
    // With neither column present, the list is rejected.
    if (columns.Barkod < 0 && columns.UKod < 0) {
        *error =
            LogText("Seznam PLU \"%s\" nelze načíst: chybí sloupec BARKOD i UKOD s prodejním kódem.", {path});
        return false;
    }
    // The start call gives the record count as max; later calls come once per record, deleted ones
    // included.
    const int count = table->RecordCount();
    if (m_progress)
        m_progress(LogText("Načítá se seznam PLU..."), 0, count);
    for (int r = 0; r < count; ++r) {
        // Unreadable cells are checked before Refusal because a non-numeric cell reads as 0. The
        // log then names the unreadable text instead of refusing a price of 0.
        if (!table->IsDeleted(r)) {
            const IzboziRecord record = ReadIzboziRecord(*table, r, columns);
            // The loop stops at the first failed read, and the check after the loop turns it into
            // an error.
            if (table->ReadFailed())
                break;
            const PluRowBuild b = BuildPluRow(record, options);
            for (const std::string &line : b.Errors)
                m_log(ErrorMark, line);
            if (!b.Skipped && b.Valid) {
                // The log numbers records from 1, so record r is shown as r + 1.
                if (const std::string unreadable = Unreadable(record, b, r + 1, limits.Stock); !unreadable.empty()) {
                    m_log(ErrorMark, unreadable);
                    ++m_unreadableRows;
                } else if (const std::string refusal = Refusal(record, b, limits); !refusal.empty()) {
                    m_log(ErrorMark, refusal);
                } else {
                    m_row(record, b);
                }
            }
        }
        if (m_progress)
            m_progress({}, r + 1, count);
    }
    if (table->ReadFailed()) {
        *error = LogText("Seznam PLU \"%s\" nelze načíst: čtení záznamu selhalo.", {path});
        return false;
    }
    // A failed close still fails the read. The cause Close fills in is shown with openPath
    // replaced by path.
    if (!table->Close(&cause)) {
        *error = LogText("Seznam PLU \"%s\" nelze načíst: %s", {path, shown()});
        return false;
    }
    return true;
}
