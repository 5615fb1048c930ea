#pragma once

#include "model/text/EKomError.h"

#include <string>

class TSoubor;
class TSoubory;

// A line of an exchange file that the import cannot take: communication error 22 with the
// line (and the field) where the check failed. The register file is left as it was.
class EExchangeFileError : public EKomError {
public:
    enum class Reason {
        Header,       // the first line names another model or file
        CopiesDiffer, // the two copies of a row are not the same
        FieldCount,   // not one field per column
        ValueTooLong, // longer than the column's text width
        InvalidValue, // characters the column type does not take
    };
    // line counts from 1; field from 1, 0 for none.
    EExchangeFileError(Reason reason, int line, int field = 0);

    Reason GetReason() const { return m_reason; }
    int Line() const { return m_line; }
    int Field() const { return m_field; }
    const char *what() const noexcept override { return m_text.c_str(); }

private:
    Reason m_reason;
    int m_line;
    int m_field;
    std::string m_text;
};

// The exchange file of one register file (the translation files of the message tables):
// a line stream whose first line is the model name, "ZEFAEXPORTFILE" and the file number,
// then every row twice (cells from the file's text start column, each followed by "|"),
// then "ENDOFFILE". The import checks every line before the file changes: on any failure
// the rows stay as they were.
class ZefaExportFile {
public:
    // EDataFileError when a cell holds "|" (checked before the file is opened) or the
    // disk refuses the write; the previous file then stays.
    static void Export(const TSoubor &file, const std::string &path, const TSoubory &set);
    // numberRows: the lines leave out the row number, which the import puts back (1, 2,
    // ...). EExchangeFileError for a line that fails a check, EDataFileError when the file
    // cannot be read or ends before "ENDOFFILE".
    static void Import(TSoubor &file, const std::string &path, bool numberRows, const TSoubory &set);
    static void ImportBytes(TSoubor &file, const std::string &bytes, const std::string &path, bool numberRows,
                            const TSoubory &set);

    // The first line of an exchange file of this file of the set.
    static std::string HeaderLine(const std::string &modelName, int fileNumber);
};
