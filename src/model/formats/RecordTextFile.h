#pragma once

#include "model/files/IFileSetServices.h"
#include "model/files/TSoubor.h"
#include "model/text/EKomError.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A line of a register file's text file that the import cannot take: communication error
// 22 ("invalid format import file") with the line, the field and the reason. The file and
// the key designs are left as they were.
class ETextImportError : public EKomError {
public:
    enum class Reason {
        FieldCount,           // format 1: not one field per column
        LineLength,           // format 2: not the sum of the field widths
        ValueTooLong,         // longer than the column's file width
        InvalidValue,         // characters the column type does not take
        ValueTooLarge,        // does not fit the column's bytes
        RowSeparatorInText,   // "|", which ends cells in the row text form
        FieldSeparatorInText, // the data file's field separator
        KeyDesignsCut,        // fewer key-design lines than the section announces
    };

    // line counts from 1; field is the field's position in the line from 1, 0 for none.
    ETextImportError(int line, Reason reason, int field = 0, char character = '|');

    int Line() const { return m_line; }
    Reason GetReason() const { return m_reason; }
    int Field() const { return m_field; }
    const char *what() const noexcept override { return m_text.c_str(); }

    // UI strings of the line, the field and each reason ("%d" takes the number, "%s" the
    // character). Until a string table holds them the English texts stand in.
    static constexpr int LineStringId = 1901;
    static constexpr int FieldStringId = 1902;
    static int ReasonStringId(Reason reason);

private:
    int m_line;
    Reason m_reason;
    int m_field;
    std::string m_text;
};

// A text file that cannot be read or written; the message names the file and the cause.
class ETextFileError : public std::runtime_error {
public:
    enum Direction { Reading, Writing };
    ETextFileError(Direction direction, const std::string &fileName, const std::string &cause);
};

// The text and CSV form of one register file's rows (format 1: every cell followed by the
// separator; format 2: fixed-width fields), optionally with the texts in the register
// code page, and for the keyboard file the key designs in front. Read and Write work on
// bytes in memory; Load and Save do the file I/O around them. The register file gives the
// shape of the rows and is the only thing Load changes.
class RecordTextFile {
public:
    // Formats and code pages of the text file.
    static constexpr int FormatSeparated = 1;
    static constexpr int FormatFixedWidth = 2;
    static constexpr int CodePageWindows = 1250; // Windows text, no conversion
    static constexpr int CodePageRegister = 852; // texts in the register code page

    struct Options {
        int codePage = CodePageWindows;
        int format = FormatSeparated;
        char separator = ';';
        int startColumn = 0;       // import: above 0 the file leaves out the row number
        bool reverse = false;      // export: last row first
        char fieldSeparator = '|'; // import: the data-file separator when there is no file set
    };
    struct Content {
        std::vector<std::unique_ptr<TRadek>> rows;
        bool hasKeyDesigns = false;
        std::vector<std::string> keyDesigns;
    };

    // The whole text file, lines ending in CR LF.
    static std::string Write(const TSoubor &file, const IFileSetServices *fileSet, const Options &options,
                             const TProgressFn &progress = {});
    // Every line parsed into rows of the file's shape; throws ETextImportError at the
    // first line that cannot be taken. The file itself is not changed.
    static Content Read(const std::string &bytes, const TSoubor &file, const Options &options,
                        const TProgressFn &progress = {});

    // Reads the whole file first and changes nothing unless every line is sound
    // (ETextImportError names the line); then the file's rows, and the set's key designs when
    // the text carries them, are replaced. The field separator is the set's when there is
    // one. Throws ETextFileError when the file cannot be read. fileSet may be null.
    static void Load(TSoubor &file, const std::string &fileName, const Options &options,
                     IFileSetServices *fileSet = nullptr, const TProgressFn &progress = {});
    // Writes the file whole or not at all (ETextFileError). fileSet may be null.
    static void Save(const TSoubor &file, const std::string &fileName, const Options &options,
                     const IFileSetServices *fileSet = nullptr, const TProgressFn &progress = {});

    // Lines of a text file: CR LF, LF or CR end a line; a last line terminator adds no
    // empty line.
    static std::vector<std::string> SplitLines(const std::string &bytes);
};
