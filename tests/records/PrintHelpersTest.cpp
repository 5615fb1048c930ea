/*
 * Checks three print helpers: zero-padded numbers, size codes chosen by level and item, and
 * CanCreateFile, which reports whether a file could be made at a path without harming what is
 * already there. The first two are table-driven. The last works in a temporary folder and compares
 * bytes, size and modification time before and after the call.
 */
#include "records/print/PrintHelpers.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read in binary so CR LF pairs come back unchanged.
std::string ReadWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST(PrintHelpers, IntToStrZero)
{
    // The value is taken modulo 65536, then zero-padded to the width without cutting longer
    // numbers. So 70000−65536 = 4464 gives "04464" at width 5, and −1 gives 65535. A width of 0 or
    // less adds no zeros.
    struct Case {
        long long value;
        int width;
        const char *text;
    } const cases[] = {
        {7, 2, "07"},      {123, 2, "123"}, {65536, 2, "00"}, {65535, 0, "65535"},
        {65537, 3, "001"}, {0, 0, "0"},     {0, 3, "000"},    {42, 6, "000042"},
        {-1, 2, "65535"},  {5, -1, "5"},    {100, 3, "100"},  {70000, 5, "04464"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IntToStrZero(c.value, c.width), c.text) << c.value << " width " << c.width;
}

TEST(PrintHelpers, PrintSizeCodeByLevelAndItem)
{
    // Items: 2 large, 1 medium, anything else small.
    struct Case {
        // Levels −1 to 4 have codes; any other level gives empty strings for every item.
        int level;
        const char *large, *medium, *small;
    } const cases[] = {
        {-1, "-01", "+00", "+02"}, {0, "9", "7", "5"},       {1, "+01", "+02", "+04"},
        {2, "+02", "+03", "+05"},  {3, "+03", "+04", "+06"}, {4, "+04", "+06", "+08"},
        {5, "", "", ""},           {-2, "", "", ""},         {100, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(PrintSizeCode(c.level, 2), c.large);
        EXPECT_EQ(PrintSizeCode(c.level, 1), c.medium);
        EXPECT_EQ(PrintSizeCode(c.level, 0), c.small);
        // Items 3 and −1 must match item 0, so only items 2 and 1 pick a code of their own.
        EXPECT_EQ(PrintSizeCode(c.level, 3), c.small);
        EXPECT_EQ(PrintSizeCode(c.level, -1), c.small);
    }
}

TEST(PrintHelpers, CanCreateFileNeverDestroysWhatIsThere)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString() + "/";

    // Absent: created and removed again.
    EXPECT_TRUE(CanCreateFile(root + "new.tmp"));
    // The probe file is removed again, so an absent path stays absent.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(root + "new.tmp")));

    // Present: opened for writing, its bytes and time stamp as they were.
    const std::string existing = root + "tisk.tmp";
    {
        std::ofstream out(existing, std::ios::binary);
        out << "TSKS1\r\n[keep me]\r\n";
    }
    struct stat before {};
    ASSERT_EQ(stat(existing.c_str(), &before), 0);
    EXPECT_TRUE(CanCreateFile(existing));
    EXPECT_EQ(ReadWholeFile(existing), "TSKS1\r\n[keep me]\r\n");
    struct stat after {};
    ASSERT_EQ(stat(existing.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    // Equal size and equal nanosecond modification time show the existing file was neither
    // truncated nor written.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    // Not creatable: a folder, a pipe without reader (must not block), a missing folder, and a
    // place even root cannot write.
    EXPECT_FALSE(CanCreateFile(root));
    const std::string fifo = root + "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a reader would block a plain open for writing; the call must return false
    // instead of waiting.
    EXPECT_FALSE(CanCreateFile(fifo));
    EXPECT_FALSE(CanCreateFile(root + "missing/tisk.tmp"));
    EXPECT_FALSE(CanCreateFile("/proc/vitm-print.tmp"));
    EXPECT_FALSE(CanCreateFile(""));
}
