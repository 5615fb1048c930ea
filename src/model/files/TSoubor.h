#pragma once

#include "model/files/TRadek.h"
#include "model/files/TSloupec.h"
#include "model/interpreters/TTlumocnik.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPoklRegistry; // option switches of a file, kept by the description tables

// Progress of a long model operation: position of maximum. May be empty.
using TProgressFn = std::function<void(int position, int maximum)>;

// Where Validate found the first fault of a file; code 0 = none.
struct TValidationResult {
    int Code = 0;
    int Row = -1;
    int Column = -1;
};

// One numbered register file of a file set (departments, PLU, a report ...): its columns,
// its rows, the limits the register sets and the interpreter that turns rows into
// register records. It owns its columns, rows, descriptions, interpreter and option
// switches; the file set owns the file.
class TSoubor {
public:
    // Group of the file tree.
    static constexpr std::uint8_t GroupProgramming = 1;
    static constexpr std::uint8_t GroupReports = 2;
    static constexpr std::uint8_t GroupSystem = 3;

    TSoubor();
    ~TSoubor();
    TSoubor(const TSoubor &) = delete;
    TSoubor &operator=(const TSoubor &) = delete;

    std::string Name;
    std::uint8_t Group = 0;
    int Number = 0;            // 1..99; the index 0..18 of a reset command
    bool ResetFlag = false;    // a reset command, not a table
    bool SystemTable = false;  // the register's own fixed rows; never sent empty
    bool RequiredRows = false; // the send-all command skips the file while it is empty
    bool Shown = false;        // the grid was filled from this file
    std::vector<std::string> Descriptions;
    int MaxRows = 0;
    int FixedColumns = 0;
    bool Editable = false;
    int KeyColumn = -1;    // its numbers must ascend strictly; -1 none
    bool Numbered = false; // column 0 holds the row number
    bool EnquiryFirst = false;
    bool PluFile = false;
    std::unique_ptr<TTlumocnik> Interpreter;
    std::shared_ptr<TPoklRegistry> OptionSwitches;
    int GridRow = -1;
    int GridColumn = -1;
    // The logo file (44): size in dots of the picture last loaded into it; 0 until then.
    int LogoImageWidth = 0;
    int LogoImageHeight = 0;

    // Columns.
    TSloupec &AddColumn(std::uint8_t type, int width);
    TSloupec *GetColumn(int index);
    const TSloupec *GetColumn(int index) const;
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const TColumnList &Columns() const { return m_columns; }

    // Rows.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    TRadek &Row(int index) { return *m_rows.at(static_cast<size_t>(index)); }
    const TRadek &Row(int index) const { return *m_rows.at(static_cast<size_t>(index)); }
    std::vector<std::unique_ptr<TRadek>> &Rows() { return m_rows; }
    const std::vector<std::unique_ptr<TRadek>> &Rows() const { return m_rows; }
    // A row of defaults filled from the text form; inserted before index, or appended
    // when index is -1 (or past the end) or the file is empty. No maximum is enforced.
    TRadek &AddRow(int index, const std::string &text);
    // A detached row of this file's shape: defaults, then the text form.
    std::unique_ptr<TRadek> MakeRow(const std::string &text) const;
    void DeleteRow(int index);
    void ClearRows();
    // Swaps in rows built apart (imports): the old rows are freed.
    void ReplaceRows(std::vector<std::unique_ptr<TRadek>> rows);
    // A numbered file's column 0 := row + 1 from row from on; what sends the rows reads the
    // record number there, so every command that adds, removes or reorders rows calls it
    // (a few string compares a row: cheap next to redrawing the table). Nothing for a file
    // that is not numbered.
    void Renumber(int from = 0);

    // 0 in order; +i when row i repeats the key of row i-1, -i when it is smaller. Never
    // throws: an empty key, or one that is no number, counts as 0; hex columns are read
    // as hex numbers.
    int CheckKeyOrder(bool partialPLU) const;
    // The first fault by code (1 too long / too large, 2 not a number, 3 decimal too long,
    // 4 decimal malformed, 5 text too long, 6 system table empty), row and column. Files
    // 26 and 21 are first completed as the register wants them.
    bool Validate(int &code, int &row, int &column);
    TValidationResult Validate();
    // UI strings of the warning for a validation code, to be joined by two line breaks.
    static std::vector<int> ValidationMessageIds(int code);
    bool HasRequiredRows() const { return !(RequiredRows && m_rows.empty()); }

    // First column written to text and exchange files: the row number is left out of an
    // editable file unless it is file 1, 2, 4, 5 or 66.
    int TextStartColumn() const;

    // Column 1 of the rows read as one text from position start (1-based).
    std::string ReadTextBlock(int start, int length) const;
    // Overwrites that text from position start; false when it reached past the last row
    // (the rest is dropped) or start is below 1.
    bool WriteTextBlock(const std::string &text, int start);

private:
    TColumnList m_columns;
    std::vector<std::unique_ptr<TRadek>> m_rows;
};
