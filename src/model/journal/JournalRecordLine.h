#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The register files whose copies lend their names to journal lines. The values are the
// register file numbers.
enum class JournalNameFile {
    Departments = 1,
    LinkPlu = 4,
    Clerks = 6,
    Tenders = 8,
    Currencies = 16,
    VatRates = 30,
};

// What the journal decoder reads from the data set: the names in its copies of register
// files, the descriptive texts of file 24 and the model name. The data set implements it
// and keeps ownership of everything; the decoder only reads, during one call.
class IJournalNames {
public:
    virtual ~IJournalNames() = default;
    // Column 1 of row number-1 of the copy of file; false when number is not in 1..row count
    // (a copy that was never filled has no rows). For VatRates column 1 is the rate in
    // hundredths of a percent as decimal digits.
    virtual bool RowName(JournalNameFile file, int number, std::string &name) const = 0;
    // Column 2 of the last row of the PLU copy (file 3) whose column 1, read as a 64-bit
    // number, equals plu; false when no row matches.
    virtual bool PluName(std::int64_t plu, std::string &name) const = 0;
    // The same over the copy of the long PLU names (file 25).
    virtual bool LongPluName(std::int64_t plu, std::string &name) const = 0;
    // Entry index (0-based) of the descriptive-text list of file 24: its text as read from
    // file 24 with trailing blanks removed, and its kind text; false when there is no such entry.
    virtual bool DescriptiveText(int index, std::string &text, std::string &kind) const = 0;
    // The model name of the data set, e.g. "KX-620/622".
    virtual const std::string &ModelName() const = 0;
};

// The printable lines of one journal record: callers show the main line, then the second
// and the third when they are not empty.
struct JournalLines {
    std::string main;
    std::string second;
    std::string third;
};

// Turns electronic-journal records of the register (hex text, two upper-case characters per
// register byte) into printable journal lines. Labels come from the UI strings of the current
// language, names from the data set through IJournalNames (not owned; may be null, then every
// name is its number). Decoding never throws: a record that does not decode gives an "ERROR:"
// main line, an unknown record type a "???" line. Positions are 1-based character positions
// of the record; a position past the end of a short record reads as empty text.
class JournalRecordLine {
public:
    explicit JournalRecordLine(const IJournalNames *names) : m_names(names) {}

    JournalLines Decode(std::string_view record, bool useNames) const;
    // The same into lines whose buffers the caller reuses record after record.
    void Decode(std::string_view record, bool useNames, JournalLines &lines) const;

    // The field renderers, over the record text.
    // Amount of digits characters (sign pair and integer digits) at position and two decimals
    // behind them; the last width characters (width 0: all), or the free-of-charge word.
    static std::string JournalAmount(std::string_view record, int position, int width, int digits);
    // Quantity of 5 integer and 3 decimal digits; when isSigned a first digit 8 means negative.
    static std::string JournalQuantity(std::string_view record, int position, bool isSigned);
    // Exchange rate of 4 integer and 2 decimal digits.
    static std::string JournalNumber(std::string_view record, int position);
    // Date and time "dd.mm.yy hh:mm".
    static std::string JournalDate(std::string_view record, int position);
    // The receipt number that a type-41 record stands for: its 8-digit counter (0 when not a
    // number) plus one, zero-padded to 8 digits; a ninth digit is kept, the value never wraps.
    static std::string ReceiptCounterText(std::string_view counterDigits);

private:
    const IJournalNames *m_names;
};
