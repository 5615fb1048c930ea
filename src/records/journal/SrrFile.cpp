/*
 * Reads a register's card file. The file holds a scrambled head (model, serial, fiscal flag, line
 * count and three times), a header block with the header lines, then type- and length-prefixed
 * line records. ReadHead and Read descramble with a key taken from the head's own bytes. Read
 * expands blank runs and turns each record into two hex type digits plus converted text; Reshape
 * then adjusts those lines by model. Any shortfall of bytes throws ESrrError through Need.
 */
#include "records/journal/SrrFile.h"

#include "model/files/ModelTypes.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"

#include "platform/CodePage.h"

#include <QDate>
#include <QFile>

#include <algorithm>

namespace {

constexpr int FiscalByteStringId = 1971; // "Chybný byte pro fikální/nefiskální verzi (%s)"
constexpr int TruncatedStringId = 1977;  // the file ends where data is missing (offset)
constexpr int WeekdaysStringId = 1978;   // Sunday to Saturday, separated by "|"

// Head offsets; all lie at or after SerialOffset, where descrambling starts, while key bytes 2 to
// 5 and the model byte 7 are read as stored.
constexpr std::size_t SerialOffset = 8;
constexpr std::size_t CreatedOffset = 16;
constexpr std::size_t FiscalOffset = 23;
constexpr std::size_t CountOffset = 30;
constexpr std::size_t FirstOffset = 32;
constexpr std::size_t LastOffset = 38;

std::string WithText(int id, const std::string &text)
{
    std::string message = LoadLangString(id);
    if (const std::size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, text);
    return message;
}

// Throws when bytes is shorter than end; the message carries bytes.size().
void Need(const std::string &bytes, std::size_t end)
{
    if (bytes.size() < end)
        throw ESrrError(WithText(TruncatedStringId, std::to_string(bytes.size())));
}

std::uint8_t At(const std::string &bytes, std::size_t offset)
{
    return static_cast<std::uint8_t>(bytes[offset]);
}

// Two BCD digits as a number; -1 when a nibble is no digit.
int Bcd(std::uint8_t b)
{
    // e.g. 0x59 gives 59, while 0x5A gives -1.
    if ((b >> 4) > 9 || (b & 0x0F) > 9)
        return -1;
    return (b >> 4) * 10 + (b & 0x0F);
}

// Sunday = 0 ... Saturday = 6; empty when out of range.
std::string WeekdayName(int sundayBased)
{
    // Skips sundayBased separators: 2 skips two '|' and takes the text up to the third. A list
    // with too few names gives an empty string, and a found name gets a trailing blank to sit
    // before the date.
    if (sundayBased < 0 || sundayBased > 6)
        return {};
    const std::string names = LoadLangString(WeekdaysStringId);
    std::size_t start = 0;
    for (int i = 0; i < sundayBased; ++i) {
        start = names.find('|', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const std::size_t end = names.find('|', start);
    return names.substr(start, end == std::string::npos ? std::string::npos : end - start) + " ";
}

std::string ModelLabel(int code, bool fiscal)
{
    std::string label = "ECR " + ModelNameByType(code);
    if (fiscal)
        label += " FISK\xC1L";
    return label;
}

bool IsOneOf(const std::string &type, std::initializer_list<const char *> types)
{
    return std::any_of(types.begin(), types.end(), [&type](const char *t) { return type == t; });
}

// Pascal-style string edits: positions from 1, clamped to the string.
void DeleteAt(std::string &s, std::size_t position, std::size_t count)
{
    // Position 1 is the first character; a start past the end does nothing, and erase clamps the
    // count, so DeleteAt(s, 25, 5) on a 27-character string removes its last three.
    if (position < 1 || position > s.size())
        return;
    s.erase(position - 1, count);
}

} // namespace

SrrFile::Key SrrFile::KeyOf(const std::string &plainHead)
{
    Key key;
    // e.g. bytes 2 to 5 of 1, 2, 3, 5 sum to 11, so the start is byte 2 + 11 % 4 = byte 5 (value
    // 5) and the step is byte 2 + (11 / 4) % 4 = byte 4 (value 3).
    const unsigned sum = (At(plainHead, 2) + At(plainHead, 3) + At(plainHead, 4) + At(plainHead, 5)) % 256;
    const std::uint8_t start = At(plainHead, 2 + sum % 4);
    const std::uint8_t step = At(plainHead, 2 + (sum / 4) % 4);
    // A chosen byte of zero falls back to the class's fixed start or step.
    key.Start = start != 0 ? start : FallbackKey;
    key.Step = step != 0 ? step : FallbackStep;
    return key;
}

void SrrFile::Descramble(std::string &bytes, std::size_t from, std::size_t count, Key key)
{
    std::uint8_t current = key.Start;
    const std::size_t end = std::min(bytes.size(), from + count);
    for (std::size_t i = from; i < end; ++i) {
        // Subtracts modulo 256 with a running key: start 5 and step 3 take 5, 8, 11, ... from
        // successive bytes; the range is clamped to the string's end.
        bytes[i] = static_cast<char>(static_cast<std::uint8_t>(bytes[i]) - current);
        current = static_cast<std::uint8_t>(current + key.Step);
    }
}

std::string SrrFile::TimeText(const std::string &field, bool withSeconds, int modelCode)
{
    auto pair = [&field](std::size_t i) { return ByteToHexPair(At(field, i)); };
    std::string weekday;
    // Model 9 keeps the weekday in byte 3, with 1 standing for Sunday; other models derive it from
    // the BCD date.
    if (modelCode == 9) {
        weekday = WeekdayName(At(field, 3) - 1);
    } else {
        const QDate date(2000 + Bcd(At(field, 0)), Bcd(At(field, 1)), Bcd(At(field, 2)));
        // A bad year nibble would give year 1999, a real date, so the year is checked apart; QDate
        // numbers Sunday 7, and % 7 turns it into 0.
        if (Bcd(At(field, 0)) >= 0 && date.isValid())
            weekday = WeekdayName(date.dayOfWeek() % 7);
    }
    // The digits come from the raw bytes, not from the parsed date, so an invalid date still
    // prints; byte 3 never prints.
    std::string text = weekday + pair(2) + "." + pair(1) + ".20" + pair(0) + " " + pair(4) + ":" + pair(5);
    if (withSeconds)
        text += ":" + pair(6);
    return text;
}

SrrFile::Head SrrFile::ReadHead(const std::string &fileBytes)
{
    // Only the copied head is descrambled; the file bytes stay as read.
    Need(fileBytes, HeadSize);
    std::string bytes = fileBytes.substr(0, HeadSize);
    Head head;
    head.Scramble = KeyOf(bytes);
    Descramble(bytes, SerialOffset, HeadSize - SerialOffset, head.Scramble);
    const std::uint8_t fiscal = At(bytes, FiscalOffset);
    // Any byte but 'N' or 'F' throws, and the message shows the byte in hex.
    if (fiscal != 'N' && fiscal != 'F')
        throw ESrrError(WithText(FiscalByteStringId, ByteToHexPair(fiscal)));
    head.Fiscal = fiscal == 'F';
    head.ModelCode = At(bytes, 7);
    // Little-endian: bytes 34h and 12h at offsets 30 and 31 give 1234h, 4660 lines.
    head.LineCount = At(bytes, CountOffset) | (At(bytes, CountOffset + 1) << 8);
    head.Model = ModelLabel(head.ModelCode, head.Fiscal);
    head.Serial = bytes.substr(SerialOffset, 8);
    // The created time has seconds and takes 7 bytes; the first and last times take 6.
    head.Created = TimeText(bytes.substr(CreatedOffset, 7), true, head.ModelCode);
    head.First = TimeText(bytes.substr(FirstOffset, 6), false, head.ModelCode);
    head.Last = TimeText(bytes.substr(LastOffset, 6), false, head.ModelCode);
    return head;
}

std::string SrrFile::ExpandBlanks(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // FFh followed by n stands for n blanks: "A", FFh, 03h, "B" becomes "A   B", and a count
        // of zero adds nothing.
        if (At(text, i) != 0xFF) {
            out += text[i];
            continue;
        }
        // The count byte follows; an FFh at the very end has none and stands for nothing.
        if (i + 1 < text.size())
            out.append(At(text, i + 1), ' ');
        ++i;
    }
    return out;
}

SrrFile::Contents SrrFile::Read(const std::string &fileBytes, const std::function<void()> &lineDone)
{
    Contents contents;
    contents.Info = ReadHead(fileBytes);
    // The header block is descrambled on its own, restarting the same key at SerialOffset, so its
    // head part matches ReadHead's.
    Need(fileBytes, HeaderSize);
    std::string header = fileBytes.substr(0, HeaderSize);
    Descramble(header, SerialOffset, HeaderSize - SerialOffset, contents.Info.Scramble);

    const int code = contents.Info.ModelCode;
    const int width = HeaderWidthByType(code);
    const int lines = HeaderLinesByType(code, contents.Info.Fiscal);
    contents.HeaderWidth = width;
    for (int i = 0; i < lines; ++i) {
        const std::size_t at = HeaderTextOffset + static_cast<std::size_t>(i * width);
        // A zero width, a line reaching past the header block or a first byte of zero gives an
        // empty line, so HeaderLines gets exactly the model's line count.
        if (width == 0 || at + static_cast<std::size_t>(width) > HeaderSize || header[at] == '\0')
            contents.HeaderLines.emplace_back();
        else {
            // A line shorter than the width ends at its first zero byte.
            std::string line = header.substr(at, static_cast<std::size_t>(width));
            // When find returns npos, min keeps the full width.
            line.resize(std::min(line.size(), line.find('\0')));
            contents.HeaderLines.push_back(RegisterToWinStr(line));
        }
    }

    // Records follow the header block: a type byte, a length byte, then that many scrambled text
    // bytes.
    std::size_t at = HeaderSize;
    contents.Lines.reserve(static_cast<std::size_t>(contents.Info.LineCount));
    for (int i = 0; i < contents.Info.LineCount; ++i) {
        Need(fileBytes, at + 2);
        const std::uint8_t type = At(fileBytes, at);
        const std::size_t length = At(fileBytes, at + 1);
        at += 2;
        Need(fileBytes, at + length);
        std::string text = fileBytes.substr(at, length);
        at += length;
        // Each record restarts the key at Start, so records descramble independently of each
        // other.
        Descramble(text, 0, text.size(), contents.Info.Scramble);
        std::string line = ByteToHexPair(type);
        // Blank runs are expanded before conversion, so the count bytes never go through the
        // converter as text.
        line += RegisterToWinStr(text.find('\xFF') == std::string::npos ? text : ExpandBlanks(text));
        contents.Lines.push_back(std::move(line));
        // Called once for each record, after it is stored.
        if (lineDone)
            lineDone();
    }
    return contents;
}

std::string SrrFile::LoadBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ESrrError(platform::FromQ(file.errorString()));
    // Read straight into the string: no second copy of a large card file.
    std::string bytes(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)), '\0');
    // An empty file skips the read; a short read leaves the string cut to the bytes that arrived.
    const qint64 read = bytes.empty() ? 0 : file.read(bytes.data(), static_cast<qint64>(bytes.size()));
    if (read < 0 || file.error() != QFileDevice::NoError)
        throw ESrrError(platform::FromQ(file.errorString()));
    bytes.resize(static_cast<std::size_t>(read));
    return bytes;
}

void SrrFile::Reshape(std::vector<std::string> &lines, int modelCode)
{
    std::size_t count = 0;
    std::size_t position = 0;
    // Only these model codes are reshaped; any other leaves the lines as they are.
    switch (modelCode) {
    case 7:
    case 8:
    case 13:
        count = 20;
        position = 30;
        break;
    case 16:
    case 17:
        count = 32;
        position = 34;
        break;
    case 5:
    case 6:
    case 11:
    case 12:
    case 14:
        count = 24;
        position = 34;
        break;
    default:
        return;
    }
    for (std::string &line : lines) {
        const std::string type = line.substr(0, 2);
        // Two cuts: five characters at position 25, then count characters at position of the
        // already shortened line; for model 7 the second cut takes characters 30 to 49.
        if (IsOneOf(type, {"05", "06", "07", "08"})) {
            DeleteAt(line, 25, 5);
            DeleteAt(line, position, count);
        } else if (IsOneOf(type, {"45", "46", "01", "02", "03", "04", "09", "0A", "0B", "0C", "0D", "20", "21",
                                  "22", "23", "24", "25"})) {
            // Before the last 11 characters, never in front of the record type.
            const std::size_t before = line.size() > 11 ? line.size() - 11 : 0;
            // e.g. a 40-character line gets seven blanks at index 29, and a 10-character line gets
            // them at index 2, right after the type.
            line.insert(std::max<std::size_t>(before, 2), 7, ' ');
        }
    }
}
