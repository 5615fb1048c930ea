/*
 * Exports one register table as a text file and imports it back, either as separated cells or as
 * fixed-width fields, optionally converted to or from the register code page. Write builds the
 * whole text in memory, with the keyboard table preceded by a key-design section, and Save writes
 * it through platform::AtomicFile in one call. Load reads all the bytes; Read splits them into
 * lines and turns each one into a row through LineParser. Only after every line has parsed are the
 * table's rows and the set's key designs replaced. A bad line raises ETextImportError with its
 * line and field; a file that cannot be read or written raises ETextFileError.
 */
#include "model/formats/RecordTextFile.h"

#include "model/files/RegisterFileNo.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QString>
#include <algorithm>

namespace {

// The tag is compared against the start of a line with compare(0, length), so the length leaves
// out the array's terminating null.
const char KeyDesignSectionTag[] = "~KLAVESYDESIGN";
const size_t KeyDesignTagLength = sizeof(KeyDesignSectionTag) - 1;

std::string LangStringOr(int id, const char *english)
{
    std::string text = LoadLangString(id);
    return text.empty() ? std::string(english) : text;
}

std::string ReplaceFirst(std::string text, const std::string &what, const std::string &with)
{
    const size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

using Reason = ETextImportError::Reason;

// One parsed line: the cells from the start column on are checked and kept.
class LineParser {
public:
    // m_start is 1 for any startColumn above 0 and 0 otherwise. With 1, the table's first column
    // is not among the line's fields, and RowText puts the row number in front instead.
    LineParser(const TSoubor &file, const RecordTextFile::Options &options)
        : m_file(file), m_options(options), m_start(options.startColumn > 0 ? 1 : 0)
    {}

    // Builds the row text form with each cell followed by "|". Example: cells {"A", "1250"} at row
    // 3 with m_start 1 give "3|A|1250|"; with m_start 0 they give "A|1250|".
    std::string RowText(std::string line, int lineNumber, int rowNumber) const
    {
        std::vector<std::string> cells = m_options.format == RecordTextFile::FormatFixedWidth
                                             ? FixedWidthCells(line, lineNumber)
                                             : SeparatedCells(line, lineNumber);
        std::string text = m_start > 0 ? std::to_string(rowNumber) + "|" : std::string();
        for (const std::string &cell : cells)
            text += cell + "|";
        return text;
    }

private:
    // Clamped at 0 so a table with fewer columns than m_start yields no fields rather than a
    // negative count.
    int FieldCount() const { return std::max(0, m_file.ColumnCount() - m_start); }
    const TSloupec &ColumnOfField(int field) const
    {
        return *m_file.Columns()[static_cast<size_t>(m_start + field)];
    }

    std::vector<std::string> SeparatedCells(std::string line, int lineNumber) const
    {
        const char separator = m_options.separator;
        // This check runs on the raw line, before any code page conversion. The field reported is
        // one more than the number of separators before the first "|", so "ab;c|d" with ";" names
        // field 2.
        if (separator != '|') {
            // A "|" would end a cell of the row text form in the middle of a text.
            const size_t bar = line.find('|');
            if (bar != std::string::npos)
                throw ETextImportError(
                    lineNumber, Reason::RowSeparatorInText,
                    1 + static_cast<int>(std::count(
                            line.begin(), line.begin() + static_cast<std::ptrdiff_t>(bar), separator)));
        }
        // A trailing separator ends the last field so the loop below pushes it. A line that
        // already ends in one is not given a second, so "a;b" and "a;b;" both give two fields, and
        // an empty line gives one empty field.
        if (line.empty() || line.back() != separator)
            line += separator;
        if (m_options.codePage == RecordTextFile::CodePageRegister)
            line = RegisterToWinStr(line);
        std::vector<std::string> fields;
        std::string gathered;
        for (char c : line) {
            if (c == separator) {
                fields.push_back(gathered);
                gathered.clear();
            } else {
                gathered += c;
            }
        }
        // Write ends each line with the separator, which the step above accepts; any field count
        // other than the table's fails the line.
        if (static_cast<int>(fields.size()) != FieldCount())
            throw ETextImportError(lineNumber, Reason::FieldCount);
        for (int i = 0; i < FieldCount(); ++i) {
            std::string &field = fields[static_cast<size_t>(i)];
            field = CheckedCell(TrimLeftCz(TrimRightCz(field)), i, lineNumber, true);
        }
        return fields;
    }

    std::vector<std::string> FixedWidthCells(std::string line, int lineNumber) const
    {
        if (m_options.codePage == RecordTextFile::CodePageRegister)
            line = RegisterToWinStr(line);
        // The line is in the widths this program writes or in the wider widths an earlier
        // build wrote. These only grow, so two layouts of one length are the same layout.
        std::vector<size_t> layouts[2];
        const std::vector<size_t> *used = nullptr;
        // Both layouts are built in full, and the first whose total equals the line length wins,
        // so the current widths are used when both totals match. Example: widths 10 and 5 total
        // 15, widened 12 and 5 total 17. A 17-byte line is read with 12 and 5, and a 16-byte line
        // fails with LineLength.
        for (auto &widths : layouts) {
            size_t total = 0;
            for (int i = 0; i < FieldCount(); ++i) {
                const TSloupec &column = ColumnOfField(i);
                const int width =
                    &widths == &layouts[0] ? column.FileFieldWidth() : column.WidenedFileFieldWidth();
                // A negative width counts as 0, so that column takes nothing from the line.
                widths.push_back(static_cast<size_t>(std::max(0, width)));
                total += widths.back();
            }
            if (!used && line.size() == total)
                used = &widths;
        }
        if (!used)
            throw ETextImportError(lineNumber, Reason::LineLength);
        std::vector<std::string> cells;
        size_t position = 0;
        for (int i = 0; i < FieldCount(); ++i) {
            const TSloupec &column = ColumnOfField(i);
            const size_t width = (*used)[static_cast<size_t>(i)];
            const std::string piece = line.substr(position, width);
            position += width;
            // Write pads text columns on the right and other columns on the left, so only the
            // padding side is trimmed.
            const std::string text =
                column.Type == TSloupec::TypeText ? TrimRightCz(piece) : TrimLeftCz(piece);
            cells.push_back(CheckedCell(text, i, lineNumber, false));
        }
        return cells;
    }

    // The checks run in a fixed order. First come the separator characters, then conversion by
    // ImportText. For separated lines, the hundredths step and the width check follow, and binary
    // columns skip the width check. Validity and range come next, and the cut to the text kind's
    // limit comes last. Field numbers in the errors count from 1.
    std::string CheckedCell(const std::string &text, int field, int lineNumber, bool separated) const
    {
        const TSloupec &column = ColumnOfField(field);
        switch (TRadek::CheckCellText(text, m_options.fieldSeparator)) {
        case TCellTextFault::RowSeparator:
            throw ETextImportError(lineNumber, Reason::RowSeparatorInText, field + 1);
        case TCellTextFault::FieldSeparator:
            throw ETextImportError(lineNumber, Reason::FieldSeparatorInText, field + 1,
                                   m_options.fieldSeparator);
        case TCellTextFault::None:
            break;
        }
        std::string cell;
        if (!column.ImportText(text, cell))
            throw ETextImportError(lineNumber, Reason::InvalidValue, field + 1);
        if (separated) {
            cell = column.DecimalToHundredths(cell);
            if (column.Type != TSloupec::TypeBinary && static_cast<int>(cell.size()) > column.TextWidth(true))
                throw ETextImportError(lineNumber, Reason::ValueTooLong, field + 1);
        }
        if (!column.IsValidValue(cell))
            throw ETextImportError(lineNumber, Reason::InvalidValue, field + 1);
        if (!column.ValueFits(cell))
            throw ETextImportError(lineNumber, Reason::ValueTooLarge, field + 1);
        // The row keeps only as much as the text kind allows; blanks that the cut leaves
        // at the end would not survive the next export and import.
        const int limit = column.TextKindLimit();
        if (limit >= 0 && cell.size() > static_cast<size_t>(limit)) {
            cell.resize(static_cast<size_t>(limit));
            if (column.Type == TSloupec::TypeText)
                cell = TrimRightCz(cell);
        }
        return cell;
    }

    // Both members are references, so the parser must not outlive the table and options it was
    // built with; Read keeps it as a local.
    const TSoubor &m_file;
    const RecordTextFile::Options &m_options;
    int m_start;
};

} // namespace

ETextImportError::ETextImportError(int line, Reason reason, int field, char character)
    : EKomError(22), m_line(line), m_reason(reason), m_field(field)
{
    std::string where = ReplaceFirst(LangStringOr(LineStringId, "line %d"), "%d", std::to_string(line));
    if (field > 0)
        where += ", " + ReplaceFirst(LangStringOr(FieldStringId, "field %d"), "%d", std::to_string(field));
    const char *english = "";
    switch (reason) {
    case Reason::FieldCount:
        english = "wrong number of fields";
        break;
    case Reason::LineLength:
        english = "wrong line length";
        break;
    case Reason::ValueTooLong:
        english = "the value is too long";
        break;
    case Reason::InvalidValue:
        english = "invalid value";
        break;
    case Reason::ValueTooLarge:
        english = "the value does not fit the column";
        break;
    case Reason::RowSeparatorInText:
    case Reason::FieldSeparatorInText:
        english = "A text must not contain the character \"%s\".";
        break;
    case Reason::KeyDesignsCut:
        english = "key designs are missing";
        break;
    }
    const std::string because =
        ReplaceFirst(LangStringOr(ReasonStringId(reason), english), "%s",
                     std::string(1, reason == Reason::FieldSeparatorInText ? character : '|'));
    m_text = std::string(EKomError::what()) + " (" + where + ": " + because + ")";
}

// Both separator reasons share TRadek's cell-text string; a value outside the listed reasons gives
// 0.
int ETextImportError::ReasonStringId(Reason reason)
{
    switch (reason) {
    case Reason::FieldCount:
        return 1903;
    case Reason::LineLength:
        return 1904;
    case Reason::ValueTooLong:
        return 1905;
    case Reason::InvalidValue:
        return 1906;
    case Reason::RowSeparatorInText:
    case Reason::FieldSeparatorInText:
        return TRadek::CellTextFaultStringId;
    case Reason::KeyDesignsCut:
        return 1908;
    case Reason::ValueTooLarge:
        return 1909;
    }
    return 0;
}

// Picks the reading or writing sentence by direction. It fills "%1" with the UTF-8 file name and
// "%2" with the cause, then passes the whole message through platform::FromQ.
ETextFileError::ETextFileError(Direction direction, const std::string &fileName, const std::string &cause)
    : std::runtime_error(platform::FromQ(
          (direction == Reading ? QStringLiteral(u"Při čtení ze souboru \"%1\" došlo k chybě: %2")
                                : QStringLiteral(u"Při zápisu do souboru \"%1\" došlo k chybě: %2"))
              .arg(QString::fromUtf8(fileName), platform::ToQ(cause))))
{}

// CR, LF and CR LF each end a line, with CR LF counting once, so "a\r\n\r\nb" gives "a", "" and
// "b". Text after the last line end is kept as a line, but a final line end adds no empty line:
// "a\r\n" gives only "a", and empty input gives no lines.
std::vector<std::string> RecordTextFile::SplitLines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false; // characters (or an empty line) wait to be ended
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

// Cells are taken from TextStartColumn on, not from options.startColumn. The key-design section is
// written only for the keyboard table, only when ResetFlag is clear and a set is given: the tag
// with the count, then one line per design. Every line, the last included, ends with CR LF.
std::string RecordTextFile::Write(const TSoubor &file, const IFileSetServices *fileSet,
                                  const Options &options, const TProgressFn &progress)
{
    const int start = file.TextStartColumn();
    const bool fixedWidth = options.format == FormatFixedWidth;
    std::string out;
    if (file.Number == RegisterFile::Keyboard && !file.ResetFlag && fileSet) {
        const std::vector<std::string> designs = fileSet->KeyDesignTexts();
        out += KeyDesignSectionTag + std::to_string(designs.size()) + "\r\n";
        for (const std::string &design : designs)
            out += design + "\r\n";
    }
    const int count = file.RowCount();
    // Grown once to about the size of the file: a large table would otherwise be copied
    // again and again as the text outgrows its buffer.
    size_t estimate = 0;
    // The estimate is the first row's cell sizes plus two bytes each, plus 8 bytes per row. It
    // only sizes the reserve, so rows of other lengths still work.
    if (count > 0)
        for (std::string_view cell : file.Row(0).Cells())
            estimate += cell.size() + 2;
    out.reserve(out.size() + static_cast<size_t>(count) * (estimate + 8));
    for (int n = 0; n < count; ++n) {
        // With reverse set, the last row is written first. Progress counts in writing order, while
        // the log names the row's index.
        const int index = options.reverse ? count - 1 - n : n;
        const TRadek &row = file.Row(index);
        WriteCommLog((fixedWidth ? "Format2 radek " : "Format1 radek ") + std::to_string(index));
        std::string line;
        for (int c = start; c < file.ColumnCount(); ++c) {
            const TSloupec &column = *file.Columns()[static_cast<size_t>(c)];
            const std::string cell = column.ExportText(row.GetCell(c));
            if (!fixedWidth) {
                line += cell + "|";
                continue;
            }
            // Cells are padded to FileFieldWidth; a cell longer than the width is written whole.
            const size_t width = static_cast<size_t>(std::max(0, column.FileFieldWidth()));
            const std::string blanks(cell.size() < width ? width - cell.size() : 0, ' ');
            line += column.Type == TSloupec::TypeText ? cell + blanks : blanks + cell;
        }
        WriteCommLog("Kodovani");
        // The code page is converted before "|" becomes the separator, so the separator byte is
        // written as given rather than passed through the conversion.
        if (options.codePage == CodePageRegister)
            line = WinToRegisterStr(line);
        if (!fixedWidth)
            std::replace(line.begin(), line.end(), '|', options.separator);
        WriteCommLog("Write");
        out += line;
        out += "\r\n";
        if (progress)
            progress(n + 1, count);
    }
    return out;
}

// A line that starts with the key-design tag takes the count after it, and the next count lines
// become unparsed design texts; a later section replaces an earlier one. Row numbers count only
// row lines, so design lines leave no gaps in them.
RecordTextFile::Content RecordTextFile::Read(const std::string &bytes, const TSoubor &file,
                                             const Options &options, const TProgressFn &progress)
{
    const std::vector<std::string> lines = SplitLines(bytes);
    const LineParser parser(file, options);
    // Each row takes its cells from the line and the rest from one row of defaults, as a new row
    // of the file would, without building the defaults anew for every line.
    const std::unique_ptr<TRadek> defaults = file.MakeRow("");
    Content content;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        const int lineNumber = static_cast<int>(i) + 1;
        if (line.compare(0, KeyDesignTagLength, KeyDesignSectionTag) == 0) {
            int count = 0;
            // A count that does not read as a number, or is negative, is taken as 0, which gives
            // an empty section.
            if (!StrToIntOrZero(line.substr(KeyDesignTagLength), count, true) || count < 0)
                count = 0;
            if (static_cast<size_t>(count) > lines.size() - i - 1)
                throw ETextImportError(lineNumber, Reason::KeyDesignsCut);
            content.hasKeyDesigns = true;
            content.keyDesigns.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      lines.begin() + static_cast<std::ptrdiff_t>(i) + 1 + count);
            i += static_cast<size_t>(count);
        } else {
            const int rowNumber = static_cast<int>(content.rows.size()) + 1;
            content.rows.push_back(
                std::make_unique<TRadek>(parser.RowText(line, lineNumber, rowNumber), file.Columns(), *defaults));
        }
        // Progress is reported by line after any skipped design lines, so it can jump.
        if (progress)
            progress(static_cast<int>(i) + 1, static_cast<int>(lines.size()));
    }
    return content;
}

// The whole file is read first; a failure to open or to read gives ETextFileError with Qt's error
// text.
void RecordTextFile::Load(TSoubor &file, const std::string &fileName, const Options &options,
                          IFileSetServices *fileSet, const TProgressFn &progress)
{
    QFile source(QString::fromUtf8(fileName));
    if (!source.open(QIODevice::ReadOnly))
        throw ETextFileError(ETextFileError::Reading, fileName, platform::FromQ(source.errorString()));
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw ETextFileError(ETextFileError::Reading, fileName, platform::FromQ(source.errorString()));
    source.close();

    Options read = options;
    // With a set, its field separator replaces the one in options for the cell checks.
    if (fileSet)
        read.fieldSeparator = fileSet->FieldSeparator();
    // Read either returns every row or throws, so a bad line leaves the table and the key designs
    // as they were.
    Content content = Read(bytes.toStdString(), file, read, progress);

    // Everything parsed: only now does the file (and the set's key designs) change.
    if (content.hasKeyDesigns && fileSet)
        fileSet->ReplaceKeyDesigns(content.keyDesigns);
    file.ReplaceRows(std::move(content.rows));
    // Rows imported without their number in the text get it here; a text that carries the
    // numbers keeps them.
    if (options.startColumn > 0)
        file.Renumber();
}

// The whole text is built before anything is written, so an exception from Write leaves the file
// as it was. "Close OK" is logged only after a successful write.
void RecordTextFile::Save(const TSoubor &file, const std::string &fileName, const Options &options,
                          const IFileSetServices *fileSet, const TProgressFn &progress)
{
    WriteCommLog("Uloz begin");
    WriteCommLog("AssignFile \"" + fileName + "\"");
    WriteCommLog("Rewrite");
    WriteCommLog("Rewrite OK");
    const std::string bytes = Write(file, fileSet, options, progress);
    WriteCommLog("Close");
    std::string error;
    // The error text filled in by AtomicFile::Write becomes the cause of the writing error.
    if (!platform::AtomicFile::Write(fileName, bytes, &error))
        throw ETextFileError(ETextFileError::Writing, fileName, error);
    WriteCommLog("Close OK");
}
