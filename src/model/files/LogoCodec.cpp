#include "model/files/LogoCodec.h"

#include "model/files/TRadek.h"

#include <algorithm>
#include <stdexcept>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads the stream's bytes across the records in order; past the end every byte is 0.
class ByteReader {
public:
    explicit ByteReader(const std::vector<std::string> &texts) : m_texts(texts) {}

    std::uint8_t Next()
    {
        while (m_record < m_texts.size()) {
            const std::string &text = m_texts[m_record];
            if (m_position + 1 < text.size()) {
                const int high = HexValue(text[m_position]);
                const int low = HexValue(text[m_position + 1]);
                m_position += 2;
                return high < 0 || low < 0 ? 0 : static_cast<std::uint8_t>(high << 4 | low);
            }
            ++m_record;
            m_position = 0;
        }
        return 0;
    }

private:
    const std::vector<std::string> &m_texts;
    size_t m_record = 0;
    size_t m_position = 0;
};

} // namespace

LogoBitmap LogoBitmap::Blank(int width, int height)
{
    LogoBitmap bitmap;
    bitmap.Width = std::max(1, width);
    bitmap.Height = std::max(1, height);
    bitmap.Dots.assign(static_cast<size_t>(bitmap.Width) * static_cast<size_t>(bitmap.Height), 0);
    return bitmap;
}

LogoBitmap LogoBitmap::Cropped(int width, int height) const
{
    LogoBitmap cut = Blank(std::min(width, Width), std::min(height, Height));
    for (int y = 0; y < cut.Height; ++y)
        for (int x = 0; x < cut.Width; ++x)
            cut.SetBlack(x, y, Black(x, y));
    return cut;
}

std::string LogoCodec::ToBytes(const LogoBitmap &bitmap, const TProgressFn &progress)
{
    const int height = std::min(bitmap.Height, MaxHeight);
    const int rowBytes = bitmap.Width / 8;
    std::string bytes;
    bytes.reserve(1 + static_cast<size_t>(height) * static_cast<size_t>(rowBytes));
    bytes += static_cast<char>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < rowBytes; ++x) {
            unsigned value = 0;
            for (int b = 0; b < 8; ++b)
                if (bitmap.Black(8 * x + b, y))
                    value |= 1u << b;
            bytes += static_cast<char>(value);
        }
        if (progress)
            progress(y + 1, height);
    }
    return bytes;
}

std::vector<std::string> LogoCodec::ToRecordTexts(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::vector<std::string> texts;
    for (size_t start = 0; start < bytes.size(); start += RecordBytes) {
        std::string text;
        text.reserve(RecordHexChars);
        for (size_t i = start; i < std::min(bytes.size(), start + RecordBytes); ++i) {
            const auto value = static_cast<unsigned char>(bytes[i]);
            text += digits[value >> 4];
            text += digits[value & 15];
        }
        text.resize(RecordHexChars, '0');
        texts.push_back(std::move(text));
    }
    return texts;
}

void LogoCodec::WriteToFile(TSoubor &file, const LogoBitmap &bitmap, const TProgressFn &progress)
{
    const std::vector<std::string> texts = ToRecordTexts(ToBytes(bitmap, progress));
    if (file.MaxRows > 0 && static_cast<int>(texts.size()) > file.MaxRows)
        throw std::length_error("The logo needs " + std::to_string(texts.size()) +
                                " records; the file takes " + std::to_string(file.MaxRows) + ".");
    std::vector<std::unique_ptr<TRadek>> rows;
    rows.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        rows.push_back(file.MakeRow(std::to_string(i + 1) + "|" + texts[i] + "|"));
    file.ReplaceRows(std::move(rows));
}

LogoBitmap LogoCodec::FromRecordTexts(const std::vector<std::string> &texts, int width,
                                      const TProgressFn &progress)
{
    if (texts.empty() || width <= 0)
        return LogoBitmap::Blank(1, 1);
    ByteReader reader(texts);
    const int height = reader.Next();
    if (height == 0)
        return LogoBitmap::Blank(1, 1);
    LogoBitmap bitmap = LogoBitmap::Blank(width, height);
    const int rowBytes = width / 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < rowBytes; ++x) {
            const std::uint8_t value = reader.Next();
            for (int b = 0; b < 8; ++b)
                bitmap.SetBlack(8 * x + b, y, (value >> b & 1) != 0);
        }
        if (progress)
            progress(y + 1, height);
    }
    return bitmap;
}

LogoBitmap LogoCodec::ReadFromFile(const TSoubor &file, int width, const TProgressFn &progress)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(file.RowCount()));
    for (int i = 0; i < file.RowCount(); ++i)
        texts.push_back(file.Row(i).GetCell(1));
    return FromRecordTexts(texts, width, progress);
}
