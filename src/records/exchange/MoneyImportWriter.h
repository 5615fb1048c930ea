#pragma once

#include "platform/Path.h"

#include <QDateTime>

#include <functional>
#include <cstdint>
#include <string>
#include <vector>

class TSoubor;
class TMoneyPLUList;

// One line of the program log: the tag ("   " for an ordinary line, "!!!" for an error) and
// the code page 1250 text. The closures hand AppendLogFile; tests collect the lines.
using ExchangeLog = std::function<void(const std::string &tag, const std::string &text)>;

// The date and time as YYYYMMDDhhmmss, the suffix of a moved goods-movement table.
std::string TimestampText(const QDateTime &now);

// What one closure gives the goods-movement table.
struct MoneyImportRequest {
    platform::Path ImportFolder; // the register entry's import folder
    platform::Path TemplatePath; // MoneyImp.bin beside the program
    const TSoubor *PluReport = nullptr;
    const TMoneyPLUList *SentPlu = nullptr; // the PLU the closure's register was last sent
    QDateTime Now;
    // Not empty: the finished table is kept under this name in the import folder, and the
    // previous OZBOZI.DBF stays, until Publish hands it to the package.
    std::string PendingName;
};

// Writes the PLU sales of a closure as OZBOZI.DBF into the import folder, where the accounting
// package books them. The previous table is kept under a timestamped name first, never over
// another kept table (a second one of the same second gets "_2" and so on). The new table
// is built under a temporary name, read back and held against the sales it was built from
// (header, record count and length, size, every record's PLU and quantity), synced, and only
// then renamed, and its folder synced, so the package never sees half a table, not even after
// a power loss; on any failure (a write, flush, seek, close or sync that failed, a table that
// does not read back as written) the temporary file is removed, the cause is logged with the
// file and the closure stops before the register is reset.
class MoneyImportWriter {
public:
    static constexpr const char *TableName = "OZBOZI.DBF";
    static constexpr const char *WorkName = "~OZBOZI.dbf";
    // A pending table is built under its own name with this suffix.
    static constexpr const char *WorkSuffix = ".part";
    // Names tried for a kept table of one second ("OZBOZI_<time>.DBF", then "_2" to "_<n>").
    static constexpr int MaxKeptNames = 1000;

    explicit MoneyImportWriter(ExchangeLog log);

    // True when the closure may go on; then the turnover of every written row has been added
    // to *grossPLU (currency units). Every failure is logged.
    bool Write(const MoneyImportRequest &request, double *grossPLU);

    // Hands a pending table to the package: the previous OZBOZI.DBF is kept under its
    // timestamped name and the pending table becomes OZBOZI.DBF, never replacing a table that
    // another closure put there meanwhile. False (logged) when either rename fails; the pending
    // table then stays where it is.
    bool Publish(const platform::Path &importFolder, const std::string &pendingName, const QDateTime &now);

    // What one record of a written table holds of the sale it was built from.
    struct WrittenRow {
        std::string Code; // NUMKOD
        int64_t Card = 0; // CISKARTY
        double Quantity = 0; // JEDNOTEK
    };
    // Reads a finished table back: the template's header but for the date and the record count,
    // as many records as rows, the size they make, and each record holding its row. False with
    // what differs (the path first) in *error.
    static bool Verify(const platform::Path &templatePath, const platform::Path &path,
                       const std::vector<WrittenRow> &rows, std::string *error);

private:
    // closureStops: the failure ends the closure (a table written), else it only keeps a
    // finished table waiting (a hand-over); the log line says which.
    bool MovePrevious(const platform::Path &importFolder, const QDateTime &now, bool closureStops);
    // Appends the rows; throws std::runtime_error with the cause on a bad report cell or a
    // failed write. Returns the turnover written; rows gets what each record holds.
    double WriteRows(const MoneyImportRequest &request, const platform::Path &path, std::vector<WrittenRow> *rows);

    ExchangeLog m_log;
};
