#include "model/formats/DataFileWriter.h"

#include "model/formats/EDataFileError.h"
#include "model/text/RegisterData.h"
#include "model/formats/TDataStream.h"
#include "model/files/TSoubory.h"
#include "platform/CodePage.h"

#include <functional>

namespace {

// Hands the lines of a key-design record to the writer.
class ForwardingLines : public ILineStream {
public:
    explicit ForwardingLines(std::function<void(const std::string &)> write) : m_write(std::move(write)) {}
    std::string ReadLine() override { return {}; }
    void WriteLine(const std::string &line) override { m_write(line); }

private:
    std::function<void(const std::string &)> m_write;
};

} // namespace

DataFileWriter::DataFileWriter(const TSoubory &set, std::string path)
    : m_set(set), m_path(std::move(path)), m_separator(set.Separator != '\0' ? set.Separator : '|')
{
    for (int b = 0; b < 256; ++b) {
        unsigned char c = static_cast<unsigned char>(b);
        if (m_set.CodePage == 852)
            c = platform::CodePage::WinToRegister(c);
        m_rowBytes[static_cast<size_t>(b)] = c == '|' ? static_cast<unsigned char>(m_separator) : c;
    }
}

DataFileWriter::~DataFileWriter() = default;

bool DataFileWriter::IsMarkLine(const std::string &line)
{
    return line.starts_with("~FILE") || line == "~FLASH" || line == "ENDOFZEFA3FILE" ||
           line == "ENDOFMRDFILE";
}

std::string DataFileWriter::RowLine(const TRadek &row) const
{
    std::string line;
    AppendRowLine(row, line);
    return line;
}

// The row's text as TRadek::GetText gives it, in the bytes of the file. A set of many rows is
// written through one line buffer, byte by byte through one table.
void DataFileWriter::AppendRowLine(const TRadek &row, std::string &line) const
{
    const size_t start = line.size();
    for (std::string_view cell : row.Cells()) {
        line += cell;
        line += '|';
    }
    for (size_t i = start; i < line.size(); ++i)
        line[i] = static_cast<char>(m_rowBytes[static_cast<unsigned char>(line[i])]);
}

void DataFileWriter::CheckFile(const TSoubor &file) const
{
    // The register code page keeps every ASCII byte and moves no other byte onto one, so
    // only a separator outside ASCII needs the cells converted for the check.
    const bool convert = m_set.CodePage == 852;
    const bool convertForCheck = convert && static_cast<unsigned char>(m_separator) >= 0x80;
    for (int r = 0; r < file.RowCount(); ++r) {
        const TRadek &row = file.Row(r);
        int c = 0;
        for (std::string_view cell : row.Cells()) {
            // The check looks at the bytes as they are written.
            const TCellTextFault fault = TRadek::CheckCellText(
                convertForCheck ? std::string_view(WinToRegisterText(std::string(cell))) : cell, m_separator);
            if (fault != TCellTextFault::None)
                throw EDataFileError::CellText(m_path, file.Number, r, c,
                                               TRadek::CellTextFaultMessage(fault, m_separator));
            ++c;
        }
        // Every mark starts with "~" or "E"; other rows need no closer look.
        char first = m_separator;
        if (const std::string_view cell = row.CellView(0); !cell.empty())
            first = convert ? WinToRegisterText(std::string(cell.substr(0, 1)))[0] : cell[0];
        if ((first == '~' || first == 'E') && IsMarkLine(RowLine(row)))
            throw EDataFileError::CellText(m_path, file.Number, r, 0,
                                           DataFileString(EDataFileError::MarkLineStringId));
    }
}

void DataFileWriter::CheckFlashLines() const
{
    for (size_t i = 0; i < m_set.FlashLines.size(); ++i)
        if (IsMarkLine(m_set.FlashLines[i]))
            throw EDataFileError::Refused(m_path,
                                          "~FLASH " + std::to_string(i + 1) + ": \"" + m_set.FlashLines[i] +
                                              "\": " + DataFileString(EDataFileError::MarkLineStringId));
}

std::vector<std::string> DataFileWriter::StockCardLines() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(m_set.SkladKarty.Count()));
    for (int i = 0; i < m_set.SkladKarty.Count(); ++i) {
        try {
            lines.push_back(m_set.SkladKarty.Card(i).ToText());
        } catch (const EConvertError &e) {
            throw EDataFileError::Refused(m_path, e.what());
        }
    }
    return lines;
}

void DataFileWriter::Line(const std::string &line)
{
    try {
        m_stream->WriteLine(line);
    } catch (const EDataStreamWriteError &e) {
        throw EDataFileError(EDataFileError::Kind::Write, m_path, e.what(), e.LineNumber());
    }
}

void DataFileWriter::Open()
{
    m_stream = std::make_unique<TDataStream>(m_path, 0);
    try {
        m_stream->OpenWrite();
    } catch (const EDataStreamWriteError &e) {
        throw EDataFileError(EDataFileError::Kind::Write, m_path, e.what());
    }
}

void DataFileWriter::OpenMemory()
{
    m_stream = std::make_unique<TDataStream>(m_path, 0);
    m_stream->OpenWriteMemory();
}

const std::string &DataFileWriter::Bytes() const
{
    return m_stream->WrittenBytes();
}

void DataFileWriter::WriteHeader()
{
    Line(m_set.Meridan ? "MRD4" : "ZEFA4FILE");
    Line(std::to_string(m_set.ModelVariant));
    Line(m_set.ModelName);
    Line(m_set.Fiscal ? "FISKAL" : "");
    // Only 852 converts the rows; any other number is written as the set holds it.
    Line(std::to_string(m_set.CodePage));
    Line(std::string(1, m_separator));
}

void DataFileWriter::WriteKeyDesigns()
{
    if (m_set.KeyDesigns.empty())
        return;
    Line("~KLAVESYDESIGN");
    Line(std::to_string(m_set.KeyDesigns.size()));
    ForwardingLines lines([this](const std::string &line) { Line(line); });
    for (const auto &design : m_set.KeyDesigns)
        design->SaveToStream(lines);
}

void DataFileWriter::WriteStockCards(const std::vector<std::string> &lines)
{
    if (lines.empty())
        return;
    Line("~SKLADKARTY");
    Line(std::to_string(lines.size()));
    for (const std::string &line : lines)
        Line(line);
}

void DataFileWriter::WriteFlashLines()
{
    if (m_set.FlashLines.empty())
        return;
    Line("~FLASH");
    for (const std::string &line : m_set.FlashLines)
        Line(line);
}

void DataFileWriter::WriteFile(const TSoubor &file, const TProgressFn &progress, int &rowsWritten, int total)
{
    Line("~FILE" + std::to_string(file.Number));
    std::string line;
    for (const auto &row : file.Rows()) {
        line.clear();
        AppendRowLine(*row, line);
        Line(line);
        ++rowsWritten;
        if (progress && (rowsWritten % 256 == 0 || rowsWritten == total))
            progress(rowsWritten, total);
    }
}

void DataFileWriter::Commit()
{
    Line(m_set.Meridan ? "ENDOFMRDFILE" : "ENDOFZEFA3FILE");
    try {
        m_stream->Close();
    } catch (const EDataStreamWriteError &e) {
        throw EDataFileError(EDataFileError::Kind::Write, m_path, e.what());
    }
}
