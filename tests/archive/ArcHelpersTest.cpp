#include "ArcTestUtil.h"

#include "archive/ArcDosTime.h"
#include "archive/ArcHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace archive;
using arctest::TempFolder;

TEST(ArcHelpers, PathAndNameOperations)
{
    struct Join {
        const char *dir, *name, *result;
    } joins[] = {{"/", "a.txt", "/a.txt"}, {"/dir", "a.txt", "/dir/a.txt"}, {"/dir/", "a.txt", "/dir/a.txt"}, {"", "a.txt", ""}};
    for (const Join &j : joins)
        EXPECT_EQ(AppendDirName(j.dir, j.name), j.result) << j.dir;

    EXPECT_EQ(IncludeTrailingBackslash("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingBackslash("/a/"), "/a/");
    EXPECT_EQ(IncludeTrailingBackslash(""), "");
    EXPECT_EQ(ExcludeTrailingBackslash("/a/"), "/a");
    EXPECT_EQ(ExcludeTrailingBackslash("a\\"), "a");
    EXPECT_TRUE(IsUNCPath("\\\\server\\share"));
    EXPECT_FALSE(IsUNCPath("\\\\"));
    EXPECT_FALSE(IsUNCPath("C:\\x"));
    EXPECT_EQ(SlashToBackslash("a/b/c"), "a\\b\\c");
    EXPECT_EQ(BackslashToSlash("a\\b\\c"), "a/b/c");
    EXPECT_EQ(ReplaceExt("backup.old.zip", ".z01"), "backup.old.z01");
    EXPECT_EQ(ReplaceExt("backup", ".zip"), "backup.zip");

    struct Split {
        const char *source, *token, *rest;
    } splits[] = {{"a,b,c", "a", "b,c"}, {"abc", "abc", ""}, {",x", "", "x"}, {"", "", ""}};
    for (const Split &s : splits) {
        std::string source = s.source;
        EXPECT_EQ(SplitToken(source, ","), s.token) << s.source;
        EXPECT_EQ(source, s.rest) << s.source;
    }

    // Stored names: OEM (code page 852) to the program's text (1250) and back, "\" to "/".
    EXPECT_EQ(OemToAnsiName("dir\\sub\\a.txt", false), "dir/sub/a.txt");
    EXPECT_EQ(OemToAnsiName("\xAC\xA0", true), "\xC8\xE1") << "\"Čá\" 852 -> 1250";
    EXPECT_EQ(AnsiToOemName("dir\\\xC8\xE1", true), "dir/\xAC\xA0");
    EXPECT_EQ(AnsiToOem("\x8A", true), "\xE6") << "\"Š\"";

    EXPECT_EQ(Win32ToFileAttr(0xFFFFFFFFu), 0x40BFu);
    const char a[] = "abcdef";
    EXPECT_TRUE(CompareBytes(a, "abcxyz", 3));
    EXPECT_FALSE(CompareBytes(a, "abcxyz", 4));
    char pattern[8] = "ab";
    ArcMoveBytes(pattern, pattern + 2, 5); // forward copy repeats the pattern
    EXPECT_STREQ(pattern, "abababa");

    EXPECT_EQ(DiskNumberFromLabel("PKBACK# 007"), 7);
    EXPECT_EQ(DiskNumberFromLabel("PKBACK# X1"), 0);
    EXPECT_EQ(DiskNumberFromLabel("BACKUP"), 0);
    EXPECT_EQ(DeflateMethodName(0), "DeflateN");
    EXPECT_EQ(DeflateMethodName(2), "DeflateX");
    EXPECT_EQ(DeflateMethodName(4), "DeflateF");
    EXPECT_EQ(DeflateMethodName(6 | 1), "DeflateS");
    EXPECT_EQ(Deflate64MethodName(2), "Def-64X");
    EXPECT_EQ(ArcTypeDisplayName(30), "ZIP       ");
    EXPECT_EQ(ArcTypeDisplayName(22), "MsGZ     \t");
    EXPECT_EQ(ArcTypeDisplayName(35), "");
}

TEST(ArcHelpers, Percentages)
{
    struct Case {
        std::int64_t a, total;
        int of, done;
    } cases[] = {{0, 0, 0, 0}, {50, 0, 0, 0}, {150, 100, 100, 0}, {1, 3, 33, 67}, {2, 3, 67, 33}, {0, 10, 0, 100}, {10, 10, 100, 0}, {-5, 10, 0, 100}};
    for (const Case &c : cases) {
        EXPECT_EQ(PercentOf(c.a, c.total), c.of) << c.a << "/" << c.total;
        EXPECT_EQ(PercentDone(c.a, c.total), c.done) << c.a << "/" << c.total;
    }
}

TEST(ArcHelpers, DosDateTimes)
{
    EXPECT_DOUBLE_EQ(EncodeArcDate(1980, 1, 1), 29221.0);
    EXPECT_DOUBLE_EQ(EncodeArcDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeArcDate(2000, 2, 29), 36585.0);
    EXPECT_DOUBLE_EQ(EncodeArcDate(1900, 2, 29), 29221.0 + 60.0 / 86400.0) << "1900 is no leap year";
    EXPECT_DOUBLE_EQ(EncodeArcDate(2023, 13, 1), 29221.0 + 60.0 / 86400.0);
    EXPECT_DOUBLE_EQ(DosTimeToDateTime(0), 29221.0 + 60.0 / 86400.0) << "0 reads as 1 January 1980 00:01";
    // 12 December 2026 21:45:58
    const std::uint32_t dos = (46u << 25) | (12u << 21) | (12u << 16) | (21u << 11) | (45u << 5) | 29u;
    EXPECT_DOUBLE_EQ(DosTimeToDateTime(dos), EncodeArcDate(2026, 12, 12) + (21 * 3600 + 45 * 60 + 58) / 86400.0);

    auto localTime = [](int y, int mo, int d, int h, int mi, int s) {
        struct tm t {};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        t.tm_isdst = -1;
        return mktime(&t);
    };
    struct Case {
        std::time_t t;
        std::uint32_t dos;
    } cases[] = {
        {localTime(2026, 12, 12, 21, 45, 59), dos},                       // odd seconds round down
        {localTime(1975, 6, 1, 0, 0, 0), 0x00210000u},                     // before 1980: clamped
        {localTime(2120, 1, 1, 0, 0, 0), 0xFF9FBF7Du},                     // after 2107: last second
        {localTime(2044, 1, 1, 0, 0, 0), (64u << 25) | (1u << 21) | (1u << 16)}, // bit 31 set
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FileTimeToDosTime(c.t), c.dos) << std::hex << c.dos;
    }
    EXPECT_EQ(DosTimeToUnixTime(dos), localTime(2026, 12, 12, 21, 45, 58));
}

TEST(ArcHelpers, FilesAndFolders)
{
    TempFolder dir;
    testing_env::WriteFile(dir / "plain.txt", "x");
    testing_env::WriteFile(dir / "ro.txt", "x");
    ::chmod((dir / "ro.txt").c_str(), 0444);
    testing_env::WriteFile(dir / ".hidden", "x");
    std::filesystem::create_directory(dir / "empty");

    EXPECT_TRUE(DirExists(dir / "empty"));
    EXPECT_FALSE(DirExists(dir / "plain.txt"));
    EXPECT_TRUE(FileExistsFF(dir / "plain.txt"));
    EXPECT_FALSE(FileExistsFF(dir / "none"));
    EXPECT_TRUE(IsDirEmpty(dir / "empty"));
    EXPECT_FALSE(IsDirEmpty(dir.Path()));
    EXPECT_TRUE(IsPlainFile(dir / "plain.txt"));
    EXPECT_FALSE(IsPlainFile(dir / "ro.txt"));
    EXPECT_FALSE(IsPlainFile(dir / ".hidden"));
    EXPECT_FALSE(IsPlainFile(dir / "empty"));
    EXPECT_EQ(FileAttributesOf(dir / "plain.txt"), 0x20u);
    EXPECT_EQ(FileAttributesOf(dir / "ro.txt"), 0x21u);
    EXPECT_EQ(FileAttributesOf(dir / ".hidden"), 0x22u);
    EXPECT_EQ(FileAttributesOf(dir / "empty/"), 0x10u);
    EXPECT_EQ(FileAttributesOf(dir / "none"), 0u);
    EXPECT_TRUE(ForceDirs(dir / "a/b/c"));
    EXPECT_TRUE(DirExists(dir / "a/b/c"));
    EXPECT_FALSE(ForceDirs(dir / "plain.txt/sub"));
    EXPECT_FALSE(GetTempDir().empty());
    EXPECT_EQ(GetTempDir().back(), '/');
}
