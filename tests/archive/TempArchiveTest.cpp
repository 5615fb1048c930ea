#include "ArcTestUtil.h"

#include "archive/TTempFileStream.h"
#include "archive/TTempMemStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace archive;
using arctest::TempFolder;

namespace {

const std::string OldArchive = "PK\x05\x06 the old archive, which must survive";

void WriteNew(TStream32 &s, std::size_t n = 300000)
{
    const std::string data = arctest::RandomBytes(n, 11);
    s.WriteBuffer(data.data(), static_cast<std::int32_t>(data.size()));
}

bool Writable(const std::string &dir)
{
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
}

} // namespace

TEST(TempArchive, CommitReplacesTheArchiveOnTheSameAndOnAnotherFileSystem)
{
    TempFolder target;
    std::vector<std::string> tempDirs = {target.Path()};
    if (Writable("/dev/shm"))
        tempDirs.push_back("/dev/shm/"); // another file system: copied, not renamed
    for (const std::string &tempDir : tempDirs) {
        SCOPED_TRACE(tempDir);
        const std::string archive = target / "backup.zip";
        testing_env::WriteFile(archive, OldArchive);
        int progress = 0;
        std::string tempName;
        {
            TTempFileStream temp(tempDir, archive);
            ASSERT_GE(temp.Handle(), 0);
            tempName = temp.TempFileName();
            EXPECT_EQ(std::filesystem::path(tempName).filename().string().substr(0, 8), "vitm~arc");
            if (tempDir == target.Path()) {
                EXPECT_EQ(arctest::CountArcTemps(tempDir), 1);
            }
            WriteNew(temp);
            temp.OnTmpFileProgress = [&](std::int64_t, std::int64_t) { ++progress; };
            EXPECT_EQ(temp.Commit(), 0);
        }
        EXPECT_EQ(testing_env::ReadFile(archive), arctest::RandomBytes(300000, 11));
        EXPECT_FALSE(std::filesystem::exists(tempName));
        EXPECT_EQ(arctest::CountArcTemps(target.Path()), 0);
        if (tempDir != target.Path()) {
            EXPECT_GT(progress, 0) << "copied with progress";
        }
    }
}

TEST(TempArchive, OldArchiveStaysWhenNotCommittedOrWhenTheCommitFails)
{
    TempFolder dir;
    const std::string archive = dir / "backup.zip";
    struct Case {
        const char *name;
        std::string tempDir;
        std::function<void(TTempFileStream &)> arrange;
        int error; // 0 = never committed
    };
    std::vector<Case> cases = {
        {"destroyed without commit", dir.Path(), [](TTempFileStream &) {}, 0},
        {"move cancelled", dir.Path(),
         [](TTempFileStream &t) { t.OnTmpFileMoveBegin = [](const std::string &, const std::string &, bool &c) { c = true; }; },
         25443},
    };
    if (Writable("/dev/shm")) {
        cases.push_back({"copy cancelled half-way", "/dev/shm/", [](TTempFileStream &t) {
                             static bool cancel;
                             cancel = false;
                             t.Cancel = &cancel;
                             int n = 0;
                             t.Pump = [n]() mutable {
                                 if (++n == 2)
                                     cancel = true;
                             };
                         },
                         25443});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing_env::WriteFile(archive, OldArchive);
        std::string tempName;
        {
            TTempFileStream temp(c.tempDir, archive);
            ASSERT_GE(temp.Handle(), 0);
            tempName = temp.TempFileName();
            WriteNew(temp);
            c.arrange(temp);
            if (c.error != 0) {
                EXPECT_EQ(temp.Commit(), c.error);
            }
        }
        EXPECT_EQ(testing_env::ReadFile(archive), OldArchive);
        EXPECT_FALSE(std::filesystem::exists(tempName));
        EXPECT_EQ(arctest::CountArcTemps(dir.Path()), 0);
    }

    // The archive's name is taken by a folder: the rename fails, nothing is lost.
    const std::string blocked = dir / "blocked.zip";
    std::filesystem::create_directories(blocked + "/inside");
    {
        TTempFileStream temp(dir.Path(), blocked);
        WriteNew(temp, 1000);
        EXPECT_EQ(temp.Commit(), 25136);
    }
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    EXPECT_EQ(arctest::CountArcTemps(dir.Path()), 0);
}

TEST(TempArchive, MemoryArchiveIsWrittenWholeOnCommitOnly)
{
    TempFolder dir;
    const std::string archive = dir / "mem.zip";
    testing_env::WriteFile(archive, OldArchive);
    {
        TTempMemStream mem(archive);
        WriteNew(mem);
    }
    EXPECT_EQ(testing_env::ReadFile(archive), OldArchive) << "destroyed without commit";
    {
        TTempMemStream mem(archive);
        WriteNew(mem);
        EXPECT_EQ(mem.Commit(), 0);
    }
    EXPECT_EQ(testing_env::ReadFile(archive), arctest::RandomBytes(300000, 11));
    {
        TTempMemStream mem(dir / "no/such/folder/mem.zip");
        WriteNew(mem, 10);
        EXPECT_EQ(mem.Commit(), 25235);
    }
    EXPECT_EQ(arctest::CountArcTemps(dir.Path()), 0);
}
