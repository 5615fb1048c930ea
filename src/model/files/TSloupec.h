#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSoubor;

// One column of a register file: how its cells are coded in the register record and how
// wide they may be as text. Columns are created and owned by their TSoubor (AddColumn);
// the interpreters and rows only look at them.
class TSloupec {
public:
    // Column types: how the value travels in the register record.
    static constexpr std::uint8_t TypeBcd = 0;     // packed BCD, two digits a byte
    static constexpr std::uint8_t TypeBinary = 1;  // unsigned little-endian integer
    static constexpr std::uint8_t TypeDecimal = 2; // signed decimal with three places, sign nibble first
    static constexpr std::uint8_t TypeText = 3;    // text in the register code page
    static constexpr std::uint8_t TypeHex = 4;     // hex bytes

    std::string Caption;
    std::uint8_t Type = TypeBcd;
    int Width = 0;              // bytes in the register record
    int TextKind = 0;           // 1, 2, 3 limit an edited text to 3, 24 or 32 characters
    bool DecimalExport = false; // text exports write the first hex pair as a decimal number

    TSloupec(const TSloupec &) = delete;
    TSloupec &operator=(const TSloupec &) = delete;

    // Width of the value as text: for the editor (forFile false) or in a text file.
    int TextWidth(bool forFile) const;
    // The editor's normalisation: three decimals for decimals, leading zeros for hex.
    std::string FormatValue(const std::string &text) const;
    // BCD columns take "12.5" or "12,5" from text files as hundredths: "1250".
    std::string DecimalToHundredths(const std::string &text) const;
    // The characters of the value fit the column type (not its width).
    bool IsValidValue(const std::string &text) const;
    // The value can travel in the column's bytes without losing digits: a binary value
    // below 256^width, a decimal whose digits leave the first nibble free for the sign.
    // Texts of other types always fit here; their length is checked against TextWidth.
    bool ValueFits(const std::string &text) const;
    // Characters a cell keeps under its text kind (3, 24, 32); -1 without a limit.
    int TextKindLimit() const;
    // Text of a new cell of this column.
    std::string DefaultText() const;

    // The cell as a text export writes it (decimal export columns as the number of their
    // first hex pair) and back; ImportText gives false for a number that is no byte.
    std::string ExportText(const std::string &cell) const;
    bool ImportText(const std::string &text, std::string &cell) const;
    // Width of the column in a fixed-width text file: TextWidth(true), and three digits
    // for a one-byte binary or a decimal-export column, whose values do not fit two.
    int FileFieldWidth() const;
    // The width an earlier build wrote: room for the largest value of every binary and
    // decimal-export column. Only read, so that such files still import.
    int WidenedFileFieldWidth() const;

private:
    friend class TSoubor;
    TSloupec(std::uint8_t type, int width) : Type(type), Width(width) {}
};

// A register file's columns in record order.
using TColumnList = std::vector<std::unique_ptr<TSloupec>>;
