#include "model/formats/ZefaExportFile.h"

#include "model/formats/EDataFileError.h"
#include "model/text/LangStrings.h"
#include "model/formats/TDataStream.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/ZefaDataFile.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char EndLine[] = "ENDOFFILE";

std::string WithNumber(int id, const char *english, int number)
{
    std::string text = LoadLangString(id);
    if (text.empty())
        text = english;
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

std::string TrimBlanks(const std::string &text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Reads the exchange file's lines; a failed read names the file and the line.
class ExchangeLines {
public:
    ExchangeLines(const std::string &bytes, const std::string &path) : m_path(path), m_stream(path, 0)
    {
        m_stream.OpenReadBytes(bytes);
    }
    std::string Next()
    {
        ++m_line;
        try {
            return m_stream.ReadLine();
        } catch (const EDataStreamReadError &e) {
            throw EDataFileError::Damaged(
                m_path, m_line,
                e.Detail() == TDataStream::EndOfFileDetail() ? DataFileString(EDataFileError::EndsEarlyStringId) : e.Detail());
        }
    }
    int Line() const { return m_line; }

private:
    std::string m_path;
    TDataStream m_stream;
    int m_line = 0;
};

} // namespace

EExchangeFileError::EExchangeFileError(Reason reason, int line, int field)
    : EKomError(22), m_reason(reason), m_line(line), m_field(field)
{
    m_text = std::string(EKomError::what()) + ", " + WithNumber(1901, "line %d", line);
    if (field > 0)
        m_text += ", " + WithNumber(1902, "field %d", field);
}

std::string ZefaExportFile::HeaderLine(const std::string &modelName, int fileNumber)
{
    return modelName + "ZEFAEXPORTFILE" + std::to_string(fileNumber);
}

void ZefaExportFile::Export(const TSoubor &file, const std::string &path, const TSoubory &set)
{
    const int start = file.TextStartColumn();
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(file.RowCount()));
    for (int r = 0; r < file.RowCount(); ++r) {
        const TRadek &row = file.Row(r);
        std::string line;
        for (int c = start; c < row.CellCount(); ++c) {
            const std::string cell = row.GetCell(c);
            if (cell.find('|') != std::string::npos)
                throw EDataFileError::CellText(path, file.Number, r, c,
                                               TRadek::CellTextFaultMessage(TCellTextFault::RowSeparator));
            const TSloupec *column = file.GetColumn(c);
            line += (column ? column->ExportText(cell) : cell) + "|";
        }
        lines.push_back(std::move(line));
    }

    TDataStream stream(path, 0);
    try {
        stream.OpenWrite();
        stream.WriteLine(HeaderLine(set.ModelName, file.Number));
        for (const std::string &line : lines) {
            stream.WriteLine(line);
            stream.WriteLine(line);
        }
        stream.WriteLine(EndLine);
        stream.Close();
    } catch (const EDataStreamWriteError &e) {
        throw EDataFileError(EDataFileError::Kind::Write, path, e.what(), e.LineNumber());
    }
}

void ZefaExportFile::Import(TSoubor &file, const std::string &path, bool numberRows, const TSoubory &set)
{
    ImportBytes(file, ZefaDataFile::ReadWholeFile(path), path, numberRows, set);
}

void ZefaExportFile::ImportBytes(TSoubor &file, const std::string &bytes, const std::string &path,
                                 bool numberRows, const TSoubory &set)
{
    ExchangeLines lines(bytes, path);
    const std::string header = lines.Next();
    // The message tables of these two models are the same, so each takes the other's.
    const bool accepted = header == HeaderLine(set.ModelName, file.Number) ||
                          (set.ModelName == "ECR 707T/707TF" && header == HeaderLine("ECR 708T/708TF", 28)) ||
                          (set.ModelName == "ECR 708T/708TF" && header == HeaderLine("ECR 707T/707TF", 28));
    if (!accepted)
        throw EExchangeFileError(EExchangeFileError::Reason::Header, 1);

    std::vector<std::unique_ptr<TRadek>> rows;
    for (;;) {
        std::string line = lines.Next();
        if (line == EndLine)
            break;
        if (lines.Next() != line)
            throw EExchangeFileError(EExchangeFileError::Reason::CopiesDiffer, lines.Line());
        const int lineNumber = lines.Line() - 1;
        if (numberRows)
            line = std::to_string(rows.size() + 1) + "|" + line;
        if (std::count(line.begin(), line.end(), '|') != file.ColumnCount())
            throw EExchangeFileError(EExchangeFileError::Reason::FieldCount, lineNumber);

        auto row = file.MakeRow(line);
        size_t start = 0;
        for (int c = 0; c < file.ColumnCount(); ++c) {
            const size_t end = line.find('|', start);
            const std::string cell = line.substr(start, end - start);
            start = end + 1;
            const TSloupec &column = *file.GetColumn(c);
            const std::string value = TrimBlanks(cell);
            const int field = numberRows ? c : c + 1; // as the fields stand in the line
            // The set could not save a cell holding its data-file separator.
            if (set.CheckCellText(cell) != TCellTextFault::None)
                throw EExchangeFileError(EExchangeFileError::Reason::InvalidValue, lineNumber, field);
            if (column.DecimalExport) {
                // Written as the decimal number of the first byte: taken back the same way.
                std::string stored;
                if (!column.ImportText(value, stored))
                    throw EExchangeFileError(EExchangeFileError::Reason::InvalidValue, lineNumber, field);
                row->SetCell(c, stored);
                continue;
            }
            if (column.Type != TSloupec::TypeBinary &&
                static_cast<int>(value.size()) > column.TextWidth(true))
                throw EExchangeFileError(EExchangeFileError::Reason::ValueTooLong, lineNumber, field);
            if (!column.IsValidValue(value))
                throw EExchangeFileError(EExchangeFileError::Reason::InvalidValue, lineNumber, field);
        }
        rows.push_back(std::move(row));
    }
    file.ReplaceRows(std::move(rows));
}
