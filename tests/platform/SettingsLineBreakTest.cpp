#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace platform;

namespace {

// Values that would end their line in a profile file and start a key or a section of their own.
const std::string kBrokenValues[] = {
    "first\r\nB=hidden", "first\n[Other]", "first\rB=x", "first\r\n", "\n", "a\r\n[Connection]\r\nB=9",
};

} // namespace

// A profile file has no way to keep a line break inside a value (the Windows functions write it
// as it is, and the keys after it then read as part of another key or section). Such a value is
// refused: nothing changes, and the later keys of the section read as before.
TEST(IniFile, AValueWithALineBreakIsRefusedAndHidesNothing)
{
    const std::string file = "[Connection]\r\nA=1\r\nB=2\r\nC=3\r\n\r\n[Money]\r\nD=4\r\n";
    for (const std::string &value : kBrokenValues) {
        SCOPED_TRACE(testing::PrintToString(value));
        for (const char *key : {"A", "New"}) {
            IniFile ini(file);
            ini.WriteString("Connection", key, value);
            EXPECT_EQ(ini.Bytes(), file);
            EXPECT_EQ(ini.ReadString("Connection", "B"), "2");
            EXPECT_EQ(ini.ReadString("Connection", "C"), "3");
            EXPECT_EQ(ini.ReadString("Money", "D"), "4");
            EXPECT_FALSE(ini.SectionExists("Other"));
        }
        // Neither may a section or key name break its line.
        IniFile names(file);
        names.WriteString("Connection", "K" + value, "1");
        names.WriteString("S" + value, "K", "1");
        EXPECT_EQ(names.Bytes(), file);
    }

    const std::string path = testing_env::ProgramDir() + "linebreak.ini";
    std::remove(path.c_str());
    testing_env::WriteFile(path, file);
    std::string error;
    EXPECT_FALSE(IniFile::WriteKey(path, "Connection", "A", "x\r\nB=0", &error));
    EXPECT_NE(error.find("line break"), std::string::npos) << error;
    EXPECT_NE(error.find("linebreak.ini"), std::string::npos) << error;
    EXPECT_EQ(testing_env::ReadFile(path), file);
    // A value on one line still goes in.
    ASSERT_TRUE(IniFile::WriteKey(path, "Connection", "A", "x", &error)) << error;
    IniFile reread;
    ASSERT_TRUE(reread.Load(path, &error)) << error;
    EXPECT_EQ(reread.ReadString("Connection", "A"), "x");
    EXPECT_EQ(reread.ReadString("Connection", "B"), "2");
}

// The registry stand-in keeps such a value whole, and the values around it.
TEST(Registry, AValueWithALineBreakReadsBackWhole)
{
    Registry reg("Ver2");
    reg.WriteString("LineBreakBefore", "before");
    for (const std::string &value : kBrokenValues) {
        SCOPED_TRACE(testing::PrintToString(value));
        reg.WriteString("LineBreak", value);
        reg.WriteString("LineBreakAfter", "after");
        Registry again("Ver2");
        EXPECT_EQ(again.ReadString("LineBreak"), value);
        EXPECT_EQ(again.ReadString("LineBreakBefore"), "before");
        EXPECT_EQ(again.ReadString("LineBreakAfter"), "after");
        EXPECT_FALSE(again.ValueExists("B"));
    }
}
