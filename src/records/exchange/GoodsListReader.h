#pragma once

#include "records/exchange/MoneyImportWriter.h"
#include "records/exchange/PluRowBuilder.h"

#include <functional>
#include <string>

class TSloupec;

// The register columns a goods row must fit; null: no such column to check.
struct PluRowLimits {
    const TSloupec *Price = nullptr;    // the price cell of the PLU file (3)
    const TSloupec *Quantity = nullptr; // the quantity cell of the stock file (65)
    bool Stock = false;                 // the stock row goes too (StockActualPLU)
};

// The read loop of the goods list IZBOZI.DBF: every record turned into a PLU row, the rows the
// register would not take refused one by one with a log line, the rest handed on. A table that
// cannot be read whole (damaged, cut short, unreadable, no sale-code column) gives nothing: the
// caller must not take the rows handed on before the failure.
class GoodsListReader {
public:
    // One goods row the register takes: its record and what it gives the register.
    using Row = std::function<void(const IzboziRecord &record, const PluRowBuild &build)>;
    // Start (max >= 0) and position after each record, as PluUpdater::Progress.
    using Progress = std::function<void(const std::string &caption, int position, int max)>;

    GoodsListReader(ExchangeLog log, Row row, Progress progress = {});

    // False with the cause (code page 1250, naming the file) when the table was not read whole.
    bool Read(const std::string &path, const PluRowOptions &options, const PluRowLimits &limits,
              std::string *error);
    // The same for the table opened at openPath (a claimed list's work name), named path in the log.
    bool Read(const std::string &openPath, const std::string &path, const PluRowOptions &options,
              const PluRowLimits &limits, std::string *error);
    // The goods rows of the last read refused because a number cell could not be read: the list
    // wants mending by the accounting package's user.
    int UnreadableRows() const { return m_unreadableRows; }

    // The log line (code page 1250) refusing a goods row whose price or quantity the register
    // file cannot take, or empty when it fits.
    static std::string Refusal(const IzboziRecord &record, const PluRowBuild &build,
                               const PluRowLimits &limits);
    // The log line (code page 1250) refusing a goods row (number: its record, from 1) with a number
    // cell that cannot be read, naming the column and the text, or empty when every cell reads;
    // the quantity counts only when stock goes too.
    static std::string Unreadable(const IzboziRecord &record, const PluRowBuild &build, int number, bool stock);

private:
    ExchangeLog m_log;
    Row m_row;
    Progress m_progress;
    int m_unreadableRows = 0;
};
