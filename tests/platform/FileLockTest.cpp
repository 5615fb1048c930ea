// The program's locks and its stale temporary files: a lock held by another process keeps a
// second taker out until it is released or its holder dies; only the program's own patterns
// older than the instance lock, of processes that are gone, are taken for stale.

#include "platform/FileLock.h"
#include "platform/StaleTemporaries.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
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
    const std::time_t before = std::time(nullptr);
    const auto lock = platform::FileLock::TakeInstance(path, &busy, &error);
    ASSERT_TRUE(lock) << error;
    EXPECT_FALSE(busy);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_GE(info.st_mtime, before) << "the lock's time is this run's start";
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

// A link or a FIFO planted as a lock file fails the lock with its cause; the file a link names
// keeps its bytes and its time, and a dangling link makes no file.
TEST(FileLock, APlantedLinkOrFifoFailsTheLockAndWhatItNamesStaysUntouched)
{
    QTemporaryDir dir;
    const std::string precious = PathIn(dir, "precious.txt");
    {
        std::ofstream out(precious, std::ios::binary);
        out << "patients' receipts";
    }
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile f(QString::fromStdString(precious));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const std::string instance = PathIn(dir, ".vit-manager.lock");
    const std::string shortLock = PathIn(dir, ".Uzaverky.bin.lock");
    const std::string dangling = PathIn(dir, ".MoneyPLU.bin.lock");
    const std::string fifo = PathIn(dir, ".Money.bin.lock");
    ASSERT_EQ(symlink(precious.c_str(), instance.c_str()), 0);
    ASSERT_EQ(symlink(precious.c_str(), shortLock.c_str()), 0);
    ASSERT_EQ(symlink(PathIn(dir, "nothing").c_str(), dangling.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);

    bool busy = true;
    std::string error;
    EXPECT_FALSE(platform::FileLock::TakeInstance(instance, &busy, &error));
    EXPECT_FALSE(busy);
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    for (const std::string &path : {shortLock, dangling, fifo}) {
        error.clear();
        EXPECT_FALSE(platform::FileLock::TakeShort(path, 200, &error, &busy)) << path;
        EXPECT_FALSE(busy) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    std::ifstream in(precious, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "patients' receipts");
    EXPECT_EQ(QFileInfo(QString::fromStdString(precious)).lastModified().toSecsSinceEpoch(),
              old.toSecsSinceEpoch());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(PathIn(dir, "nothing"))));
}

// The holder leaves (removing its file) in the gap between a waiter's open and its lock. The
// waiter's lock on the removed file guards nothing: it must lock the file the path names now,
// so that no one else can hold that one at the same time.
TEST(FileLock, AWaiterWhoseFileWentInTheGapLocksTheFileThePathNamesNow)
{
    const struct {
        const char *name;
        bool newcomerInGap; // a third one takes the new file before the waiter locks
    } cases[] = {{"the waiter alone", false}, {"a newcomer in the gap", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = PathIn(dir, ".Uzaverky.bin.lock");
        std::string error;
        std::unique_ptr<platform::FileLock> holder = platform::FileLock::TakeShort(path, 0, &error);
        ASSERT_TRUE(holder) << error;
        std::unique_ptr<platform::FileLock> newcomer;
        bool inHook = false;
        platform::FileLock::SetOpenedHookForTest([&](const std::string &) {
            if (!holder || inHook)
                return;
            inHook = true;
            holder.reset();
            if (c.newcomerInGap) {
                std::string e;
                newcomer = platform::FileLock::TakeShort(path, 0, &e);
                EXPECT_TRUE(newcomer) << e;
            }
            inHook = false;
        });
        bool busy = false;
        std::unique_ptr<platform::FileLock> waiter = platform::FileLock::TakeShort(path, 300, &error, &busy);
        platform::FileLock::SetOpenedHookForTest(nullptr);
        EXPECT_FALSE(holder);
        if (c.newcomerInGap) {
            EXPECT_FALSE(waiter) << "the newcomer holds the file the path names";
            EXPECT_TRUE(busy);
            continue;
        }
        ASSERT_TRUE(waiter) << error;
        bool thirdBusy = false;
        EXPECT_FALSE(platform::FileLock::TakeShort(path, 0, &error, &thirdBusy))
            << "a third one got the lock the waiter holds";
        EXPECT_TRUE(thirdBusy);
    }
}

// Processes that rewrite one index under the short lock, with the gap between open and lock
// widened: never two inside at once, and no count lost.
TEST(FileLock, TwoHoldersNeverRewriteTheIndexAtOnce)
{
    QTemporaryDir dir;
    const std::string index = PathIn(dir, "Uzaverky.bin");
    const std::string journal = PathIn(dir, "inside.log");
    {
        std::ofstream(index) << 0;
    }
    constexpr int processes = 4;
    constexpr int rounds = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = fork();
        if (child == 0) {
            std::mt19937 random(static_cast<unsigned>(getpid()));
            platform::FileLock::SetOpenedHookForTest(
                [&](const std::string &) { usleep(static_cast<useconds_t>(random() % 2000)); });
            for (int r = 0; r < rounds; ++r) {
                std::string error;
                const auto lock = platform::FileLock::TakeShortFor(index, &error);
                if (!lock)
                    _exit(2);
                std::ofstream(journal, std::ios::app) << "+\n";
                long count = 0;
                std::ifstream(index) >> count;
                usleep(static_cast<useconds_t>(random() % 300));
                std::ofstream(index, std::ios::trunc) << count + 1;
                std::ofstream(journal, std::ios::app) << "-\n";
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    long count = 0;
    std::ifstream(index) >> count;
    EXPECT_EQ(count, processes * rounds);
    std::ifstream in(journal);
    std::string line, previous = "-";
    int overlaps = 0;
    while (std::getline(in, line)) {
        overlaps += line == previous;
        previous = line;
    }
    EXPECT_EQ(overlaps, 0) << "two holders were inside at once";
}

// A second OS user of a shared program folder (mode 2777, umask 002): the lock files follow
// the umask, a running first program keeps the second out as busy, and a short lock file that
// the other user's killed program left behind locks all the same.
class SecondOsUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "making two throwaway OS users needs root";
        if (access("/usr/sbin/useradd", X_OK) != 0 && access("/sbin/useradd", X_OK) != 0)
            GTEST_SKIP() << "no useradd to make the throwaway users with";
        for (const char *suffix : {"a", "b"}) {
            const std::string name = "vitmlk" + std::to_string(getpid() % 100000) + suffix;
            if (std::system(("useradd -M -N -s /usr/sbin/nologin " + name + " >/dev/null 2>&1").c_str()) != 0)
                GTEST_SKIP() << "useradd could not make the user " << name;
            m_names.push_back(name);
            const passwd *pw = getpwnam(name.c_str());
            ASSERT_NE(pw, nullptr);
            m_users.push_back({pw->pw_uid, pw->pw_gid});
        }
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(chmod(m_dir.path().toStdString().c_str(), 0777), 0);
        m_shared = PathIn(m_dir, "shared");
        ASSERT_EQ(mkdir(m_shared.c_str(), 0777), 0);
        ASSERT_EQ(chmod(m_shared.c_str(), 02777), 0);
        m_shared += "/";
    }
    void TearDown() override
    {
        for (const std::string &name : m_names)
            (void)!std::system(("userdel " + name + " >/dev/null 2>&1").c_str());
    }

    // Runs what in a child as the given user under the umask; returns the child's pid once
    // what has answered (its answer in *answer), the child then waits to be killed.
    pid_t AsUser(int user, mode_t mask, const std::function<char()> &what, char *answer)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return -1;
        const pid_t child = fork();
        if (child == 0) {
            umask(mask);
            if (setgroups(0, nullptr) != 0 || setgid(m_users[user].second) != 0 ||
                setuid(m_users[user].first) != 0)
                _exit(3);
            const char c = what();
            (void)!write(ready[1], &c, 1);
            pause();
            _exit(0);
        }
        (void)!read(ready[0], answer, 1);
        close(ready[0]);
        close(ready[1]);
        return child;
    }

    static char Instance(const std::string &path, std::unique_ptr<platform::FileLock> &held)
    {
        bool busy = false;
        std::string error;
        held = platform::FileLock::TakeInstance(path, &busy, &error);
        return held ? 'L' : busy ? 'B' : 'E';
    }

    QTemporaryDir m_dir;
    std::string m_shared;
    std::vector<std::string> m_names;
    std::vector<std::pair<uid_t, gid_t>> m_users;
};

TEST_F(SecondOsUser, InstanceLockFollowsTheUmaskAndKeepsTheOtherUserOutAsBusy)
{
    const std::string path = m_shared + ".vit-manager.lock";
    std::unique_ptr<platform::FileLock> held;
    char first = 0, second = 0;
    const pid_t a = AsUser(
        0, 002, [&] { return Instance(path, held); }, &first);
    ASSERT_EQ(first, 'L');
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0664u) << "the umask's mode, like every file of the folder";
    const pid_t b = AsUser(
        1, 002, [&] { return Instance(path, held); }, &second);
    EXPECT_EQ(second, 'B') << "the second user's program must see the first one running";
    Kill(b);
    Kill(a);
}

// A start that finds the folder's program running under another user names that user.
TEST_F(SecondOsUser, TheInstanceLockNamesTheUserWhoseProgramHoldsIt)
{
    const std::string path = m_shared + ".vit-manager.lock";
    EXPECT_EQ(platform::FileLock::HolderUser(path), "") << "no lock file yet";
    std::unique_ptr<platform::FileLock> held;
    char first = 0;
    const pid_t a = AsUser(
        0, 002, [&] { return Instance(path, held); }, &first);
    ASSERT_EQ(first, 'L');
    EXPECT_EQ(platform::FileLock::HolderUser(path), m_names[0]);
    Kill(a);
    EXPECT_EQ(platform::FileLock::HolderUser(path), "") << "the lock went with its holder";
}

TEST_F(SecondOsUser, AShortLockFileTheOtherUserLeftLocksAllTheSame)
{
    const std::string path = m_shared + ".Uzaverky.bin.lock";
    std::unique_ptr<platform::FileLock> held;
    char first = 0, second = 0;
    // Killed while holding: its file stays, owned by it, not writable by the other user.
    const pid_t a = AsUser(
        0, 022,
        [&] {
            std::string error;
            held = platform::FileLock::TakeShort(path, 0, &error);
            return held ? 'L' : 'E';
        },
        &first);
    ASSERT_EQ(first, 'L');
    Kill(a);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    ASSERT_EQ(info.st_mode & 0777, 0644u);
    const pid_t b = AsUser(
        1, 002,
        [&] {
            std::string error;
            held = platform::FileLock::TakeShort(path, 1000, &error);
            if (!held)
                std::fprintf(stderr, "%s\n", error.c_str());
            return held ? 'L' : 'E';
        },
        &second);
    EXPECT_EQ(second, 'L');
    Kill(b);
}

// Only names with the program's mark are ours; the generic patterns of other programs (and
// of this program's older versions) are never taken, whatever their age.
TEST(StaleTemporaries, OnlyMarkedNamesOlderThanTheLockOfProcessesGone)
{
    const struct {
        const char *name;
        bool own;
        long pid;
    } names[] = {
        {".vitm~Uzaverky.bin.4242.0.tmp", true, 4242},
        {".vitm~j.zur.17.0.tmp", true, 17},
        {"vitm~arcAbC123.tmp", true, 0},
        {"Uzaverky.bin", false, 0},
        {".Uzaverky.bin.lock", false, 0},
        {".Uzaverky.bin.4242.0.tmp", false, 0},
        {"arcAbC123.tmp", false, 0},
        {"download.zip.part", false, 0},
        {"report.ZIP.part", false, 0},
        {".foo.999999.1.tmp", false, 0},
        {".data.zfd.4000000.0.tmp", false, 0},
        {"vitm~arc12345.tmp", false, 0},
        {".vitm~x.tmp", false, 0},
        {"zurnal-AbC123.tmp", false, 0},
        {".vitm~j.zur.abc.0.tmp", false, 0},
    };
    for (const auto &n : names) {
        long pid = -1;
        EXPECT_EQ(platform::StaleTemporaries::IsOwnPattern(n.name, &pid), n.own) << n.name;
        if (n.own) {
            EXPECT_EQ(pid, n.pid) << n.name;
        }
    }
    EXPECT_TRUE(platform::StaleTemporaries::IsOwnPattern(
        platform::StaleTemporaries::AtomicTempName("P05.uzv", 4242, 3)));

    QTemporaryDir dir;
    const std::string alive = platform::StaleTemporaries::AtomicTempName("P05.uzv", getpid(), 0);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-7200);
    const std::vector<std::string> files = {".vitm~Uzaverky.bin.999999.0.tmp",
                                            alive,
                                            "vitm~arcAbC123.tmp",
                                            "ZalohaLekar.tmp",
                                            "keep.txt",
                                            "vitm~arcNeW456.tmp",
                                            "download.zip.part",
                                            "arcAbC123.tmp",
                                            ".foo.999999.1.tmp"};
    for (const std::string &name : files) {
        QFile f(QString::fromStdString(PathIn(dir, name.c_str())));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (name != "vitm~arcNeW456.tmp") {
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }
    const std::vector<std::string> removed = platform::StaleTemporaries::Remove(
        {dir.path().toStdString(), PathIn(dir, "missing")}, std::time(nullptr) - 60,
        {PathIn(dir, "ZalohaLekar.tmp"), PathIn(dir, "missing.tmp")});
    EXPECT_EQ(removed,
              (std::vector<std::string>{PathIn(dir, ".vitm~Uzaverky.bin.999999.0.tmp"),
                                        PathIn(dir, "vitm~arcAbC123.tmp"), PathIn(dir, "ZalohaLekar.tmp")}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral(".foo.999999.1.tmp"), QString::fromStdString(alive),
                           QStringLiteral("arcAbC123.tmp"), QStringLiteral("download.zip.part"),
                           QStringLiteral("keep.txt"), QStringLiteral("vitm~arcNeW456.tmp")}));
}
