#include "model/formats/CloverImport.h"

#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubory.h"
#include "model/formats/ZefaDataFile.h"
#include "platform/CodePage.h"

#include <map>
#include <memory>
#include <vector>

namespace {

const char BlockMark[] = "S700";
constexpr size_t BlockMarkSize = 4;

bool TakesBlock(const TSoubor *file, int number)
{
    return file && file->Editable && number != RegisterFile::TcpIp && number != RegisterFile::KitchenFiles;
}

// A text field of the record that holds the register's code of "|" would end its cell
// in the middle and shift every later cell of the row; such a byte is read as a blank. So
// is the set's data-file separator, which the set could not save.
std::string WithoutCellEnds(std::string record, const TSoubor &file, char separator)
{
    const char bar = static_cast<char>(platform::CodePage::WinToRegister('|'));
    const char ownSeparator =
        static_cast<char>(platform::CodePage::WinToRegister(static_cast<std::uint8_t>(separator)));
    size_t offset = 0;
    for (const auto &column : file.Columns()) {
        const size_t width = static_cast<size_t>(std::max(0, column->Width));
        if (column->Type == TSloupec::TypeText)
            for (size_t i = offset; i < offset + width && i < record.size(); ++i)
                if (record[i] == bar || (separator != '\0' && record[i] == ownSeparator))
                    record[i] = ' ';
        offset += width;
    }
    return record;
}

} // namespace

int CloverImport::RecordSize(const TSoubor &file)
{
    const int n = file.Number;
    if (n == RegisterFile::LogoMessages || n == RegisterFile::AdMessages ||
        n == RegisterFile::OrderMessages || n == RegisterFile::GcpLogo)
        return MessageRecordSize;
    // The interpreter's record without its two check bytes.
    return file.Interpreter ? std::max(0, file.Interpreter->RecordSize() - 2) : 0;
}

void CloverImport::Import(TSoubory &set, const std::string &path, const TProgressFn &progress)
{
    ImportBytes(set, ZefaDataFile::ReadWholeFile(path), progress);
}

void CloverImport::ImportBytes(TSoubory &set, const std::string &bytes, const TProgressFn &progress)
{
    const auto byteAt = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::map<int, std::vector<std::unique_ptr<TRadek>>> imported;

    size_t at = 0;
    while (at + BlockMarkSize + 1 <= bytes.size()) {
        if (bytes.compare(at, BlockMarkSize, BlockMark) != 0) {
            ++at;
            continue;
        }
        const unsigned char bcd = byteAt(at + BlockMarkSize);
        const int tens = bcd >> 4;
        const int units = bcd & 0x0F;
        // A byte with a nibble above 9 is no file number.
        const int number = (tens <= 9 && units <= 9) ? tens * 10 + units : 0;
        TSoubor *file = set.GetSoubor(number);
        const int recordSize = file ? RecordSize(*file) : 0;
        if (!TakesBlock(file, number) || recordSize <= 0) {
            at += BlockMarkSize + 1;
            continue;
        }

        const size_t headerAt = at + BlockMarkSize + 1;
        if (headerAt + HeaderSize > bytes.size())
            break; // the header is cut short: the data has run out
        const size_t count = byteAt(headerAt + 3) | (static_cast<size_t>(byteAt(headerAt + 4)) << 8);
        std::vector<std::unique_ptr<TRadek>> &rows = imported[number];
        const int lastColumn = file->ColumnCount() - 1;
        const bool dropsBlank = number == RegisterFile::Departments || number == RegisterFile::Plu ||
                                number == RegisterFile::PluStock;

        size_t record = headerAt + HeaderSize;
        bool cut = false;
        for (size_t i = 0; i < count; ++i) {
            if (record + static_cast<size_t>(recordSize) > bytes.size()) {
                cut = true;
                break;
            }
            const std::string image =
                WithoutCellEnds(bytes.substr(record, static_cast<size_t>(recordSize)), *file, set.Separator);
            record += static_cast<size_t>(recordSize);
            auto row = file->MakeRow(file->Interpreter->RecordToRow(image));
            if (dropsBlank && row->IsBlankRange(1, lastColumn))
                continue;
            if (file->Numbered)
                row->SetCell(0, std::to_string(file->RowCount() + static_cast<int>(rows.size()) + 1));
            rows.push_back(std::move(row));
        }
        if (progress)
            progress(number, 99);
        if (cut)
            break;
        // The records may hold "S700" themselves: the search goes on after them.
        at = record;
    }

    for (auto &[number, rows] : imported) {
        TSoubor *file = set.GetSoubor(number);
        for (auto &row : rows)
            file->Rows().push_back(std::move(row));
    }
}
