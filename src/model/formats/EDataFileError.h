#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

// A data file, single-file export, exchange file or CLOVER file that could not be read or
// written. The message (code page 1250) names the file and, when reading, the line; when a
// cell keeps a save from starting, the table, row and column, which the caller can also
// take from the fields to show the cell. Nothing was changed: a failed read hands no set
// over and changes no file of the set, a failed write leaves the previous file as it was.
class EDataFileError : public std::runtime_error {
public:
    enum class Kind {
        WrongFormat, // not a data file of this program: UI string 228 titled 229
        Damaged,     // cannot be read, ends early or holds a line that does not read
        CellText,    // a cell holds "|" or the separator, or its row would read as a mark
        Refused,     // something else of the set cannot be written in this format
        Write,       // the disk refused the write (the line-stream write text)
    };

    // UI strings of the messages; until the string tables hold 1920-1928 the English
    // texts of EDataFileError.cpp stand in.
    static constexpr int WrongFormatStringId = 228; // "%s" takes the product name
    static constexpr int WrongFormatTitleId = 229;
    static constexpr int DamagedLineStringId = 1920; // file, line, cause
    static constexpr int CellTextStringId = 1921;    // file, table, row, column, cause
    static constexpr int RefusedStringId = 1922;     // file, cause
    static constexpr int EndsEarlyStringId = 1923;   // cause: the file ends early
    static constexpr int MarkLineStringId = 1924;    // cause: a line that reads as a mark
    static constexpr int UnreadableStringId = 1925;  // file, cause
    // Warnings of a load that went through, and further causes.
    static constexpr int DroppedRowsStringId = 1926; // file, list of tables and row counts
    static constexpr int CutTextsStringId = 1927;    // list of tables, rows and widths
    static constexpr int TooLargeStringId = 1928;    // cause: the size limit in MB
    // Values read the way the format reads them, not as the program writes them: the
    // file and the list, then one text per value, each starting with its line.
    static constexpr int ReadAsFormatStringId = 1200;   // file, list
    static constexpr int VariantWarningId = 1201;       // line, text
    static constexpr int FiscalWarningId = 1202;        // line, text
    static constexpr int CodePageWarningId = 1203;      // line, text
    static constexpr int EmptySeparatorWarningId = 1204; // line
    static constexpr int LongSeparatorWarningId = 1205; // line, text
    static constexpr int CardNumberWarningId = 1206;    // line, card, field, name, text
    static constexpr int CardMissingWarningId = 1207;   // line, card, field, name, value taken
    static constexpr int CardUnclosedWarningId = 1208;  // line, card, field, name, text, value taken
    static constexpr int CardExtraWarningId = 1209;     // line, card, field count
    static constexpr int CardTooLargeWarningId = 1211;  // line, card, field, name, text

    EDataFileError(Kind kind, std::string fileName, std::string message, int line = 0)
        : std::runtime_error(message), m_kind(kind), m_fileName(std::move(fileName)), m_line(line)
    {}

    // The messages as the user sees them.
    static EDataFileError WrongFormat(const std::string &fileName);
    static EDataFileError Damaged(const std::string &fileName, int line, const std::string &cause);
    static EDataFileError Unreadable(const std::string &fileName, const std::string &cause);
    // fileNumber 1..99; row and column from 0 (the message counts from 1).
    static EDataFileError CellText(const std::string &fileName, int fileNumber, int row, int column,
                                   const std::string &cause);
    static EDataFileError Refused(const std::string &fileName, const std::string &cause);

    Kind GetKind() const { return m_kind; }
    const std::string &FileName() const { return m_fileName; } // UTF-8
    int Line() const { return m_line; }                        // 1-based; 0 none
    int FileNumber() const { return m_fileNumber; }            // CellText: the table
    int Row() const { return m_row; }                          // CellText: from 0
    int Column() const { return m_column; }                    // CellText: from 0
    // Title of the message box: WrongFormatTitleId for WrongFormat, else 0 (the caller's).
    int TitleId() const { return m_kind == Kind::WrongFormat ? WrongFormatTitleId : 0; }

private:
    Kind m_kind;
    std::string m_fileName;
    int m_line = 0;
    int m_fileNumber = 0;
    int m_row = -1;
    int m_column = -1;
};

// A UI string, or the English text when the table has none (code page 1250 either way).
std::string DataFileString(int id);
// The same with its "%s" and "%d" filled in the order they stand.
std::string DataFileString(int id, std::initializer_list<std::string> values);
std::string DataFileString(int id, const std::vector<std::string> &values);
