#include "platform/CodePage.h"
#include "support/PythonOracle.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

using platform::CodePage;

namespace {

// Code point of every byte 0..255 in the given Python codec; undefined bytes keep their
// value, as Windows maps them.
std::vector<int> PythonTable(const char *codec)
{
    const QString code = QStringLiteral(
        "import sys\n"
        "for b in range(256):\n"
        "    try: print(ord(bytes([b]).decode('%1')))\n"
        "    except UnicodeDecodeError: print(b)\n").arg(QLatin1String(codec));
    std::istringstream in(testing_env::RunPython(code));
    std::vector<int> table;
    int v;
    while (in >> v)
        table.push_back(v);
    return table;
}

std::string AllBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b)
        s.push_back(static_cast<char>(b));
    return s;
}

} // namespace

TEST(CodePage, TablesMatchPythonCodecsAndRoundTrip)
{
    struct Case {
        const char *codec;
        QString (*decode)(const std::string &);
        std::string (*encode)(const QString &);
    } cases[] = {{"cp1250", CodePage::Cp1250ToUnicode, CodePage::UnicodeToCp1250},
                 {"cp852", CodePage::Cp852ToUnicode, CodePage::UnicodeToCp852}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codec);
        const std::vector<int> oracle = PythonTable(c.codec);
        ASSERT_EQ(oracle.size(), 256u) << "python3 did not run";
        const QString decoded = c.decode(AllBytes());
        ASSERT_EQ(decoded.size(), 256);
        for (int b = 0; b < 256; ++b)
            EXPECT_EQ(decoded.at(b).unicode(), oracle[b]) << "byte " << b;
        EXPECT_EQ(c.encode(decoded), AllBytes());
    }
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(CodePage::UnicodeToCp1250(QString::fromUtf8("Žluťoučký kůň €")),
              std::string("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x80"));
    EXPECT_EQ(CodePage::UnicodeToCp1250(QString::fromUtf8("日本")), "??");
    EXPECT_EQ(CodePage::Cp1250ToCp852("\x8A\xE8"), "\xE6\x9F");
}

// The direct reading of UTF-8 gives what the way through a Unicode string gives, for every
// character of the code page and for what Qt reads in its own way (broken and overlong
// sequences, surrogates, characters beyond 16 bits).
TEST(CodePage, Utf8ReadDirectlyEqualsTheWayThroughUnicode)
{
    const QByteArray everyCharacter = CodePage::Cp1250ToUnicode(AllBytes()).toUtf8();
    const std::string cases[] = {
        "",
        everyCharacter.toStdString(),
        "Žluťoučký kůň € „uvozovky“ – ˇ",
        "日本",
        "a\xF0\x9F\x98\x80" "b",    // beyond 16 bits
        "a\x80" "b",                // a lone continuation byte
        "a\xC5",                 // cut after the lead byte
        "a\xE2\x82",             // cut in a three-byte character
        "a\xC0\x80" "b",            // overlong two bytes
        "a\xE0\x80\x80" "b",        // overlong three bytes
        "a\xED\xA0\x80" "b",        // a surrogate
        "a\xFF" "b",
    };
    for (const std::string &utf8 : cases) {
        SCOPED_TRACE(testing::PrintToString(utf8));
        EXPECT_EQ(CodePage::Utf8ToCp1250(utf8), CodePage::UnicodeToCp1250(QString::fromUtf8(utf8)));
    }
}

TEST(CodePage, RegisterTableMapsTheLettersLikeCp852AndIsABijection)
{
    const std::string letters = "ŠŤŽšťžĽľŔÁÄĹČÉĚÍĎŇÓÔÖŘŮÚÜÝŕáäĺčéěíďňóôöřůúüý";
    const std::string oracle = testing_env::RunPython(QStringLiteral(
        "s='%1'\n"
        "print(' '.join('%02X:%02X' % (c.encode('cp1250')[0], c.encode('cp852')[0]) for c in s))")
                                                          .arg(QString::fromUtf8(letters)));
    ASSERT_FALSE(oracle.empty()) << "python3 did not run";
    std::istringstream in(oracle);
    std::string pair;
    int count = 0;
    std::set<int> letterBytes;
    while (in >> pair) {
        const int win = std::stoi(pair.substr(0, 2), nullptr, 16);
        const int reg = std::stoi(pair.substr(3, 2), nullptr, 16);
        EXPECT_EQ(CodePage::WinToRegister(win), reg) << pair;
        EXPECT_EQ(CodePage::RegisterToWin(reg), win) << pair;
        letterBytes.insert(win);
        ++count;
    }
    EXPECT_EQ(count, 44);

    std::set<int> images;
    for (int b = 0; b < 256; ++b) {
        const int r = CodePage::WinToRegister(static_cast<std::uint8_t>(b));
        images.insert(r);
        EXPECT_EQ(CodePage::RegisterToWin(static_cast<std::uint8_t>(r)), b) << "byte " << b;
        if (b < 128) {
            EXPECT_EQ(r, b);
        }
    }
    EXPECT_EQ(images.size(), 256u);

    // Windows bytes that would collide with a letter's register code move, in order, to
    // the register codes the letters left free; the rest stay where they are.
    const int colliding[] = {0x81, 0x82, 0x84, 0x85, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95,
                             0x96, 0x99, 0x9B, 0x9C, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3, 0xA6,
                             0xA7, 0xAC, 0xB5, 0xB7, 0xD5, 0xDE, 0xE2, 0xE6, 0xE7, 0xEA};
    const int freed[] = {0x8A, 0x8D, 0x9D, 0x9E, 0xBC, 0xBE, 0xC0, 0xC1, 0xC4, 0xC5,
                         0xC8, 0xC9, 0xCC, 0xCD, 0xCF, 0xD3, 0xD9, 0xDA, 0xDC, 0xDD,
                         0xE1, 0xE4, 0xEF, 0xF2, 0xF3, 0xF4, 0xF6, 0xF8, 0xF9, 0xFA};
    std::set<int> moved(std::begin(colliding), std::end(colliding));
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(CodePage::WinToRegister(colliding[i]), freed[i]);
    for (int b = 128; b < 256; ++b)
        if (!letterBytes.count(b) && !moved.count(b)) {
            EXPECT_EQ(CodePage::WinToRegister(b), b) << "byte " << b;
        }
    EXPECT_EQ(CodePage::WinToRegister(0x80), 0x80); // the euro sign stays
}
