// Text and CSV import of a register file. The first byte chooses the options (format,
// code page, separator, the file set's separator), the rest is the file. A file is either
// refused with an import error that names one of its lines, or every row it gives holds
// only cells the columns can carry and comes back unchanged through export and import.
#include "model/formats/RecordTextFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "recordtextfile: %s\n", what);
        std::abort();
    }
}

// Every column type, a decimal-export and a text-kind column; the row number is left out
// of the text (an editable file 3).
TSoubor &Layout()
{
    static TSoubor file;
    if (file.ColumnCount() == 0) {
        file.Number = 3;
        file.Editable = true;
        file.AddColumn(TSloupec::TypeBinary, 2);
        file.AddColumn(TSloupec::TypeBcd, 7);
        file.AddColumn(TSloupec::TypeText, 18);
        file.AddColumn(TSloupec::TypeDecimal, 4);
        file.AddColumn(TSloupec::TypeBinary, 1);
        file.AddColumn(TSloupec::TypeHex, 1).DecimalExport = true;
        file.AddColumn(TSloupec::TypeText, 5).TextKind = 1;
        file.AddColumn(TSloupec::TypeHex, 2);
    }
    return file;
}

std::vector<std::string> Texts(const std::vector<std::unique_ptr<TRadek>> &rows)
{
    std::vector<std::string> texts;
    for (const auto &row : rows)
        texts.push_back(row->GetText());
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    static const char separators[] = {';', '\t', ',', '|'};
    RecordTextFile::Options options;
    options.format = (selector & 1) ? RecordTextFile::FormatFixedWidth : RecordTextFile::FormatSeparated;
    options.codePage = (selector & 2) ? RecordTextFile::CodePageRegister : RecordTextFile::CodePageWindows;
    options.separator = separators[(selector >> 2) & 3];
    options.fieldSeparator = (selector & 16) ? '#' : '|';
    options.startColumn = 1;

    TSoubor &file = Layout();
    RecordTextFile::Content content;
    try {
        content = RecordTextFile::Read(bytes, file, options);
    } catch (const ETextImportError &e) {
        Check(e.Code() == 22, "import error with another code");
        Check(e.Line() >= 1 && static_cast<size_t>(e.Line()) <= RecordTextFile::SplitLines(bytes).size(),
              "import error names a line the file lacks");
        return 0;
    }

    for (size_t r = 0; r < content.rows.size(); ++r) {
        const TRadek &row = *content.rows[r];
        Check(row.CellCount() == file.ColumnCount(), "row with a wrong number of cells");
        Check(row.GetCell(0) == std::to_string(r + 1), "row number");
        for (int c = 1; c < file.ColumnCount(); ++c) {
            const TSloupec &column = *file.GetColumn(c);
            const std::string cell = row.GetCell(c);
            Check(TRadek::CheckCellText(cell, options.fieldSeparator) == TCellTextFault::None,
                  "separator in a cell");
            Check(column.IsValidValue(cell), "cell the column type does not take");
            Check(column.ValueFits(cell), "cell that does not fit the column");
        }
    }

    // What was taken is written and read back unchanged.
    const std::vector<std::string> taken = Texts(content.rows);
    TSoubor copy;
    copy.Number = file.Number;
    copy.Editable = file.Editable;
    for (const auto &column : file.Columns()) {
        TSloupec &added = copy.AddColumn(column->Type, column->Width);
        added.DecimalExport = column->DecimalExport;
        added.TextKind = column->TextKind;
    }
    copy.ReplaceRows(std::move(content.rows));
    const std::string written = RecordTextFile::Write(copy, nullptr, options);
    RecordTextFile::Content again = RecordTextFile::Read(written, copy, options);
    Check(Texts(again.rows) == taken, "rows changed on the way out and back");
    return 0;
}
