#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TSoubor;
class TSoubory;
struct OnlineResult;

// What the online windows show, worked out without a window: each window fills its controls
// from these and keeps nothing of its own but what is on screen. Texts are code page 1250.
namespace online_view {

// An error as the windows show it: from its first "#" to the end (the whole text without one),
// so that a transfer error keeps its number.
std::string ShownError(const std::string &error);

// A whole number of a cell (blanks around it allowed); nullopt when it is none.
std::optional<std::int64_t> CellNumber(const std::string &cell);

// An amount in hundredths with the currency, never losing the leading "0,0".
std::string AmountText(std::int64_t hundredths);

// --- Short financial report ------------------------------------------------------------------

struct FinancialTexts {
    std::string Caption;
    // (label name, text) for Kc1Label..Kc7Label and Mnoz3, 4, 6, 7, 8Label.
    std::vector<std::pair<std::string, std::string>> Labels;
    int IntervalMs = 0;
};
// From the poll's error and file 85: the values and 20 s, or "???"/"?x", the error and 1 s.
FinancialTexts Financial(const std::string &error, const TSoubor *file85);

// --- Journal -------------------------------------------------------------------------------

struct JournalPoll {
    std::vector<int> Rows; // rows of file 88 to show, oldest first
    int NewLast = -1;      // the last shown line afterwards
    int CaptionId = 0;     // 277 showing, 278 waiting
    bool Restarted = false; // the register's journal began again
};
// Which lines of file 88 are new after line last (-1 = nothing shown yet). With nothing shown
// every line is new; else only a part that joins on (carries last + 1) is shown; a newest line
// below the last shown means a new journal (a closure's reset, the 16-bit wrap) and the next
// poll starts afresh.
JournalPoll SelectJournal(const TSoubor &file88, int last);
// The printable lines of the rows, in order: main line, then second and third when not empty.
std::vector<std::string> JournalTexts(const TSoubory &set, const TSoubor &file88, const std::vector<int> &rows);

// --- PLU watch -----------------------------------------------------------------------------

constexpr int WatchRows = 20;
constexpr int FirstPassMs = 1000;
// Watched rows: the non-blank PLU texts of rows 1..20 (plu[0] is row 1).
int WatchedCount(const std::vector<std::string> &plu);
// The next watched row after row (1..20), wrapping from 20 to 1; 0 when none is watched.
// wrapped tells whether it went past row 20 (or back to row itself).
int NextWatchedRow(const std::vector<std::string> &plu, int row, bool &wrapped);
int FirstWatchedRow(const std::vector<std::string> &plu);
// The interval after a pass: from the first pass's 1000 ms to 60000 / count clamped to
// 10000..20000, divided by the speed divisor; any other interval stays.
int IntervalAfterPass(int intervalMs, int count, int divisor);
// Column 2 of the first row of the PLU copy whose column 1 is the number, "^" as blanks;
// "???" when none.
std::string WatchedName(const TSoubor *pluCopy, const std::string &plu);
struct PluAnswer {
    std::string Error;   // for ErrorLabel
    std::string Cells[3]; // DataGrid columns 1..3
};
// The answer of file 90 to one PLU; the all-F record is the register's "no such PLU".
PluAnswer Plu(const std::string &error, const TSoubor *file90, const std::string &plu);
// A header text split after its first "/" into two lines (the "/" stays on the first).
std::string SplitHeader(const std::string &title);

// --- Open tables -----------------------------------------------------------------------------

// 15000 / (details + 1) ms, at least 5000.
int TablesIntervalMs(int detailWindows);
// The clerk of a hex pair: its first 18 characters of the clerk copy, "^" as blanks, when the
// number is 1..its rows, else empty.
std::string ClerkName(const TSoubor *clerks, int number);
struct TableTile {
    std::string Table; // bold, top left
    std::string Clerk; // top right
    std::string Amount; // second line left
    std::string Link;   // "Detail"
};
TableTile Tile(const TSoubor &file89, int row, const TSoubor *clerks);
struct Rect {
    int Left = -1, Top = -1, Right = -1, Bottom = -1;
    bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};
Rect LinkRect(int columnWidth, int linkTextWidth, int textHeight);
// Open detail windows whose table is no longer in file 89.
std::vector<std::string> DetailsToClose(const TSoubor &file89, const std::vector<std::string> &openTables);

// --- Table detail ----------------------------------------------------------------------------

// Quantity cell (thousandths; first of 8 digits "8" = negative).
std::string QuantityText(const std::string &cell, std::int64_t &value);
// Unit price cell (hundredths); "E0000000" is free (value 0).
std::string PriceText(const std::string &cell, std::int64_t &value, bool &free);
// price x quantity / 1000, halves to the even neighbour.
std::int64_t LineAmount(std::int64_t price, std::int64_t quantity);
std::string VatText(const std::string &cell, const TSoubor *vatCopy);
// True for the models whose detail lists a discount line.
bool ShowsDiscount(const std::string &modelName);

struct TableDetail {
    std::vector<std::vector<std::string>> Rows; // 5 cells each
    std::int64_t Total = 0;
};
// The items of file 91 up to the first item code "0000", names from the set's copies.
TableDetail Detail(const TSoubory &set, const TSoubor &file91);
// "Obsluha: n - name" from the last row of file 89 for the table; "Obsluha: ?" without one.
std::string ClerkLine(const TSoubor *file89, const TSoubor *clerks, const std::string &table);

} // namespace online_view
