// AtomicFile's whole-or-nothing copy and the mode of the files AtomicFile puts in place.
#include "platform/AtomicFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using platform::AtomicFile;

namespace {

unsigned ModeOf(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
}

// Temporary files a copy to name left in dir.
int TempsOf(const std::string &dir, const std::string &name)
{
    int n = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        n += entry.path().filename().string().rfind("." + name + ".", 0) == 0;
    return n;
}

} // namespace

TEST(AtomicFile, CopyReplacesWholeOrNotAtAllAndNamesTheCause)
{
    const std::string dir = testing_env::ProgramDir();
    const std::string source = dir + "copy-source.bin", target = dir + "copy-target.bin";
    ::unlink(target.c_str());
    const std::string bytes(300000, 'c');
    testing_env::WriteFile(source, bytes);
    std::string error, cause;
    ASSERT_TRUE(AtomicFile::Copy(source, target, &error, &cause)) << error;
    EXPECT_EQ(testing_env::ReadFile(target), bytes);

    const struct {
        const char *name;
        int errnum;
        long long after; // bytes written before the failure
        const char *cause;
    } failures[] = {
        {"full disk at once", ENOSPC, 0, "No space left on device"},
        {"full disk midway", ENOSPC, 200000, "No space left on device"},
        {"quota", EDQUOT, 1000, "Disk quota exceeded"},
        {"input/output error", EIO, 70000, "Input/output error"},
    };
    testing_env::WriteFile(target, "older copy");
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        AtomicFile::FailWritesForTests(f.after, f.errnum);
        const bool ok = AtomicFile::Copy(source, target, &error, &cause);
        AtomicFile::FailWritesForTests(0, 0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(cause, f.cause);
        EXPECT_EQ(error, "Cannot write " + target + ": " + f.cause);
        EXPECT_EQ(testing_env::ReadFile(target), "older copy");
        EXPECT_EQ(TempsOf(dir, "copy-target.bin"), 0);
    }
    EXPECT_FALSE(AtomicFile::Copy(dir + "no-such-source.bin", target, &error, &cause));
    EXPECT_EQ(error, "Cannot read " + dir + "no-such-source.bin: No such file or folder");
    EXPECT_EQ(testing_env::ReadFile(target), "older copy");
}

// A new file gets 0666 less the process umask (as unzip, 7-Zip and Python make files); a copy
// over an existing file keeps that file's mode.
TEST(AtomicFile, NewFilesTakeTheUmaskAndReplacedOnesKeepTheirMode)
{
    const std::string dir = testing_env::ProgramDir();
    const struct {
        mode_t mask;
        unsigned mode;
    } cases[] = {{022, 0644}, {027, 0640}, {002, 0664}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string path = dir + "new-" + std::to_string(n++) + ".bin";
        ::unlink(path.c_str());
        const mode_t old = ::umask(c.mask);
        std::string error;
        const bool ok = AtomicFile::Write(path, "new", &error);
        ::umask(old);
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(ModeOf(path), c.mode);
    }
    const std::string source = dir + "copy-source.bin", target = dir + "copy-target.bin";
    testing_env::WriteFile(source, "copied");
    testing_env::WriteFile(target, "older");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    ASSERT_TRUE(AtomicFile::Copy(source, target));
    EXPECT_EQ(testing_env::ReadFile(target), "copied");
    EXPECT_EQ(ModeOf(target), 0600u);
    ::unlink(target.c_str());
    const mode_t old = ::umask(022);
    const bool copied = AtomicFile::Copy(source, target);
    ::umask(old);
    ASSERT_TRUE(copied);
    EXPECT_EQ(ModeOf(target), 0644u);
}
