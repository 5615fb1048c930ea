// The vit-manager program from the outside: its start with the program folder elsewhere, its
// version, and a start without any display.
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

const QString kProgram = QStringLiteral(VITM_BINARY_DIR "/bin/vit-manager");
const std::string kInstalledUsers = VITM_BINARY_DIR "/share/vit-manager/insusers.bin";

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program without any display and without the test run's own settings.
ProgramRun Start(const QStringList &args, const QMap<QString, QString> &extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VITM_PROGRAM_DIR"})
        env.remove(QString::fromLatin1(name));
    for (auto it = extra.begin(); it != extra.end(); ++it)
        env.insert(it.key(), it.value());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(kProgram, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("did not end")};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(ProgramStart, VersionNeedsNoDisplay)
{
    const ProgramRun run = Start({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("VIT-Manager 3.04.05\n"));
}

TEST(ProgramStart, WithoutADisplayItSaysSoAndEnds)
{
    QTemporaryDir home;
    const ProgramRun run = Start({QStringLiteral("FILE"), QStringLiteral("shop.zfd")},
                          {{QStringLiteral("HOME"), home.path()},
                           {QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config")}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("found no display"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("DISPLAY=:0"))) << run.err.toStdString();
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/config")).exists()); // nothing was started
}

// As scripts/run.sh and the README have it: VITM_PROGRAM_DIR names an empty folder. The first
// start takes the users file of a new installation from the build's data folder, logs in and
// opens the data file named on the command line, in either language.
TEST(ProgramStart, FirstStartWithTheProgramFolderElsewhereOpensTheDataFile)
{
    ASSERT_TRUE(QFile::exists(QString::fromStdString(kInstalledUsers)));
    const struct {
        const char *language;
        const char *stored;
    } cases[] = {{"English", "10000"}, {"Czech", "5000"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        QTemporaryDir root;
        const QString program = root.path() + QStringLiteral("/program with spaces");
        const QString config = root.path() + QStringLiteral("/config");
        QDir().mkpath(config + QStringLiteral("/Ferrovant"));
        testing_env::WriteFile((config + QStringLiteral("/Ferrovant/VIT-Manager.conf")).toStdString(),
                               std::string("[Ver2]\nJazyk=") + c.stored + "\n");
        const QString data = root.path() + QStringLiteral("/shop.zfd");
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VITM_SOURCE_DIR "/tools/datafile/fixtures/sample-v5.zfd"), data));

        const ProgramRun run = Start({QStringLiteral("--quit-after-start"), QStringLiteral("FILE"), data},
                              {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                               {QStringLiteral("VITM_PROGRAM_DIR"), program},
                               {QStringLiteral("HOME"), root.path()},
                               {QStringLiteral("XDG_CONFIG_HOME"), config}});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("[") + data + QStringLiteral("]")))
            << run.out.toStdString();
        EXPECT_EQ(testing_env::ReadFile((program + QStringLiteral("/users.bin")).toStdString()),
                  testing_env::ReadFile(kInstalledUsers));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(kInstalledUsers)));
    }
}

} // namespace
