#include "link/OnlineViews.h"

#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/reports/ReportNames.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"

#include <algorithm>
#include <cctype>

namespace online_view {

namespace {

// Ids passed to LoadLangString; the two journal ones are handed back through
// JournalPoll::CaptionId for the window to load.
constexpr int kFinancialCaptionId = 147;
constexpr int kJournalShowingId = 277;
constexpr int kJournalWaitingId = 278;
constexpr int kNoSuchPluId = 437;
constexpr int kTableId = 510;
constexpr int kAmountId = 511;
constexpr int kClerkId = 512;
constexpr int kDetailLinkId = 515;
constexpr int kDiscountId = 1032;

// "^" stands for a blank in the name copies; each one becomes a space.
std::string Blanked(const std::string &name) { return ReplaceChar(name, '^', ' '); }

std::string Cell(const TSoubor *file, int row, int column)
{
    // A null file or a row outside 0..RowCount()-1 gives an empty cell; the column is passed on
    // unchecked.
    if (file == nullptr || row < 0 || row >= file->RowCount())
        return {};
    return file->Row(row).GetCell(column);
}

// Uses only the first two characters, padded in front with "0" when shorter ("A" becomes "0A", ""
// becomes "00"); any non-hex character makes the result 0 instead of reaching HexPairToByte.
int HexPair(const std::string &text)
{
    std::string pair = text.substr(0, 2);
    while (pair.size() < 2)
        pair.insert(0, "0");
    for (char c : pair)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return 0;
    return HexPairToByte(pair);
}

std::string Format(int id, const std::string &value)
{
    // Only the first "%s" is replaced; a text without one is returned unchanged.
    std::string text = LoadLangString(id);
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// Keeps at least keep characters: "00050" with keep 1 gives "50", and "000" gives "0".
std::string StripLeadingZeros(std::string digits, size_t keep)
{
    while (digits.size() > keep && digits[0] == '0')
        digits.erase(0, 1);
    return digits;
}

std::string PadLeft(const std::string &text, size_t width)
{
    // Never shortens: a text already at least width long is returned as it is.
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

// An amount in hundredths with the currency, without blanks in front. A cell that lost its leading zeros gets back the
// three digits the amount needs, so that 5 shows as 0,05 and not as 5; anything that is no
// number ("???", the free price) goes through as it is.
std::string Money(const std::string &cell)
{
    // The sign is taken off before padding and put back in front afterwards: "-5" pads 5 to "005"
    // and returns "-" plus the trimmed formatted text.
    const std::optional<std::int64_t> value = CellNumber(cell);
    if (!value)
        return FormatAmountWithCurrency(cell);
    const std::int64_t magnitude = *value < 0 ? -*value : *value;
    // The thousands blank of a five-digit amount would stand in front of it.
    std::string text = FormatAmountWithCurrency(PadLeft(std::to_string(magnitude), 3));
    text.erase(0, text.find_first_not_of(' '));
    return (*value < 0 ? "-" : "") + text;
}

} // namespace

// Goes through the decimal text so that a negative amount gets the same "-" in front as a negative
// cell.
std::string AmountText(std::int64_t hundredths) { return Money(std::to_string(hundredths)); }

std::string ShownError(const std::string &error)
{
    // "timeout #5" shows as "#5"; a text without "#" shows whole.
    const size_t hash = error.find('#');
    return hash == std::string::npos ? error : error.substr(hash);
}

std::optional<std::int64_t> CellNumber(const std::string &cell)
{
    // An empty or all-blank cell is no number; blanks are trimmed on both sides only.
    const size_t begin = cell.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::nullopt;
    const size_t end = cell.find_last_not_of(' ');
    const std::string text = cell.substr(begin, end - begin + 1);
    // Only a leading "-" is accepted as a sign, so "+5" and a lone "-" give nullopt; at most 18
    // digits, which always fit in int64.
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() - i > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// --- Short financial report ------------------------------------------------------------------

FinancialTexts Financial(const std::string &error, const TSoubor *file85)
{
    static const char *const amounts[] = {"Kc1Label", "Kc2Label", "Kc3Label", "Kc4Label",
                                          "Kc5Label", "Kc6Label", "Kc7Label"};
    static const int amountCells[] = {0, 1, 2, 4, 6, 7, 9};
    static const char *const counts[] = {"Mnoz3Label", "Mnoz4Label", "Mnoz6Label", "Mnoz7Label", "Mnoz8Label"};
    static const int countCells[] = {3, 5, 8, 10, 11};

    FinancialTexts texts;
    // Success needs no error, a file and at least one row; only row 0 is read.
    const bool ok = error.empty() && file85 != nullptr && file85->RowCount() > 0;
    // A failed poll is retried after 1 s, a good one waits 20 s.
    texts.IntervalMs = ok ? 20000 : 1000;
    texts.Caption = ok ? LoadLangString(kFinancialCaptionId) : ShownError(error);
    // The seven amounts come from cells 0, 1, 2, 4, 6, 7 and 9 of row 0, the five counts from
    // cells 3, 5, 8, 10 and 11, each count with "x" after it.
    for (int i = 0; i < 7; ++i)
        texts.Labels.emplace_back(amounts[i],
                                  ok ? Money(Cell(file85, 0, amountCells[i])) : FormatAmountWithCurrency("???"));
    for (int i = 0; i < 5; ++i)
        texts.Labels.emplace_back(counts[i], (ok ? Cell(file85, 0, countCells[i]) : std::string("?")) + "x");
    return texts;
}

// --- Journal -------------------------------------------------------------------------------

JournalPoll SelectJournal(const TSoubor &file88, int last)
{
    JournalPoll poll;
    poll.NewLast = last;
    poll.CaptionId = kJournalWaitingId;
    std::vector<std::int64_t> numbers;
    numbers.reserve(static_cast<size_t>(file88.RowCount()));
    for (int r = 0; r < file88.RowCount(); ++r)
        numbers.push_back(CellNumber(file88.Row(r).GetCell(2)).value_or(-1));
    // Row 0 is taken as the newest line; an empty file or a newest row without a number leaves
    // last unchanged and the caption on waiting.
    if (numbers.empty() || numbers[0] < 0)
        return poll;
    // Example: last 10 and numbers 13, 12, 11: 11 is present, rows 2, 1, 0 are shown in that order
    // and NewLast becomes 13.
    const bool joins =
        last < 0 || std::find(numbers.begin(), numbers.end(), static_cast<std::int64_t>(last) + 1) != numbers.end();
    if (joins) {
        for (int r = file88.RowCount() - 1; r >= 0; --r)
            if (numbers[static_cast<size_t>(r)] > last)
                poll.Rows.push_back(r);
        poll.NewLast = static_cast<int>(numbers[0]);
        poll.CaptionId = kJournalShowingId;
    } else if (numbers[0] < last) {
        poll.NewLast = -1;
        poll.Restarted = true;
    }
    return poll;
}

std::vector<std::string> JournalTexts(const TSoubory &set, const TSoubor &file88, const std::vector<int> &rows)
{
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (int r : rows) {
        // Each row's column 1 is decoded by the open set; one row can yield up to three lines.
        const ::JournalLines decoded = set.DecodeJournal(file88.Row(r).GetCell(1), true);
        lines.push_back(decoded.main);
        if (!decoded.second.empty())
            lines.push_back(decoded.second);
        if (!decoded.third.empty())
            lines.push_back(decoded.third);
    }
    return lines;
}

// --- PLU watch -----------------------------------------------------------------------------

namespace {

bool Watched(const std::vector<std::string> &plu, int row)
{
    // Rows are 1-based while plu is 0-based; a row past the end of plu or with only blanks is not
    // watched.
    return row >= 1 && static_cast<size_t>(row) <= plu.size() &&
           plu[static_cast<size_t>(row - 1)].find_first_not_of(' ') != std::string::npos;
}

} // namespace

int WatchedCount(const std::vector<std::string> &plu)
{
    int count = 0;
    // Only rows 1..WatchRows count, even when plu holds more texts.
    for (int row = 1; row <= WatchRows; ++row)
        count += Watched(plu, row) ? 1 : 0;
    return count;
}

int FirstWatchedRow(const std::vector<std::string> &plu)
{
    for (int row = 1; row <= WatchRows; ++row)
        if (Watched(plu, row))
            return row;
    return 0;
}

int NextWatchedRow(const std::vector<std::string> &plu, int row, bool &wrapped)
{
    wrapped = false;
    int next = row;
    // At most WatchRows steps: with only row 3 watched and row 3 given, the walk goes 4..20, wraps
    // to 1, 2 and returns 3 with wrapped true.
    for (int step = 0; step < WatchRows; ++step) {
        ++next;
        if (next > WatchRows) {
            next = 1;
            wrapped = true;
        }
        if (Watched(plu, next))
            return next;
    }
    return 0;
}

int IntervalAfterPass(int intervalMs, int count, int divisor)
{
    // Only the first pass's interval is replaced; with nothing watched it stays at FirstPassMs.
    if (intervalMs != FirstPassMs || count <= 0)
        return intervalMs;
    // Example: 4 watched rows give 15000 ms, 2 rows give 30000 clamped to 20000, 10 rows give 6000
    // raised to 10000; a divisor of 2 halves the result, and a divisor below 1 counts as 1.
    const int t = std::clamp(60000 / count, 10000, 20000);
    return t / std::max(1, divisor);
}

std::string WatchedName(const TSoubor *pluCopy, const std::string &plu)
{
    const std::optional<std::int64_t> wanted = CellNumber(plu);
    if (pluCopy != nullptr && wanted) {
        for (int r = 0; r < pluCopy->RowCount(); ++r)
            if (CellNumber(pluCopy->Row(r).GetCell(1)) == wanted)
                return Blanked(pluCopy->Row(r).GetCell(2));
    }
    return "???";
}

PluAnswer Plu(const std::string &error, const TSoubor *file90, const std::string &plu)
{
    PluAnswer answer;
    const auto unknown = [&answer] {
        answer.Cells[0] = FormatAmountWithCurrency("???");
        answer.Cells[1] = "?";
        answer.Cells[2] = "?";
    };
    // An empty error with a missing or empty file still fills the placeholders, with an empty
    // error text.
    if (!error.empty() || file90 == nullptr || file90->RowCount() == 0) {
        answer.Error = ShownError(error);
        unknown();
        return answer;
    }
    const TRadek &row = file90->Row(0);
    // The "no such PLU" record is recognised from cells 2, 4 and 5 being all "F" of lengths 14, 8
    // and 8; cells 2, 4 and 6 are the ones shown otherwise.
    if (row.GetCell(2) == std::string(14, 'F') && row.GetCell(4) == std::string(8, 'F') &&
        row.GetCell(5) == std::string(8, 'F')) {
        answer.Error = Format(kNoSuchPluId, plu);
        unknown();
        return answer;
    }
    answer.Cells[0] = Money(row.GetCell(2));
    answer.Cells[1] = row.GetCell(4);
    answer.Cells[2] = row.GetCell(6);
    return answer;
}

std::string SplitHeader(const std::string &title)
{
    const size_t slash = title.find('/');
    if (slash == std::string::npos)
        return title;
    // "Price/Qty" becomes "Price/" and "Qty" on the next line; only the first "/" splits.
    return title.substr(0, slash + 1) + "\n" + title.substr(slash + 1);
}

// --- Open tables -----------------------------------------------------------------------------

int TablesIntervalMs(int detailWindows) { return std::max(5000, 15000 / (std::max(0, detailWindows) + 1)); }

// The clerk number is the 1-based row of the clerk copy; column 1 is cut to 18 characters before
// blanking.
std::string ClerkName(const TSoubor *clerks, int number)
{
    if (clerks == nullptr || number < 1 || number > clerks->RowCount())
        return {};
    return Blanked(clerks->Row(number - 1).GetCell(1).substr(0, 18));
}

TableTile Tile(const TSoubor &file89, int row, const TSoubor *clerks)
{
    TableTile tile;
    if (row < 0 || row >= file89.RowCount())
        return tile;
    const TRadek &r = file89.Row(row);
    const int clerk = HexPair(r.GetCell(1));
    // A clerk the copy does not name is shown by its number in decimal instead.
    std::string name = ClerkName(clerks, clerk);
    if (name.empty())
        name = std::to_string(clerk);
    tile.Table = LoadLangString(kTableId) + " " + r.GetCell(0);
    tile.Clerk = LoadLangString(kClerkId) + " " + name;
    tile.Amount = LoadLangString(kAmountId) + " " + Money(r.GetCell(2));
    tile.Link = LoadLangString(kDetailLinkId);
    return tile;
}

Rect LinkRect(int columnWidth, int linkTextWidth, int textHeight)
{
    // The link sits on the second text line: it ends 5 px before the column edge and starts 22 px
    // before the text width; example width 200, text 40, height 15 gives 138, 25, 195, 40.
    return {columnWidth - linkTextWidth - 22, textHeight + 10, columnWidth - 5, 2 * textHeight + 10};
}

std::vector<std::string> DetailsToClose(const TSoubor &file89, const std::vector<std::string> &openTables)
{
    std::vector<std::string> gone;
    for (const std::string &table : openTables) {
        bool found = false;
        for (int r = 0; r < file89.RowCount() && !found; ++r)
            found = file89.Row(r).GetCell(0) == table;
        if (!found)
            gone.push_back(table);
    }
    return gone;
}

// --- Table detail ----------------------------------------------------------------------------

std::string QuantityText(const std::string &cell, std::int64_t &value)
{
    // The sign digit is the first of the eight the register sends; the cell has lost its
    // leading zeros, so it is padded back before the test.
    const std::string digits = PadLeft(cell, 8);
    // A cell that does not start with "8" after padding is positive and shown from the cell
    // itself, leading zeros stripped to at least one digit.
    if (digits[0] != '8') {
        value = CellNumber(cell).value_or(0);
        return FormatAmountText(StripLeadingZeros(cell, 1));
    }
    // Example "80001500": the digits after the sign, "0001500", get a "0" in front and are
    // stripped to "1500", giving value -1500; at least four characters stay, so "80000500" gives
    // "0500".
    const std::string rest = StripLeadingZeros("0" + digits.substr(1), 4);
    value = -CellNumber(rest).value_or(0);
    return "-" + FormatAmountText(rest);
}

std::string PriceText(const std::string &cell, std::int64_t &value, bool &free)
{
    free = cell == "E0000000";
    if (free) {
        value = 0;
        return FormatAmountWithCurrency(cell);
    }
    // Unlike the quantity, a price is negative only when it is exactly 8 characters starting with
    // "8": "80000250" gives -250.
    if (cell.size() == 8 && cell[0] == '8') {
        value = -CellNumber("0" + cell.substr(1)).value_or(0);
        return Money(std::to_string(value));
    }
    value = CellNumber(cell).value_or(0);
    return Money(cell);
}

std::int64_t LineAmount(std::int64_t price, std::int64_t quantity)
{
    // Example price 125 and quantity 1500: 187500 gives 187 with rest 500, a half on an odd whole,
    // so 188; 312500 stays 312, and -187500 gives -188.
    const std::int64_t product = price * quantity;
    std::int64_t whole = product / 1000;
    const std::int64_t rest = product % 1000; // same sign as the product
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    const std::int64_t away = product < 0 ? -1 : 1;
    if (twice > 1000 || (twice == 1000 && whole % 2 != 0))
        whole += away;
    return whole;
}

std::string VatText(const std::string &cell, const TSoubor *vatCopy)
{
    // The number is a 1-based row of the VAT copy whose column 1 is divided by 100 with the
    // fraction dropped (2100 gives "21%"); without such a row the number itself is shown.
    const int number = static_cast<int>(CellNumber(cell).value_or(0));
    if (vatCopy != nullptr && number >= 1 && number <= vatCopy->RowCount()) {
        const std::int64_t rate = CellNumber(vatCopy->Row(number - 1).GetCell(1)).value_or(0);
        return std::to_string(rate / 100) + "%";
    }
    return std::to_string(number);
}

bool ShowsDiscount(const std::string &modelName)
{
    // Only these three exact model names qualify.
    return modelName == "ECR 707T/707TF" || modelName == "ECR 708T/708TF" || modelName == "ECR 702T/702TF";
}

TableDetail Detail(const TSoubory &set, const TSoubor &file91)
{
    const ReportNames names(set, {}, [&set](int number) -> const TSoubor * { return set.JournalCopy(number); });
    const bool discounts = ShowsDiscount(set.ModelName);
    TableDetail detail;
    for (int r = 0; r < file91.RowCount(); ++r) {
        const TRadek &item = file91.Row(r);
        const std::string code = item.GetCell(2);
        // An item code "0000" ends the list; later rows are never read.
        if (code == "0000")
            break;
        std::vector<std::string> cells(5);
        std::int64_t quantity = 0;
        cells[0] = QuantityText(item.GetCell(1), quantity);
        // A code whose third and fourth characters are "D0" is a department named from its first
        // two hex characters; any other code names a PLU from cell 3.
        if (code.size() >= 4 && code.substr(2, 2) == "D0")
            cells[1] = Blanked(names.Department(HexPair(code)));
        else
            cells[1] = Blanked(names.Plu(item.GetCell(3)));
        std::int64_t price = 0;
        bool free = false;
        cells[2] = PriceText(item.GetCell(6), price, free);
        // A free price adds nothing to the line or the total.
        const std::int64_t amount = free ? 0 : LineAmount(price, quantity);
        cells[3] = Money(std::to_string(amount));
        cells[4] = VatText(item.GetCell(4), set.JournalCopy(RegisterFile::VatRates));
        detail.Total += amount;
        detail.Rows.push_back(std::move(cells));
        const std::string discount = item.GetCell(5);
        // Any discount cell other than exactly "0" adds a row with only the second cell filled,
        // which adds nothing to the total.
        if (discounts && discount != "0") {
            std::vector<std::string> line(5);
            line[1] = LoadLangString(kDiscountId) + " " + discount + " %";
            detail.Rows.push_back(std::move(line));
        }
    }
    return detail;
}

std::string ClerkLine(const TSoubor *file89, const TSoubor *clerks, const std::string &table)
{
    int found = -1;
    // The loop does not stop at a match, so the last row for the table wins.
    for (int r = 0; file89 != nullptr && r < file89->RowCount(); ++r)
        if (file89->Row(r).GetCell(0) == table)
            found = r;
    // Without a matching row the text has no blank before "?".
    if (found < 0)
        return LoadLangString(kClerkId) + "?";
    const int clerk = HexPair(file89->Row(found).GetCell(1));
    return LoadLangString(kClerkId) + " " + std::to_string(clerk) + " - " + ClerkName(clerks, clerk);
}

} // namespace online_view
