#include "ArcTestUtil.h"

#include "archive/TArcFileScan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <utime.h>

using namespace archive;
using arctest::TempFolder;

namespace {

void Make(const std::string &path, std::size_t size = 1)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testing_env::WriteFile(path, std::string(size, 'x'));
}

std::set<std::string> Found(TArcFileScan &scan, const std::string &root)
{
    std::set<std::string> found;
    for (int i = 0; i < scan.List().Count(); ++i) {
        std::string p = scan.List()[i].Path();
        found.insert(p.substr(root.size()));
    }
    return found;
}

} // namespace

TEST(ArcFileScan, MasksMatchWithoutCaseAndWithTheirOddRules)
{
    struct Case {
        const char *mask, *name;
        bool match;
    } cases[] = {
        {"*", "anything.txt", true},       {"*.txt", "A.TXT", true},         {"*.txt", "a.txt.bak", false},
        {"*.", "README", true},            {"*.", "readme.txt", false},      {"a?c", "abc", true},
        {"a?c", "ac", false},              {"*?", "x", true},                {"*?", "", true},
        {"Uctenky_*.bin", "uctenky_12.BIN", true}, {"Uctenky_*.bin", "uctenky.bin", false},
        {"[ab].txt", "[ab].txt", true},    {"[ab].txt", "a.txt", false},     {"*a*b", "xxaxxbxb", true},
        {"*a*b", "xxaxxbxc", false},       {"a**b", "ab", true},             {"*.*", "noext", false},
        {"P\xC5\x99\xC3\xAD*", "p\xC5\x98\xC3\x8Dliš", true}, // "Ří" against "řÍ"
        {"", "", true},                    {"", "a", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TInternalMask(c.mask).Matches(c.name), c.match) << c.mask << " ~ " << c.name;

    // Thirty stars fit the matcher's retry points; a thirty-first makes the mask fail.
    std::string name(40, 'a'), thirty, thirtyOne;
    for (int i = 0; i < 30; ++i)
        thirty += "*a";
    thirtyOne = thirty + "*a";
    EXPECT_TRUE(TInternalMask(thirty).Matches(name));
    EXPECT_FALSE(TInternalMask(thirtyOne).Matches(name));
}

TEST(ArcFileScan, FileSpecLinesOfOneFolderShareOnePass)
{
    TempFolder dir;
    Make(dir / "A/one.txt");
    Make(dir / "A/two.doc");
    Make(dir / "A/three.xls");
    Make(dir / "B/four.txt");
    Make(dir / "a/five.txt"); // another folder on Linux: names have case
    TArcFileScan scan;
    int passes = 0;
    scan.OnRootDirChange = [&](const std::string &) { ++passes; };
    scan.SetFileSpec({dir / "A/*.txt", "  ", dir / "A/*.doc", dir / "A/o*.txt"});
    scan.RecurseDirs = false;
    scan.BuildMasks();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(Found(scan, dir.Path()), (std::set<std::string>{"A/one.txt", "A/two.doc"}));
    EXPECT_TRUE(scan.FileSpec().empty()) << "the scan consumes FileSpec";

    scan.SetFileSpec({dir / "A/*.txt", dir / "a/*.txt", "four.txt"});
    scan.SetRootDir(dir / "B");
    passes = 0;
    scan.BuildMasks();
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(Found(scan, dir.Path()), (std::set<std::string>{"A/one.txt", "a/five.txt", "B/four.txt"}));
    EXPECT_EQ(scan.FilesCount(), 3);
    EXPECT_EQ(scan.FilesSize(), 3);
}

TEST(ArcFileScan, AttributesHiddenFoldersRecursionAndLinks)
{
    TempFolder dir;
    Make(dir / "plain.txt", 10);
    Make(dir / "ro.txt", 20);
    ::chmod((dir / "ro.txt").c_str(), 0444);
    Make(dir / ".dot.txt", 30);
    Make(dir / "sub/deep.txt", 40);
    Make(dir / ".hidden/secret.txt", 50);
    std::filesystem::create_directory_symlink(dir.Path(), dir / "sub/loop");
    std::filesystem::create_symlink(dir / "plain.txt", dir / "sub/link.txt");

    struct Case {
        const char *name;
        TArcFileAttrs attrs, attrsEx;
        bool recurse, hiddenDirs;
        std::set<std::string> found;
    };
    const TArcFileAttrs def = TArcFileScan().Attributes;
    const std::vector<Case> cases = {
        {"defaults", def, 0, true, false, {"plain.txt", "ro.txt", ".dot.txt", "sub/deep.txt", "sub/link.txt"}},
        {"hidden folders", def, 0, true, true,
         {"plain.txt", "ro.txt", ".dot.txt", "sub/deep.txt", "sub/link.txt", ".hidden/secret.txt"}},
        {"fsHidden alone does not enter hidden folders", ArcAttr(fsHidden), 0, true, false, {".dot.txt", ".hidden/"}},
        {"read-only out", def, ArcAttr(fsReadOnly), true, false, {"plain.txt", ".dot.txt", "sub/deep.txt", "sub/link.txt"}},
        {"read-only only", ArcAttr(fsReadOnly), 0, true, false, {"ro.txt"}},
        {"hidden out", def, ArcAttr(fsHidden), true, false, {"plain.txt", "ro.txt", "sub/deep.txt", "sub/link.txt"}},
        {"no recursion", def, 0, false, false, {"plain.txt", "ro.txt", ".dot.txt"}},
        {"folders listed", ArcAttr(fsDirectory), 0, true, true, {"sub/", ".hidden/"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TArcFileScan scan;
        scan.SetRootDir(dir.Path());
        scan.Attributes = c.attrs;
        scan.AttributesEx = c.attrsEx;
        scan.RecurseDirs = c.recurse;
        scan.IncludeHiddenDirs = c.hiddenDirs;
        scan.BuildMasks();
        EXPECT_EQ(Found(scan, dir.Path()), c.found);
    }
    TArcFileScan scan;
    scan.SetRootDir(dir.Path());
    scan.SetMask("ro.txt");
    scan.BuildMasks();
    ASSERT_EQ(scan.List().Count(), 1);
    EXPECT_EQ(scan.List()[0].Attributes, 0x21u);
    EXPECT_EQ(scan.List()[0].SizeLow, 20u);

    TArcFileScan missing;
    missing.SetRootDir(dir / "nowhere");
    int finished = 0;
    missing.OnFinished = [&](int n, std::int64_t) { finished += 1 + n; };
    missing.BuildMasks();
    EXPECT_EQ(finished, 1) << "a missing root gives an empty scan, no error";
}

TEST(ArcFileScan, SortsBySizeAndTimeUnsignedAndCancelsAtTheThirdFile)
{
    TempFolder dir;
    Make(dir / "b.zz", 300);
    Make(dir / "a.yy", 100);
    Make(dir / "c.xx", 200);
    Make(dir / "d.ww", 50);
    // Times across the sign bit of a DOS date-time (years 2044+ have bit 31 set).
    auto setTime = [&](const char *name, int year) {
        struct tm t {};
        t.tm_year = year - 1900;
        t.tm_mon = 5;
        t.tm_mday = 1;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        const time_t tt = mktime(&t);
        struct utimbuf ub {tt, tt};
        ::utime((dir / name).c_str(), &ub);
    };
    setTime("b.zz", 2050);
    setTime("a.yy", 2000);
    setTime("c.xx", 2030);
    setTime("d.ww", 1990);
    struct Case {
        TArcSortOptions sort;
        std::vector<std::string> order;
    } cases[] = {{soByName, {"a.yy", "b.zz", "c.xx", "d.ww"}},
                 {soByType, {"d.ww", "c.xx", "a.yy", "b.zz"}},
                 {soBySize, {"d.ww", "a.yy", "c.xx", "b.zz"}},
                 {soByTime, {"d.ww", "a.yy", "c.xx", "b.zz"}}};
    for (const Case &c : cases) {
        TArcFileScan scan;
        scan.SetRootDir(dir.Path());
        scan.SetSorted(c.sort);
        scan.BuildMasks();
        std::vector<std::string> order;
        for (int i = 0; i < scan.List().Count(); ++i)
            order.push_back(scan.List()[i].FileName);
        EXPECT_EQ(order, c.order) << c.sort;
    }

    // Sizes beyond 4 GiB: 4 GiB + 1 sorts after 2 bytes.
    TFilesList list;
    list.SetSortOption(soBySize);
    auto item = [](std::uint32_t low, std::uint32_t high, const char *name) {
        auto f = std::make_unique<TFileObject>();
        f->SizeLow = low;
        f->SizeHigh = high;
        f->FileName = name;
        return f;
    };
    list.Add(item(1, 1, "big"));
    list.Add(item(2, 0, "small"));
    list.Add(item(0x80000000u, 0, "two gig"));
    EXPECT_EQ(list[0].FileName, "small");
    EXPECT_EQ(list[1].FileName, "two gig");
    EXPECT_EQ(list[2].FileName, "big");
    int at = -1;
    EXPECT_TRUE(list.Find(TFileObject{"", "", 0x80000000u, 0, 0, 0}, at));
    EXPECT_EQ(at, 1);

    TArcFileScan scan;
    scan.SetRootDir(dir.Path());
    scan.OnScanFile = [&](const std::string &, int count, std::int64_t) {
        if (count == 3)
            scan.Cancel();
    };
    scan.BuildMasks();
    EXPECT_EQ(scan.List().Count(), 3);
    EXPECT_EQ(scan.FilesCount(), 3);
}
