/*
 * Tests PrintLauncher: it finds the viewer, chooses a place for the print file, writes the print
 * text there and starts the viewer with "FILE" and the file's absolute path. The fixture hands it
 * a RecordedMessages for warnings, a starter, and a PrintEnvironment whose folders lie in a
 * temporary directory and whose variables come from a map. Each test steers the search by editing
 * env and variables before calling Launcher(). Most tests use FakeStarter; two run a real script
 * through ProcessViewerStarter. Every failure is checked for its Result, its single warning and
 * that nothing was started.
 */
#include "records/print/PrintLauncher.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/print/PrintText.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <map>

namespace {

struct Warning {
    std::string title;
    std::string text;
};

// Keeps every warning in order so tests can count them and compare title and text.
class RecordedMessages : public IPrintMessagePort {
public:
    void PrintWarning(const std::string &title, const std::string &text) override
    {
        warnings.push_back({title, text});
    }
    std::vector<Warning> warnings;
};

// Counts starts and keeps the last program and arguments; with fail set, it reports the cause
// "Permission denied" and returns false.
class FakeStarter : public IViewerStarter {
public:
    bool StartDetached(const std::string &program, const std::vector<std::string> &arguments,
                       std::string &cause) override
    {
        ++starts;
        this->program = program;
        this->arguments = arguments;
        if (!fail)
            return true;
        cause = "Permission denied";
        return false;
    }
    int starts = 0;
    bool fail = false;
    std::string program;
    std::vector<std::string> arguments;
};

std::string ReadPrintFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// ASSERT_TRUE in a void helper returns only from this helper, so a failed open leaves the calling
// test running without the file.
void Write(const QString &path, const std::string &bytes, bool executable = false)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// A print text with Czech letters, in code page 1250.
PrintText SampleText()
{
    PrintText text;
    text.Add("TSKS1");
    text.Add(Cp("[Žluťoučký kůň]"));
    text.Add("[TB0W100[CCW100][[x]]]");
    return text;
}

class PrintLauncherTest : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QLatin1Char('/');
        for (const char *sub : {"program", "exe", "temp", "cache"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        env.ProgramFolder = (root + QStringLiteral("program/")).toStdString();
        env.ExecutableFolder = (root + QStringLiteral("exe/")).toStdString();
        // The cache subfolder is not created here; ChooseFile has to make it, and
        // EachStepOfTheFileChoice checks its permissions.
        env.CacheFolder = (root + QStringLiteral("cache/sub/")).toStdString();
        // Variables absent from the map read as empty strings.
        env.Variable = [this](const char *name) {
            const auto it = variables.find(name);
            return it == variables.end() ? std::string() : it->second;
        };
        // A stub viewer beside the executable, so FindViewer finds one unless a test removes it or
        // puts another ahead of it.
        Write(root + QStringLiteral("exe/Tiskomat"), "#!/bin/sh\n", true);
    }

    // A new launcher on each call, so changes to env and variables apply from the next call on.
    PrintLauncher Launcher() { return PrintLauncher(messages, starter, env); }

    QTemporaryDir dir;
    QString root;
    PrintEnvironment env;
    std::map<std::string, std::string> variables;
    RecordedMessages messages;
    FakeStarter starter;
};

} // namespace

TEST_F(PrintLauncherTest, FakeViewerGetsFileAndTheAbsolutePathOfACodePage1250CrLfFile)
{
    // The viewer logs its arguments and keeps a copy of the file it was given.
    const QString log = root + QStringLiteral("viewer.log");
    const QString copy = root + QStringLiteral("viewer.copy");
    const QString viewer = root + QStringLiteral("program/Tiskomat");
    // The script appends each argument to a .part log, copies the file named by its second
    // argument, then renames the log. The rename makes the log appear only when complete, so the
    // wait below never reads half of it.
    Write(viewer,
          "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + log.toStdString() +
              ".part'; done\ncp \"$2\" '" + copy.toStdString() + "'\nmv '" + log.toStdString() + ".part' '" +
              log.toStdString() + "'\n",
          true);
    ProcessViewerStarter real;
    PrintLauncher launcher(messages, real, env);
    EXPECT_EQ(launcher.Launch(SampleText()), PrintLauncher::Result::Started);

    QElapsedTimer clock;
    clock.start();
    // The viewer runs detached, so the test polls every 10 ms for up to 5 s until the log exists.
    while (!QFileInfo::exists(log) && clock.elapsed() < 5000)
        QThread::msleep(10);
    const std::string printFile = env.ProgramFolder + "tisk.tmp";
    EXPECT_EQ(ReadPrintFile(log), "FILE\n" + printFile + "\n");
    const std::string expected = "TSKS1\r\n" + Cp("[Žluťoučký kůň]") + "\r\n[TB0W100[CCW100][[x]]]\r\n";
    EXPECT_EQ(ReadPrintFile(copy), expected);
    EXPECT_EQ(ReadPrintFile(QString::fromStdString(printFile)), expected);
    // Ž, ť, ů and ň all start with byte 0xC5 in UTF-8, while none of them uses that byte in code
    // page 1250.
    EXPECT_EQ(expected.find('\xC5'), std::string::npos) << "UTF-8 instead of code page 1250";
    EXPECT_TRUE(messages.warnings.empty());
}

TEST_F(PrintLauncherTest, ViewerIsLookedForInTheVariableTheProgramFolderAndBesideTheExecutable)
{
    // With no variable set and nothing in the program folder, the viewer beside the executable is
    // found; one in the program folder comes before it, and the variable comes before both.
    EXPECT_EQ(Launcher().FindViewer(), env.ExecutableFolder + "Tiskomat");
    Write(root + QStringLiteral("program/Tiskomat"), "#!/bin/sh\n", true);
    EXPECT_EQ(Launcher().FindViewer(), env.ProgramFolder + "Tiskomat");
    const QString forced = root + QStringLiteral("other-viewer");
    Write(forced, "#!/bin/sh\n", true);
    variables["VITM_PRINT_VIEWER"] = forced.toStdString();
    EXPECT_EQ(Launcher().FindViewer(), forced.toStdString());
    // A variable naming nothing finds no viewer, whatever lies in the folders.
    variables["VITM_PRINT_VIEWER"] = (root + QStringLiteral("nowhere")).toStdString();
    EXPECT_EQ(Launcher().FindViewer(), "");
}

TEST_F(PrintLauncherTest, NoViewerShowsUi130AndWritesNothing)
{
    QFile::remove(root + QStringLiteral("exe/Tiskomat"));
    EXPECT_EQ(Launcher().Launch(SampleText()), PrintLauncher::Result::NoViewer);
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_EQ(messages.warnings[0].title, "Tisk");
    EXPECT_EQ(messages.warnings[0].text, Cp("Nemohu najít soubor Tiskomat."));
    EXPECT_EQ(starter.starts, 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(env.ProgramFolder + "tisk.tmp")));
    // The table print asks first.
    EXPECT_FALSE(Launcher().CheckViewer());
    EXPECT_EQ(messages.warnings.size(), 2u);
}

TEST_F(PrintLauncherTest, EachStepOfTheFileChoice)
{
    // Root writes nearly everywhere; below /proc it cannot create files.
    const std::string unwritable = "/proc/vitm-no-folder/";
    // TEMP is given without a trailing slash, and the expected path shows a "/" added before
    // zefatisk.tmp.
    variables["TEMP"] = (root + QStringLiteral("temp")).toStdString(); // without a trailing slash
    EXPECT_EQ(Launcher().ChooseFile(), env.ProgramFolder + "tisk.tmp");

    env.ProgramFolder = unwritable;
    // Once the program folder cannot take a file, TEMP is tried next, with the other file name.
    EXPECT_EQ(Launcher().ChooseFile(), variables["TEMP"] + "/zefatisk.tmp");

    variables["TEMP"] = unwritable;
    EXPECT_EQ(Launcher().ChooseFile(), env.CacheFolder + "zefatisk.tmp");
    // The cache folder was made for the user alone.
    const QFileInfo cache(QString::fromStdString(env.CacheFolder));
    EXPECT_TRUE(cache.isDir());
    // The new folder may have no group-read, other-read or other-write bit.
    EXPECT_EQ(cache.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    variables.erase("TEMP");
    EXPECT_EQ(Launcher().ChooseFile(), env.CacheFolder + "zefatisk.tmp");

    env.CacheFolder = unwritable;
    // With every place unwritable, no file is chosen, and Launch stops with NoFile before starting
    // anything.
    EXPECT_EQ(Launcher().ChooseFile(), "");
    EXPECT_EQ(Launcher().Launch(SampleText()), PrintLauncher::Result::NoFile);
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_EQ(messages.warnings[0].title, "Tisk");
    EXPECT_EQ(messages.warnings[0].text, Cp("Nemohu vytvořit dočasný tiskový soubor."));
    EXPECT_EQ(starter.starts, 0);
}

TEST_F(PrintLauncherTest, ARelativeFolderStillGivesTheViewerAnAbsolutePath)
{
    const QString before = QDir::currentPath();
    // The current folder is set to root so that "program/" resolves there; it is restored before
    // any check, so a failed expectation cannot leave it changed.
    ASSERT_TRUE(QDir::setCurrent(root));
    env.ProgramFolder = "program/";
    const auto result = Launcher().Launch(SampleText());
    QDir::setCurrent(before);
    EXPECT_EQ(result, PrintLauncher::Result::Started);
    ASSERT_EQ(starter.arguments.size(), 2u);
    EXPECT_EQ(starter.arguments[0], "FILE");
    // The second argument is root joined with the relative folder: an absolute path, although
    // ProgramFolder was relative.
    EXPECT_EQ(starter.arguments[1], (root + QStringLiteral("program/tisk.tmp")).toStdString());
    EXPECT_EQ(starter.program, env.ExecutableFolder + "Tiskomat");
}

TEST_F(PrintLauncherTest, AViewerThatDoesNotStartIsReportedWithItsCause)
{
    starter.fail = true;
    // The warning is the fixed text followed by the starter's cause.
    EXPECT_EQ(Launcher().Launch(SampleText()), PrintLauncher::Result::StartFailed);
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_EQ(messages.warnings[0].title, "Tisk");
    EXPECT_EQ(messages.warnings[0].text,
              Cp("Prohlížeč tisku Tiskomat se nepodařilo spustit: Permission denied"));
    // The file was written all the same.
    EXPECT_EQ(ReadPrintFile(QString::fromStdString(env.ProgramFolder + "tisk.tmp")),
              SampleText().FileBytes());

    // The real starter on a viewer that is no program.
    messages.warnings.clear();
    // Written without the execute bit into the program folder, which FindViewer prefers. The real
    // start then fails and its cause is appended, so the text runs past the fixed part.
    Write(root + QStringLiteral("program/Tiskomat"), "not a program", false);
    ProcessViewerStarter real;
    EXPECT_EQ(PrintLauncher(messages, real, env).Launch(SampleText()), PrintLauncher::Result::StartFailed);
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_NE(messages.warnings[0].text.find(Cp("se nepodařilo spustit: ")), std::string::npos);
    EXPECT_GT(messages.warnings[0].text.size(),
              Cp("Prohlížeč tisku Tiskomat se nepodařilo spustit: ").size());
}

TEST_F(PrintLauncherTest, APlantedLinkIsReplacedAndItsTargetLeftAlone)
{
    const QString target = root + QStringLiteral("victim.txt");
    Write(target, "precious");
    const QString printFile = QString::fromStdString(env.ProgramFolder + "tisk.tmp");
    // A symbolic link stands where the print file goes, pointing at another file.
    ASSERT_TRUE(QFile::link(target, printFile));
    EXPECT_EQ(Launcher().Launch(SampleText()), PrintLauncher::Result::Started);
    EXPECT_EQ(ReadPrintFile(target), "precious");
    // The link must be replaced by a regular file holding the print bytes, while its target keeps
    // its old contents.
    EXPECT_FALSE(QFileInfo(printFile).isSymLink());
    EXPECT_EQ(ReadPrintFile(printFile), SampleText().FileBytes());
}

TEST_F(PrintLauncherTest, AnUnwritablePrintFileIsReportedAndNothingStarts)
{
    // A folder sits where the print file goes: the folder counts as writable, the file not.
    QDir(root).mkpath(QStringLiteral("program/tisk.tmp"));
    EXPECT_EQ(Launcher().Launch(SampleText()), PrintLauncher::Result::WriteFailed);
    ASSERT_EQ(messages.warnings.size(), 1u);
    // rfind from position 0 checks that the text begins with the fixed message and a blank line;
    // more text may follow.
    EXPECT_EQ(messages.warnings[0].text.rfind(Cp("Nemohu vytvořit dočasný tiskový soubor.\n\n"), 0), 0u);
    EXPECT_EQ(starter.starts, 0);
}
