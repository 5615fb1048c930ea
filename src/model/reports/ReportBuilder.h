#pragma once

#include "model/files/TSoubor.h"
#include "model/reports/ReportNames.h"

#include <functional>
#include <string>
#include <vector>

class TSoubory;

// One row of a report as the grid shows it. A heading row carries "~L" in front of the text
// of cell 0 (the painter underlines the row and leaves the mark out) and has Heading set.
struct ReportRow {
    std::vector<std::string> Cells;
    bool Heading = false;
    bool operator==(const ReportRow &) const = default;
};

// A report laid out for reading: column 0 names, the others counts, quantities and amounts.
struct ReportTable {
    int Columns = 3;
    std::vector<ReportRow> Rows;
    bool NoData = false; // the one row saying the report holds nothing
    // The cells of every row, the form the report grid model takes.
    std::vector<std::vector<std::string>> GridRows() const;
    // The same, moved out of the table (its rows are left empty).
    std::vector<std::vector<std::string>> TakeGridRows();
};

// Lays out a received report file (70-85) of a file set as a readable report: names of
// payments, departments, PLU, clerks ... from the set's files, counts with "x", amounts in
// the register's money format, headings, blank separators and totals. No widgets: the
// report window only shows the rows. Texts are code page 1250.
class ReportBuilder {
public:
    using StringFn = std::function<std::string(int id)>;
    using AmountFn = std::function<std::string(const std::string &amount)>;

    static constexpr int NoDataId = 840;
    // Blanks in front of every count and amount, so numbers stand clear of the names.
    static constexpr const char *ValueLead = "      ";

    // strings empty: LoadLangString; amounts empty: FormatAmountWithCurrency. The set must
    // outlive the builder.
    explicit ReportBuilder(const TSoubory &set, StringFn strings = {}, AmountFn amounts = {});

    static bool IsReportFile(int fileNumber) { return fileNumber >= 70 && fileNumber <= 85; }
    // Columns of the report grid of a file: 4 for departments, 2 for the drawer, else 3.
    static int ColumnsOf(int fileNumber);
    // The financial day layout differs for these models (exact names).
    static bool IsModelGroupA(const std::string &modelName);

    // The report of the file by its number; a file with no records, or one outside 70-85,
    // gives the one row of UI 840. progress follows the record index.
    ReportTable Build(const TSoubor &file, const TProgressFn &progress = {}) const;

    // The fillers, one per report kind.
    ReportTable FinancialDay(const TSoubor &file) const;             // 70, 71
    ReportTable Departments(const TSoubor &file) const;              // 72, 73
    ReportTable Plu(const TSoubor &file) const;                      // 74, 75
    ReportTable ClerkPlu(const TSoubor &file) const;                 // 76
    ReportTable LinkPlu(const TSoubor &file) const;                  // 77, 78
    ReportTable Clerks(const TSoubor &file, bool headWaiters) const; // 79, 80 / 81, 82
    ReportTable Hourly(const TSoubor &file) const;                   // 83
    ReportTable Drawer(const TSoubor &file) const;                   // 84
    ReportTable Financial(const TSoubor &file) const;                // 85

private:
    class Rows;

    std::string String(int id) const;
    std::string Amount(const std::string &amount) const;
    ReportTable NoData(int columns) const;

    const TSoubory &m_set;
    StringFn m_strings;
    AmountFn m_amounts;
    mutable TProgressFn m_progress;
};
