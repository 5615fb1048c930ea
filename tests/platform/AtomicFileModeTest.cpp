#include "platform/AtomicFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

// A save replaces the file by a new one: the new one must keep the permissions of the old, not
// take those of a new file (0644 under umask 022). The users file is kept 0600 so that no other
// account reads the password lines; a data file shared by a group of cashiers is 0664.
TEST(AtomicFile, SaveOverAnExistingFileKeepsItsMode)
{
    const struct {
        const char *name;
        mode_t mode;
    } cases[] = {
        {"insusers.bin", 0600},
        {"shared.zfd", 0664},
        {"readonly.txt", 0444},
        {"group.ini", 0640},
    };
    const mode_t oldMask = ::umask(022);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testing_env::ProgramDir() + c.name;
        ::unlink(path.c_str());
        testing_env::WriteFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        std::string error;
        ASSERT_TRUE(AtomicFile::Write(path, "new", &error)) << error;
        EXPECT_EQ(testing_env::ReadFile(path), "new");
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << (info.st_mode & 07777);
        ::chmod(path.c_str(), 0644);
        ::unlink(path.c_str());
    }
    ::umask(oldMask);
}
