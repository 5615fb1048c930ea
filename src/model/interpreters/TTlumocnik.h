#pragma once

#include <string>

class TRadek;
class TSoubor;

// Interpreter of a register file: turns its rows into the record images that travel to
// the register and back. Every TSoubor owns one; the base converts nothing, the column
// interpreter serves the programming files and the report interpreters the report files.
class TTlumocnik {
public:
    virtual ~TTlumocnik() = default;

    // Bytes of one record image, check bytes included.
    virtual int RecordSize() const { return 0; }
    virtual std::string RowToRecord(const TRadek &row) const;
    // Row text form, every cell followed by "|".
    virtual std::string RecordToRow(const std::string &record) const { return record; }
    // Lines naming what in the record does not convert; empty when it is sound. The
    // transfer stores a record only after an empty answer.
    virtual std::string CheckRecord(const TSoubor &file, const std::string &record) const;
    // True when a record that CheckRecord reports can still be stored as RecordToRow gives
    // it (a text holding "|" becomes "?"): the transfer then stores it and still counts the
    // data error, so the user sees the row and what was changed in it.
    virtual bool StoresReportedRecord(const std::string &record) const
    {
        (void)record;
        return false;
    }

    // Names of report lines, keyed by the two record numbers.
    virtual void ClearLineNames() {}
    virtual int AddLineName(const std::string &line);
    virtual std::string LineName(int x, int y) const;
};

// Each byte as two upper-case hex digits followed by a blank.
std::string HexDumpText(const std::string &bytes);
