#include "platform/CodePage.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace platform {

namespace {

#include "platform/CodePageTables.inc"

// Unicode to a code page: a flat table for the first 0x180 code points (ASCII, Latin-1 and the
// Latin Extended-A letters of Czech and Slovak, nearly every character a text has), a hash for the
// few punctuation marks above them.
struct ReverseMap {
    static constexpr char16_t FlatSize = 0x180;
    std::array<std::int16_t, FlatSize> flat;
    std::unordered_map<char16_t, std::uint8_t> rest;

    int Find(char16_t unicode) const
    {
        if (unicode < FlatSize)
            return flat[unicode];
        auto it = rest.find(unicode);
        return it == rest.end() ? -1 : it->second;
    }
};

ReverseMap Reverse(const char16_t (&table)[256])
{
    ReverseMap map;
    map.flat.fill(-1);
    for (int b = 0; b < 256; ++b) {
        const char16_t unicode = table[b];
        if (unicode < ReverseMap::FlatSize) {
            if (map.flat[unicode] < 0)
                map.flat[unicode] = static_cast<std::int16_t>(b);
        } else {
            map.rest.emplace(unicode, static_cast<std::uint8_t>(b));
        }
    }
    return map;
}

const ReverseMap &UnicodeTo1250()
{
    static const ReverseMap map = Reverse(kCp1250ToUnicode);
    return map;
}

const ReverseMap &UnicodeTo852()
{
    static const ReverseMap map = Reverse(kCp852ToUnicode);
    return map;
}

QString Decode(const std::string &bytes, const char16_t (&table)[256])
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char c : bytes)
        out.append(QChar(table[c]));
    return out;
}

std::string Encode(const QString &text, const ReverseMap &map)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const int byte = map.Find(ch.unicode());
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

// The 44 letters as (code page 1250, code page 852) pairs.
constexpr std::uint8_t kLetterPairs[44][2] = {
    {0x8A, 0xE6}, {0x8D, 0x9B}, {0x8E, 0xA6}, {0x9A, 0xE7}, {0x9D, 0x9C}, {0x9E, 0xA7},
    {0xBC, 0x95}, {0xBE, 0x96}, {0xC0, 0xE8}, {0xC1, 0xB5}, {0xC4, 0x8E}, {0xC5, 0x91},
    {0xC8, 0xAC}, {0xC9, 0x90}, {0xCC, 0xB7}, {0xCD, 0xD6}, {0xCF, 0xD2}, {0xD2, 0xD5},
    {0xD3, 0xE0}, {0xD4, 0xE2}, {0xD6, 0x99}, {0xD8, 0xFC}, {0xD9, 0xDE}, {0xDA, 0xE9},
    {0xDC, 0x9A}, {0xDD, 0xED}, {0xE0, 0xEA}, {0xE1, 0xA0}, {0xE4, 0x84}, {0xE5, 0x92},
    {0xE8, 0x9F}, {0xE9, 0x82}, {0xEC, 0xD8}, {0xED, 0xA1}, {0xEF, 0xD4}, {0xF2, 0xE5},
    {0xF3, 0xA2}, {0xF4, 0x93}, {0xF6, 0x94}, {0xF8, 0xFD}, {0xF9, 0x85}, {0xFA, 0xA3},
    {0xFC, 0x81}, {0xFD, 0xEC},
};

struct RegisterTables {
    std::array<std::uint8_t, 256> winToReg{};
    std::array<std::uint8_t, 256> regToWin{};
};

const RegisterTables &Register()
{
    static const RegisterTables tables = [] {
        RegisterTables t;
        std::array<bool, 256> winIsLetter{}, regIsLetter{};
        for (int b = 0; b < 256; ++b)
            t.winToReg[b] = static_cast<std::uint8_t>(b);
        for (const auto &p : kLetterPairs) {
            t.winToReg[p[0]] = p[1];
            winIsLetter[p[0]] = true;
            regIsLetter[p[1]] = true;
        }
        // Windows bytes that are no letter but equal a letter's register code move, in
        // ascending order, onto the register codes that no letter uses any more.
        std::uint8_t freed = 0x80;
        for (int b = 0x80; b < 256; ++b) {
            if (winIsLetter[b] || !regIsLetter[b])
                continue;
            while (!(winIsLetter[freed] && !regIsLetter[freed]))
                ++freed;
            t.winToReg[b] = freed++;
        }
        for (int b = 0; b < 256; ++b)
            t.regToWin[t.winToReg[b]] = static_cast<std::uint8_t>(b);
        return t;
    }();
    return tables;
}

} // namespace

QString CodePage::Cp1250ToUnicode(const std::string &bytes) { return Decode(bytes, kCp1250ToUnicode); }
std::string CodePage::UnicodeToCp1250(const QString &text) { return Encode(text, UnicodeTo1250()); }
std::string CodePage::Utf8ToCp1250(std::string_view utf8)
{
    const ReverseMap &map = UnicodeTo1250();
    std::string out;
    out.reserve(utf8.size());
    const auto byteAt = [utf8](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const auto continuation = [&](size_t i) { return i < utf8.size() && (byteAt(i) & 0xC0) == 0x80; };
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = byteAt(i);
        char32_t unicode;
        if (lead < 0x80) {
            // A run of ASCII is the same in both; most of a text is.
            size_t end = i + 1;
            while (end < utf8.size() && byteAt(end) < 0x80)
                ++end;
            out.append(utf8.data() + i, end - i);
            i = end;
            continue;
        }
        if (lead >= 0xC2 && lead < 0xE0 && continuation(i + 1)) {
            unicode = (char32_t(lead & 0x1F) << 6) | (byteAt(i + 1) & 0x3F);
            i += 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && continuation(i + 1) && continuation(i + 2)) {
            unicode = (char32_t(lead & 0x0F) << 12) | (char32_t(byteAt(i + 1) & 0x3F) << 6) | (byteAt(i + 2) & 0x3F);
            i += 3;
            if (unicode < 0x800 || (unicode >= 0xD800 && unicode < 0xE000))
                return UnicodeToCp1250(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        } else {
            // Four-byte characters and broken sequences: Qt's reading decides what they become.
            return UnicodeToCp1250(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        }
        const int byte = map.Find(static_cast<char16_t>(unicode));
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

QString CodePage::Cp852ToUnicode(const std::string &bytes) { return Decode(bytes, kCp852ToUnicode); }
std::string CodePage::UnicodeToCp852(const QString &text) { return Encode(text, UnicodeTo852()); }

std::string CodePage::Cp1250ToCp852(const std::string &bytes) { return UnicodeToCp852(Cp1250ToUnicode(bytes)); }
std::string CodePage::Cp852ToCp1250(const std::string &bytes) { return UnicodeToCp1250(Cp852ToUnicode(bytes)); }

std::uint8_t CodePage::WinToRegister(std::uint8_t b) { return Register().winToReg[b]; }
std::uint8_t CodePage::RegisterToWin(std::uint8_t b) { return Register().regToWin[b]; }

} // namespace platform
