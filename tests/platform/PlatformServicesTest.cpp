#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

TEST(ProgramFolder, EnvironmentOverrideAndExecutableBaseName)
{
    EXPECT_EQ(ProgramFolder::Path(), testing_env::ProgramDir());

    const struct {
        const char *exe;
        const char *base;
    } cases[] = {{"vit-manager", "vit-manager"}, {"WZEFAMAN.exe", "WZEFAMAN"}, {"WZEFAMAN.EXE", "WZEFAMAN"},
                 {"a.exe.bak", "a.exe.bak"}, {"exe", "exe"}};
    for (const auto &c : cases) {
        ProgramFolder::SetExecutableNameForTesting(c.exe);
        EXPECT_EQ(ProgramFolder::ExecutableBaseName(), c.base) << c.exe;
    }
    ProgramFolder::SetExecutableNameForTesting({});
}

// Run as root, an installed program finds its own folder writable; it must still keep its
// users, settings and lock in the user's data folder, never in /usr/bin or /opt. The test runs
// a copy of itself from /opt to see it as an installed program would.
TEST(ProgramFolder, AProgramInASystemPrefixKeepsItsFilesInTheUsersDataFolder)
{
    const struct {
        const char *folder;
        bool system;
    } cases[] = {{"/usr/bin", true},
                 {"/usr/local/bin", true},
                 {"/opt/vit-manager", true},
                 {"/usr", true},
                 {"/bin", true},
                 {"/home/eva/vit-manager", false},
                 {"/usrx/bin", false},
                 {"/optical/vit-manager", false},
                 {"/srv/opt/vit-manager", false}};
    for (const auto &c : cases)
        EXPECT_EQ(ProgramFolder::InSystemPrefix(c.folder), c.system) << c.folder;

    if (qEnvironmentVariableIsSet("VITM_TEST_INSTALLED")) {
        qunsetenv("VITM_PROGRAM_DIR");
        const QString own = QCoreApplication::applicationDirPath();
        ASSERT_TRUE(QFileInfo(own).isWritable());
        EXPECT_FALSE(QString::fromStdString(ProgramFolder::Path()).startsWith(own)) << ProgramFolder::Path();
        return;
    }
    if (geteuid() != 0)
        GTEST_SKIP() << "putting a copy of the tests into /opt needs root";
    const QString folder = QStringLiteral("/opt/vitm-folder-test-%1").arg(getpid());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/platform_tests");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VITM_TEST_INSTALLED"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(copy, {QStringLiteral("--gtest_filter=ProgramFolder.AProgramInASystemPrefix*")});
    const bool finished = run.waitForFinished(60000);
    const QByteArray output = run.readAll();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(finished);
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(Registry, ValuesRoundTripAsTextWithDefaults)
{
    Registry reg("Ver2");
    EXPECT_FALSE(reg.ValueExists("TestMissing"));
    EXPECT_EQ(reg.ReadInteger("TestMissing", 42), 42);
    EXPECT_EQ(reg.ReadString("TestMissing", "x"), "x");

    reg.WriteInteger("TestNumber", -17);
    reg.WriteBool("TestFlag", true);
    reg.WriteString("TestText", "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD"); // code page 1250
    Registry again("Ver2");
    EXPECT_EQ(again.ReadInteger("TestNumber"), -17);
    EXPECT_EQ(again.ReadString("TestNumber"), "-17");
    EXPECT_TRUE(again.ReadBool("TestFlag"));
    EXPECT_EQ(again.ReadString("TestText"), "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD");

    again.WriteString("TestNumber", "garbage");
    EXPECT_EQ(again.ReadInteger("TestNumber", 5), 5);
    again.DeleteValue("TestNumber");
    EXPECT_FALSE(again.ValueExists("TestNumber"));
    EXPECT_TRUE(Registry("Other").ReadString("TestText").empty());
}

// The store's file is written whole, with a lock and a flush to disk, on each change: a value
// written unchanged leaves it alone, and a batch of values (a window's layout at exit) writes it
// once, when the batch ends, while every read in between sees the new values.
TEST(Registry, UnchangedValuesAndBatchesWriteTheFileOnce)
{
    const std::string file = std::string(qgetenv("XDG_CONFIG_HOME").constData()) + "/Ferrovant/VIT-Manager.conf";
    auto inode = [&file] {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    Registry reg("Ver2");
    reg.WriteInteger("TestBatchA", 1);
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    reg.WriteInteger("TestBatchA", 1);
    reg.WriteString("TestBatchA", "1");
    reg.DeleteValue("TestBatchMissing");
    EXPECT_EQ(inode(), first) << "an unchanged value rewrote the file";
    {
        const Registry::Batch batch;
        for (int i = 0; i < 40; ++i)
            Registry("Ver2").WriteInteger("TestBatch" + std::to_string(i), 100 + i);
        EXPECT_EQ(Registry("Ver2").ReadInteger("TestBatch39"), 139);
        EXPECT_EQ(inode(), first) << "a batch wrote the file before it ended";
    }
    EXPECT_NE(inode(), first);
    // What the batch wrote is on disk once it has ended.
    QFile written(QString::fromStdString(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("TestBatch39=139"));
    for (int i = 0; i < 40; ++i)
        reg.DeleteValue("TestBatch" + std::to_string(i));
}

TEST(AtomicFile, WritesWholeFileAndKeepsOldOneOnFailure)
{
    const std::string path = testing_env::ProgramDir() + "atomic.bin";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(path, "first version", &error)) << error;
    EXPECT_EQ(testing_env::ReadFile(path), "first version");

    // A write that cannot finish (the file size limit stands in for a full disk).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = AtomicFile::Write(path, std::string(100000, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(testing_env::ReadFile(path), "first version");

    EXPECT_FALSE(AtomicFile::Write(testing_env::ProgramDir() + "no/such/folder/f.bin", "x", &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos);
}

TEST(AtomicFile, LinksAreFollowedUnlessTheWriterSaysNot)
{
    const std::string dir = testing_env::ProgramDir();
    const std::string target = dir + "link-target.bin";
    const std::string link = dir + "link.bin";
    testing_env::WriteFile(target, "target");
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    // By default the file behind the link is replaced and the link stays.
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(link, "through the link", &error)) << error;
    EXPECT_EQ(testing_env::ReadFile(target), "through the link");
    struct stat info {};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    // Not followed: the link itself gives way to the new file, the target keeps its bytes.
    AtomicFile::Options options;
    options.followLinks = false;
    ASSERT_TRUE(AtomicFile::Write(link, "in place of the link", options, &error, nullptr)) << error;
    EXPECT_EQ(testing_env::ReadFile(target), "through the link");
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(testing_env::ReadFile(link), "in place of the link");
    // A dangling link is replaced as well.
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink((dir + "nowhere/x").c_str(), link.c_str()), 0);
    ASSERT_TRUE(AtomicFile::Write(link, "again", options, &error, nullptr)) << error;
    EXPECT_EQ(testing_env::ReadFile(link), "again");
}
