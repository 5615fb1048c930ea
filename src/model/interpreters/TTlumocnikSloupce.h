#pragma once

#include "model/files/TSloupec.h"
#include "model/interpreters/TTlumocnik.h"

#include <string>

// Interpreter of a programming file: the record image is the first N columns of a row,
// each coded by its column type in exactly its width, followed by the two check bytes.
// The column list belongs to the file; the interpreter only reads it.
class TTlumocnikSloupce : public TTlumocnik {
public:
    // count -1 converts every column of the list, also columns added later.
    explicit TTlumocnikSloupce(const TColumnList &columns, int count = -1);
    void SetColumns(const TColumnList &columns, int count = -1);
    // N, the number of leading columns converted.
    int ConvertedColumns() const;

    int RecordSize() const override;
    // Throws EConvertError for a cell that the column cannot carry: a binary cell that is
    // no number or does not fit the width, a decimal whose digits reach the sign nibble.
    std::string RowToRecord(const TRadek &row) const override;
    std::string RecordToRow(const std::string &record) const override;
    std::string CheckRecord(const TSoubor &file, const std::string &record) const override;
    // Every field is complete: only a "|" in a text is wrong, and it reads as "?".
    bool StoresReportedRecord(const std::string &record) const override;

    // One field both ways. DecodeField gives false when the bytes are fewer than the
    // column's width or a text holds "|", which no cell may hold (it then becomes "?").
    static std::string EncodeField(const TSloupec &column, const std::string &cell);
    static bool DecodeField(const TSloupec &column, const std::string &bytes, std::string &cell);

private:
    const TColumnList *m_columns;
    int m_count;
};
