// The program's locks and its stale temporary files: a lock held by another process keeps a
// second taker out until it is released or its holder dies; only the program's own patterns
// older than the instance lock, of processes that are gone, are taken for stale.

#include "platform/FileLock.h"
#include "platform/StaleTemporaries.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string PathIn(const QTemporaryDir &dir, const char *name)
{
    return dir.filePath(QString::fromUtf8(name)).toStdString();
}

// A child process that takes the lock and then waits to be killed; returns its pid once it
// holds the lock.
pid_t HoldInChild(const std::string &path, bool instance)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        bool busy = false;
        const auto lock = instance ? platform::FileLock::TakeInstance(path, &busy, &error)
                                   : platform::FileLock::TakeShort(path, 1000, &error);
        const char c = lock ? '1' : '0';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    (void)!read(ready[0], &c, 1);
    close(ready[0]);
    close(ready[1]);
    return c == '1' ? child : -1;
}

void Kill(pid_t child)
{
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

TEST(FileLock, InstanceLockKeepsASecondOutUntilItsHolderDies)
{
    QTemporaryDir dir;
    const std::string path = PathIn(dir, ".vit-manager.lock");
    const pid_t holder = HoldInChild(path, true);
    ASSERT_GT(holder, 0);
    bool busy = false;
    std::string error;
    EXPECT_FALSE(platform::FileLock::TakeInstance(path, &busy, &error));
    EXPECT_TRUE(busy);
    Kill(holder); // killed, not ended: the system drops its lock all the same
    const auto lock = platform::FileLock::TakeInstance(path, &busy, &error);
    ASSERT_TRUE(lock) << error;
    EXPECT_FALSE(busy);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed().toLongLong(), static_cast<long long>(getpid()));
}

TEST(FileLock, ShortLockWaitsForItsHolderAndGoesWithIt)
{
    QTemporaryDir dir;
    const std::string data = PathIn(dir, "Uzaverky.bin");
    const std::string path = platform::FileLock::LockPathFor(data);
    EXPECT_EQ(path, PathIn(dir, ".Uzaverky.bin.lock"));
    const pid_t holder = HoldInChild(path, false);
    ASSERT_GT(holder, 0);
    std::string error;
    bool busy = false;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(platform::FileLock::TakeShort(path, 300, &error, &busy));
    EXPECT_TRUE(busy);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_NE(error.find(".Uzaverky.bin.lock"), std::string::npos) << error;
    Kill(holder);
    {
        const auto lock = platform::FileLock::TakeShortFor(data, &error);
        ASSERT_TRUE(lock) << error;
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "a short lock removes its file";
}

TEST(StaleTemporaries, OnlyOwnPatternsOlderThanTheLockOfProcessesGone)
{
    const struct {
        const char *name;
        bool own;
        long pid;
    } names[] = {
        {".Uzaverky.bin.4242.0.tmp", true, 4242},
        {".j.zur.17.0.tmp", true, 17},
        {"arcAbC123.tmp", true, 0},
        {"z.zip.part", true, 0},
        {"Zaloha.ZIP.part", true, 0},
        {"Uzaverky.bin", false, 0},
        {".Uzaverky.bin.lock", false, 0},
        {"arc12345.tmp", false, 0},
        {".x.tmp", false, 0},
        {"zurnal-AbC123.tmp", false, 0},
        {"z.zip", false, 0},
        {".j.zur.abc.0.tmp", false, 0},
    };
    for (const auto &n : names) {
        long pid = -1;
        EXPECT_EQ(platform::StaleTemporaries::IsOwnPattern(n.name, &pid), n.own) << n.name;
        if (n.own) {
            EXPECT_EQ(pid, n.pid) << n.name;
        }
    }

    QTemporaryDir dir;
    const std::string alive = "." + std::string("P05.uzv.") + std::to_string(getpid()) + ".0.tmp";
    const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
    for (const std::string &name :
         {std::string(".Uzaverky.bin.999999.0.tmp"), alive, std::string("arcAbC123.tmp"),
          std::string("z.zip.part"), std::string("keep.txt"), std::string("new.zip.part")}) {
        QFile f(QString::fromStdString(PathIn(dir, name.c_str())));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (name != "new.zip.part") {
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }
    const std::vector<std::string> removed = platform::StaleTemporaries::Remove(
        {dir.path().toStdString(), PathIn(dir, "missing")}, std::time(nullptr) - 60);
    EXPECT_EQ(removed, (std::vector<std::string>{PathIn(dir, ".Uzaverky.bin.999999.0.tmp"),
                                                 PathIn(dir, "arcAbC123.tmp"), PathIn(dir, "z.zip.part")}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QString::fromStdString(alive), QStringLiteral("keep.txt"),
                           QStringLiteral("new.zip.part")}));
}
