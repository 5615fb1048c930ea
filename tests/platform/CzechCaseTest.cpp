#include "platform/CzechCase.h"
#include "support/PythonOracle.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

namespace {

// Python's str.upper() (bytes 0..255) and str.lower() (256..511) of every byte read as code
// page 1250; a byte keeps its value when the result is not one character of the code page.
const std::vector<int> &PythonCase()
{
    static const std::vector<int> table = [] {
        const QString code =
            QStringLiteral("for m in ('upper', 'lower'):\n"
                           "    for b in range(256):\n"
                           "        c = bytes([b]).decode('cp1250', errors='replace')\n"
                           "        r = getattr(c, m)()\n"
                           "        try:\n"
                           "            e = r.encode('cp1250')\n"
                           "            print(e[0] if len(e) == 1 and c != '\\ufffd' else b)\n"
                           "        except UnicodeEncodeError:\n"
                           "            print(b)\n");
        std::istringstream in(testing_env::RunPython(code));
        std::vector<int> values;
        int v;
        while (in >> v)
            values.push_back(v);
        return values;
    }();
    return table;
}

// Letters of the code page that are not Czech or Slovak and that the program's table leaves
// as they are: l stroke, a ogonek, s cedilla, z dot, t cedilla (small and capital).
const std::set<int> kSmallLeftAlone = {179, 185, 186, 191, 254};
const std::set<int> kCapitalsLeftAlone = {163, 165, 170, 175, 222};

} // namespace

TEST(CzechCase, UpperCaseOfEveryByteFollowsPythonForCzechAndSlovakLetters)
{
    const std::vector<int> &python = PythonCase();
    ASSERT_EQ(python.size(), 512u) << "Python did not run";
    for (int b = 0; b < 256; ++b) {
        const int expected = kSmallLeftAlone.count(b) ? b : python[static_cast<size_t>(b)];
        EXPECT_EQ(static_cast<unsigned char>(UpCaseCharCz(static_cast<char>(b))), expected) << "byte " << b;
    }
}

TEST(CzechCase, LowerCaseOfEveryByteFollowsPythonForCzechAndSlovakLetters)
{
    const std::vector<int> &python = PythonCase();
    ASSERT_EQ(python.size(), 512u) << "Python did not run";
    for (int b = 0; b < 256; ++b) {
        const int expected = kCapitalsLeftAlone.count(b) ? b : python[static_cast<size_t>(256 + b)];
        EXPECT_EQ(static_cast<unsigned char>(LowCaseCharCz(static_cast<char>(b))), expected) << "byte " << b;
    }
}

TEST(CzechCase, StringsMapEveryByte)
{
    // "Čaj ŽLUŤOUČKÝ kůň 5%" in code page 1250, with a zero byte inside.
    const std::string mixed("\xC8"
                            "aj \x8ELU\x8DOU\xC8K\xDD k\xF9\xF2 5%\0x",
                            22);
    EXPECT_EQ(UpperCaseCz(mixed), std::string("\xC8"
                                              "AJ \x8ELU\x8DOU\xC8K\xDD K\xD9\xD2 5%\0X",
                                              22));
    EXPECT_EQ(LowerCaseCz(mixed), std::string("\xE8"
                                              "aj \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 5%\0x",
                                              22));
    EXPECT_EQ(UpperCaseCz(""), "");
}
