/*
 * Turns a firmware file into a FirmwareFile. Load reads it whole in binary, and Parse splits it
 * into lines, checks the 14-character header and its language code, and hands each S2 line to
 * S2FrameBytes. The first failure ends parsing and reports its 1-based line through damagedLine,
 * or 0 when the file cannot be opened.
 */
#include "link/FirmwareFile.h"

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// One row of the language table: the header's code and its display name.
struct FirmwareLanguage {
    const char *Code;
    const char *Name; // code page 1250
};

// Code, name; the country column of the register's table is not needed here.
const std::array<FirmwareLanguage, 15> kLanguages = {{
    {"1A", "\xC8"
           "esky"},
    {"2C", "Deutsch"},
    {"4F", "Slovensky"},
    {"5E", "Holland"},
    {"3B", "Swedish"},
    {"6D", "English"},
    {"7A", "Spain"},
    {"8B", "Italy"},
    {"9A", "France"},
    {"D1", "Norway"},
    {"A1", "Finland"},
    {"B1", "Denmark"},
    {"C1", "Belgium"},
    {"F1", "Portugal"},
    {"E1", "Island"},
}};

// Value of one hex digit in either case, or -1, which S2FrameBytes takes as damage.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Lines of the text without their line ends; a last line end opens no further line.
std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // Binary reading leaves a CR before each LF; removing one trailing CR makes CRLF files
        // split like LF files.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::string FirmwareFile::LanguageNameOf(const std::string &code)
{
    for (const FirmwareLanguage &language : kLanguages)
        if (code == language.Code)
            return language.Name;
    return {};
}

std::optional<std::string> FirmwareFile::S2FrameBytes(const std::string &line)
{
    if (line.size() < 2 || line.compare(0, 2, "S2") != 0)
        return std::nullopt;
    const std::string hex = line.substr(2);
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    // Count, three address bytes and the checksum at least; the count covers all after it.
    if (bytes.size() < 5 || static_cast<unsigned char>(bytes[0]) != bytes.size() - 1)
        return std::nullopt;
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    // The record checksum is the one's complement of the low byte of the sum of all bytes before
    // it. In the example the sum is 4 and ~4 gives FB, so the line passes and 04 00 00 00 is
    // returned.
    if (static_cast<unsigned char>(~sum & 0xFF) != static_cast<unsigned char>(bytes.back()))
        return std::nullopt;
    bytes.pop_back();
    return bytes;
}

std::optional<FirmwareFile> FirmwareFile::Parse(const std::string &text, int *damagedLine)
{
    const std::vector<std::string> lines = SplitLines(text);
    auto damaged = [&](int line) {
        if (damagedLine)
            *damagedLine = line;
        return std::nullopt;
    };
    // The header must be exactly 14 characters, so the substrings below never run past its end.
    if (lines.empty() || lines[0].size() != 14)
        return damaged(1);
    FirmwareFile file;
    file.Header = lines[0];
    file.LanguageName = LanguageNameOf(file.Header.substr(3, 2));
    if (file.LanguageName.empty())
        return damaged(1);
    file.Version = file.Header.substr(10, 1) + "." + file.Header.substr(11, 3);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        // Non-S2 lines keep an empty entry, so LineCount counts every line after the header for
        // the progress.
        if (line.compare(0, 2, "S2") != 0) {
            file.Frames.emplace_back();
            continue;
        }
        std::optional<std::string> frame = S2FrameBytes(line);
        if (!frame)
            return damaged(static_cast<int>(i) + 1);
        file.Frames.push_back(std::move(*frame));
    }
    return file;
}

std::optional<FirmwareFile> FirmwareFile::Load(const std::string &path, int *damagedLine)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (damagedLine)
            *damagedLine = 0;
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text, damagedLine);
}
