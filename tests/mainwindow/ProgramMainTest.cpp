/*
 * Drives ProgramMain through ProgramHooks whose language dialog, splash, login and message loop
 * hooks push short strings into events, so each test compares the order of the start's steps. The
 * tests also cover the users file and its installed copy, the start timers, the order of lines in
 * the communication log, the instance lock with the hand-over of a file to a running program, the
 * removal of stale temporaries, and a lock that cannot be taken. ProgramMain returns 0 when a
 * start ends normally or by a cancel, and 1 when the instance lock blocks the start.
 */
#include "mainwindow/ProgramMain.h"
#include "mainwindow/TLanguageDialog.h"
#include "mainwindow/TStartForm.h"
#include "mainwindow/file/FileCommands.h"
#include "mainwindow/file/InstanceChannel.h"
#include "model/files/TSoubory.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/FileLock.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/ShippedFiles.h"
#include "platform/StaleTemporaries.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "users/TManUser.h"
#include "users/TManUsers.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

namespace {

// A run of the program's start with every outside part replaced: the events land in `events`.
class ProgramStart : public ::testing::Test {
protected:
    LanguageScope m_language{0};
    void SetUp() override
    {
        // With no stored "Jazyk" value the start shows the language dialog, unless a test stores a
        // base first with WriteLanguageBase.
        platform::Registry().DeleteValue("Jazyk");
        usersFile = platform::ProgramFolder::Path() + "users.bin";
        // The file only has to exist: the default Login hook never reads it, and a missing file
        // ends the start with a warning.
        testing_env::WriteFile(usersFile, "users");
        // The default dialog hook cancels, so a test that stores no language ends right after the
        // splash.
        hooks.RunLanguageDialog = [this](TLanguageDialog &dialog) {
            events.push_back("language");
            dialog.reject();
            return false;
        };
        hooks.SplashShown = [this](TStartForm &splash) {
            events.push_back("splash " + splash.VerzeLabel()->text().toStdString());
        };
        // The pointer lets the loop hook check that the form is visible and close it.
        hooks.MainFormCreated = [this](TMainForm &form) { mainForm = &form; };
        // The fixture's full path is recorded as "users.bin", so the expected event lists do not
        // depend on where the program folder is; loginResult decides whether the login succeeds.
        hooks.Login = [this](const std::string &file) {
            events.push_back("login " + std::string(file == usersFile ? "users.bin" : file));
            return loginResult;
        };
        // Closing the form lets ProgramMain go on to its shutdown steps; the 0 returned here
        // becomes the start's exit code.
        hooks.RunMessageLoop = [this] {
            events.push_back(std::string("loop ") + (mainForm && mainForm->isVisible() ? "shown" : "hidden"));
            mainForm->close();
            return 0;
        };
    }
    void TearDown() override
    {
        // Removing the users file and the stored language keeps one test from seeing another's
        // leftovers.
        QFile::remove(QString::fromStdString(usersFile));
        platform::Registry().DeleteValue("Jazyk");
    }

    ProgramHooks hooks;
    std::vector<std::string> events;
    // Stays null when a start ends before any main window is made, which some tests assert.
    TMainForm *mainForm = nullptr;
    // Set to false to play a login the user cancels.
    bool loginResult = true;
    std::string usersFile;
};

TEST_F(ProgramStart, WithoutALanguageTheDialogComesFirstAndOkWaitsForAPick)
{
    hooks.RunLanguageDialog = [this](TLanguageDialog &dialog) {
        events.push_back("language");
        // The dialog lists four languages.
        EXPECT_EQ(dialog.LangView()->count(), 4);
        EXPECT_EQ(dialog.LangView()->item(2)->text(), QString::fromUtf8("\xC4\x8D" "esky"));
        // OK stays disabled until an entry is selected.
        EXPECT_FALSE(dialog.OKButton()->isEnabled());
        dialog.OKButton()->click(); // nothing chosen: nothing happens
        EXPECT_EQ(Language::Current().Base(), 0);
        // Selecting the third entry enables OK, and the second click picks that language.
        dialog.LangView()->item(2)->setSelected(true);
        EXPECT_TRUE(dialog.OKButton()->isEnabled());
        dialog.OKButton()->click();
        return true;
    };
    EXPECT_EQ(ProgramMain(hooks), 0);
    // The language dialog comes before the splash, and the form is visible when the loop starts.
    EXPECT_EQ(events, (std::vector<std::string>{"language", "splash 3.04.05", "login users.bin", "loop shown"}));
    // Picking the third entry gives base 12000, and the start stores it under "Jazyk".
    EXPECT_EQ(Language::Current().Base(), 12000);
    EXPECT_TRUE(platform::Registry().ValueExists("Jazyk"));
}

TEST_F(ProgramStart, AStoredLanguageShowsNoDialog)
{
    // The scope and WriteLanguageBase store base 27000. Resetting the current base to 0 then means
    // only the stored value can bring 27000 back.
    LanguageScope language(27000);
    WriteLanguageBase();
    Language::Current().SetBase(0);
    EXPECT_EQ(ProgramMain(hooks), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"splash 3.04.05", "login users.bin", "loop shown"}));
    EXPECT_EQ(Language::Current().Base(), 27000);
}

TEST_F(ProgramStart, CancelledLanguageEndsWithoutLogin)
{
    // A cancelled language dialog still returns 0. The splash appears, but no login or loop
    // follows.
    EXPECT_EQ(ProgramMain(hooks), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"language", "splash 3.04.05"}));
}

TEST_F(ProgramStart, MissingUsersFileIsReportedAndEndsTheProgram)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    // With the users file gone and no installed copy anywhere, the start warns and ends.
    QFile::remove(QString::fromStdString(usersFile));
    ScriptedMessages messages;
    EXPECT_EQ(ProgramMain(hooks), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"splash 3.04.05"}));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("VIT-Manager"));
    // The warning names the missing file with native separators.
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("Error, nor find user setting file.\n\n") +
                                          QDir::toNativeSeparators(QString::fromStdString(usersFile)));
}

TEST_F(ProgramStart, InstalledUsersFileStandsInForAMissingOne)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    QFile::remove(QString::fromStdString(usersFile));
    // An insusers.bin in the program folder is taken when users.bin is missing.
    testing_env::WriteFile(platform::ProgramFolder::Path() + "insusers.bin", "installed");
    EXPECT_EQ(ProgramMain(hooks), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"splash 3.04.05", "login users.bin", "loop shown"}));
    // Its content ends up in users.bin, so login and the loop run as usual.
    EXPECT_EQ(testing_env::ReadFile(usersFile), "installed");
}

// The program folder named by VITM_PROGRAM_DIR (as every test runs) is not where the program
// is installed: the first start still finds the users file of a new installation in the data
// folder of the installation and leaves that file in place.
TEST_F(ProgramStart, FirstStartFindsTheInstallationsUsersFileWhereverTheProgramFolderIs)
{
    // The test only means something while the program folder is redirected by this variable.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("VITM_PROGRAM_DIR"));
    LanguageScope language(27000);
    WriteLanguageBase();
    QFile::remove(QString::fromStdString(usersFile));
    QTemporaryDir prefix;
    // The data folder is laid out as share/vit-manager under a temporary prefix.
    const std::string dataFolder = prefix.path().toStdString() + "/share/vit-manager/";
    QDir().mkpath(QString::fromStdString(dataFolder));
    testing_env::WriteFile(dataFolder + "insusers.bin", "installed");
    const std::string before = platform::ShippedFiles::DataFolder();
    // The data folder is swapped for this run only and restored right after ProgramMain, so later
    // tests see the real one.
    platform::ShippedFiles::SetDataFolderForTesting(dataFolder);
    ScriptedMessages messages;
    EXPECT_EQ(ProgramMain(hooks), 0);
    platform::ShippedFiles::SetDataFolderForTesting(before);
    EXPECT_EQ(events, (std::vector<std::string>{"splash 3.04.05", "login users.bin", "loop shown"}));
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(testing_env::ReadFile(usersFile), "installed");
    // The installation's file is copied, not moved: it is still in the data folder afterwards.
    EXPECT_EQ(testing_env::ReadFile(dataFolder + "insusers.bin"), "installed");
}

TEST_F(ProgramStart, CancelledLoginEndsWithoutAMessage)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    // A failed login ends the start after the login step, with no message box.
    loginResult = false;
    ScriptedMessages messages;
    EXPECT_EQ(ProgramMain(hooks), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"splash 3.04.05", "login users.bin"}));
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(ProgramStart, AfterTheLoginTheStartTimersHandOverToTheDispatcher)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    // With this argument the start delay timer is already running when the loop begins.
    hooks.Arguments = {"/ONLINE=1"};
    hooks.MainFormCreated = [this](TMainForm &form) {
        mainForm = &form;
        TMainForm::StartHooks start;
        // The welcome dialog runs when the start timers hand over. It records whether auto closure
        // is allowed at that moment.
        start.RunWelcomeDialog = [this] {
            events.push_back(std::string("welcome ") + (mainForm->AutoClosureAllowed() ? "allowed" : "suspended"));
            // A zero-delay single shot closes the form and quits after the welcome hook has
            // returned, so the real event loop can end.
            QTimer::singleShot(0, mainForm, [this] {
                mainForm->close();
                QCoreApplication::quit();
            });
            return 0;
        };
        form.SetStartHooks(start);
    };
    hooks.RunMessageLoop = [this] {
        // These checks run before exec: the delay timer is active and auto closure is still
        // allowed.
        EXPECT_TRUE(mainForm->Timer(TimerId::StartDelayTimer)->isActive());
        EXPECT_TRUE(mainForm->AutoClosureAllowed());
        QTimer::singleShot(5000, mainForm, &QWidget::close); // safety net
        // Once the last window closes, exec returns, including when only the safety net closes it.
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);
        // A real event loop is needed so that the start timers fire.
        return QApplication::exec();
    };
    EXPECT_EQ(ProgramMain(hooks), 0);
    // "welcome suspended": auto closure is held off while the welcome dialog runs, although it was
    // allowed when the loop began.
    EXPECT_EQ(events, (std::vector<std::string>{"splash 3.04.05", "login users.bin", "welcome suspended"}));
}

TEST_F(ProgramStart, CommunicationLogHoldsTheCloseAndDestroyLinesInOrder)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    hooks.Arguments = {"/GOL=start.log"};
    const std::string log = platform::ProgramFolder::Path() + "start.log";
    QFile::remove(QString::fromStdString(log));
    EXPECT_EQ(ProgramMain(hooks), 0);
    const std::string text = testing_env::ReadFile(log);
    // Each line is searched from where the previous one was found, so the loop checks the order
    // and not just that the lines are present.
    size_t at = 0;
    for (const char *line : {"Save Registr", "Form Close OK", "FileTree.Clear", "Soubory.Free", "Nastaveni.Free",
                             "Form destroy OK"}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << text;
        at = found;
    }
    // The log is removed so the next run of this test starts from an empty file.
    QFile::remove(QString::fromStdString(log));
}

} // namespace

TEST_F(ProgramStart, WithoutALoginHookTheUsersFileLogsItsOnlyUserInAndSetsTheMenus)
{
    // The language base is set on each pass of the loop below. WriteLanguageBase stores it so that
    // no dialog appears.
    LanguageScope language;
    struct Case {
        const char *rights;
        bool usersMenu;
    };
    // The first rights string has X only in the first place and expects the users menu. The second
    // has X everywhere but the first place and expects the password menu instead.
    for (const Case c : {Case{"X       ", true}, Case{" XXXXXXX", false}}) {
        SCOPED_TRACE(c.rights);
        Language::Current().SetBase(27000);
        WriteLanguageBase();
        TManUsers users;
        TManUser only;
        only.Name = "Pokladni";
        only.Rights = c.rights;
        users.Users.push_back(only);
        // A real users file with one user is written over the fixture's file.
        ASSERT_TRUE(users.Save(usersFile));
        // With no Login hook, ProgramMain logs in by itself; the test expects the file's only user
        // without any prompt.
        hooks.Login = nullptr;
        events.clear();
        // The starting values are the opposite of what is expected, so a loop hook that never runs
        // fails the checks.
        bool usersMenuVisible = !c.usersMenu;
        bool passwordMenuVisible = c.usersMenu;
        bool passwordMenuEnabled = false;
        std::string loggedIn;
        hooks.RunMessageLoop = [&] {
            events.push_back("loop");
            usersMenuVisible = mainForm->findChild<QAction *>(QStringLiteral("UsersMenu"))->isVisible();
            passwordMenuVisible = mainForm->findChild<QAction *>(QStringLiteral("HesloMenu"))->isVisible();
            passwordMenuEnabled = mainForm->findChild<QAction *>(QStringLiteral("HesloMenu"))->isEnabled();
            loggedIn = mainForm->CurrentUser().Name;
            mainForm->close();
            return 0;
        };
        EXPECT_EQ(ProgramMain(hooks), 0);
        // No "login" event appears, because the recording hook is gone.
        EXPECT_EQ(events, (std::vector<std::string>{"splash 3.04.05", "loop"}));
        EXPECT_EQ(loggedIn, "Pokladni");
        EXPECT_EQ(usersMenuVisible, c.usersMenu);
        EXPECT_EQ(passwordMenuVisible, !c.usersMenu);
        EXPECT_EQ(passwordMenuEnabled, !c.usersMenu); // a hidden action reports itself disabled
    }
}

// A second program on the same program folder says so and ends before any window: the first
// one holds the folder's instance lock as long as it runs.
TEST_F(ProgramStart, ASecondProgramOnTheSameFolderSaysSoAndEnds)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    {
        bool busy = false;
        std::string error;
        // The test holds the instance lock itself, as a first running program would.
        const auto first =
            platform::FileLock::TakeInstance(platform::StaleTemporaries::InstanceLockPath(), &busy, &error);
        ASSERT_TRUE(first) << error;
        ScriptedMessages messages;
        // The blocked start returns 1, makes no window and runs no hook.
        EXPECT_EQ(ProgramMain(hooks), 1);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(mainForm, nullptr);
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
        EXPECT_EQ(messages.asked[0].text,
                  QStringLiteral(
                      "The program is already running on the same program folder. This start ends here."));
    }
    // Once the first has ended, the next start runs as ever.
    ScriptedMessages messages;
    // When the block above ends, the lock is released, and the next start runs the whole way.
    EXPECT_EQ(ProgramMain(hooks), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"splash 3.04.05", "login users.bin", "loop shown"}));
    EXPECT_TRUE(messages.asked.empty());
}

// A double-click on a data file while the program runs: the second start hands the file to the
// running program, which opens it through File -> Open's guard and shows it.
TEST_F(ProgramStart, ARunningProgramOpensTheFileASecondStartHandsOver)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    const std::string folder = platform::ProgramFolder::Path();
    const std::string file = folder + "handed.zfd";
    // Saves a new data set as a real file for the second start to hand over.
    ZefaDataFile::Save(*FileCommands::BuildNewSet("ECR 904F", false, {}), file);
    hooks.MainFormCreated = [this](TMainForm &form) {
        mainForm = &form;
        // Every dialog the form would run is answered Rejected without being shown, so opening the
        // handed file cannot block the loop.
        form.SetDialogRunnerForTesting([](QDialog &) { return int(QDialog::Rejected); });
    };
    bool handed = false;
    QString title;
    hooks.RunMessageLoop = [&] {
        // The second start runs as a process of its own would: apart from this one's loop.
        std::thread second([&] { handed = InstanceChannel::HandOver(folder, platform::Path(file)); });
        // The timer checks every 20 ms until the open set is the handed file, or until 10 s have
        // passed. Then it keeps the title and closes the form, which lets exec return.
        QTimer watch;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const TSoubory *set = mainForm->OpenSet();
            if ((set && set->FileName == file) || waited.elapsed() > 10000) {
                title = mainForm->windowTitle();
                mainForm->close();
            }
        });
        watch.start(20);
        const int code = QApplication::exec();
        // The thread is joined after exec and before handed is read.
        second.join();
        return code;
    };
    ScriptedMessages messages;
    EXPECT_EQ(ProgramMain(hooks), 0);
    EXPECT_TRUE(handed);
    // The window title names the handed file once it is open.
    EXPECT_TRUE(title.contains(QStringLiteral("handed.zfd"))) << title.toStdString();
}

// The second start itself: with the folder's lock taken and a running program at the socket, it
// hands over the file its command line names and ends without a window or a word.
TEST_F(ProgramStart, ASecondStartHandsItsFileOverAndEnds)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    const std::string folder = platform::ProgramFolder::Path();
    const std::string file = folder + "second.zfd";
    testing_env::WriteFile(file, "x");
    bool busy = false;
    std::string error;
    // The lock is taken here so that ProgramMain sees a program already running on the folder.
    const auto first = platform::FileLock::TakeInstance(platform::StaleTemporaries::InstanceLockPath(), &busy, &error);
    ASSERT_TRUE(first) << error;
    // The running program's door, served by a loop of its own.
    QThread running;
    // The channel is moved to its own thread, so its socket is served while ProgramMain holds this
    // thread.
    auto *channel = new InstanceChannel;
    channel->moveToThread(&running);
    std::string got = "nothing";
    QObject::connect(channel, &InstanceChannel::FileHanded, channel,
                     [&got](const platform::Path &path) { got = path.Native(); }, Qt::DirectConnection);
    // The channel is deleted in its own thread once that thread's loop ends.
    QObject::connect(&running, &QThread::finished, channel, &QObject::deleteLater);
    running.start();
    bool listening = false;
    // A blocking queued call runs Listen in the channel's thread and waits, so listening and error
    // are set before the ASSERT.
    QMetaObject::invokeMethod(channel, [&] { listening = channel->Listen(folder, &error); },
                              Qt::BlockingQueuedConnection);
    ASSERT_TRUE(listening) << error;

    hooks.Arguments = {"FILE", file};
    ScriptedMessages messages;
    // A successful hand-over returns 0, not the 1 of a plain blocked start, and shows nothing.
    EXPECT_EQ(ProgramMain(hooks), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(mainForm, nullptr);
    EXPECT_TRUE(messages.asked.empty());
    // The thread is stopped and waited for before got is checked.
    running.quit();
    running.wait();
    EXPECT_EQ(got, file);
}

// A program killed in the middle of a write left its temporary files; the next start removes
// the program's own ones from before it, logs each, and leaves every other file alone: also
// other programs' files of generic names, two hours old, in the folders the user chose.
TEST_F(ProgramStart, StaleTemporariesOfAKilledRunGoAtTheNextStart)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    const std::string folder = platform::ProgramFolder::Path();
    QTemporaryDir journal, backup;
    // The journal folder and the backup zip's folder are stored so that the cleanup also looks
    // there.
    platform::Registry().WritePath("ZurnalDir", platform::Path(journal.path().toStdString()));
    platform::Registry().WritePath("ZalohaLekar",
                                   platform::Path(backup.filePath(QStringLiteral("z.zip")).toStdString()));
    QDir().mkpath(QString::fromStdString(folder + "Uzaverky"));
    // These names follow the program's own temporary patterns in the program folder, its Uzaverky
    // folder and the journal folder.
    const std::vector<std::string> stale = {folder + ".vitm~Uzaverky.bin.999999.0.tmp",
                                            folder + "Uzaverky/.vitm~P05_090203_070409.uzv.999999.3.tmp",
                                            folder + "vitm~arcA1b2C3.tmp", folder + "ZalohaLekar.tmp",
                                            journal.path().toStdString() + "/.vitm~j.zur.999999.0.tmp"};
    std::vector<std::string> kept = {folder + "Uzaverky.bin", folder + "notes.tmp", folder + ".hidden.tmp"};
    // Look-alike names from other programs are planted in each of the three folders and must
    // survive.
    for (const QString &other : {journal.path(), backup.path(), QString::fromStdString(folder)})
        for (const char *name : {"download.zip.part", "report.ZIP.part", "arcAbC123.tmp", ".foo.999999.1.tmp",
                                 ".data.zfd.4000000.0.tmp"})
            kept.push_back(QDir(other).filePath(QString::fromUtf8(name)).toStdString());
    // Every planted file gets the same modification time, two hours back, so age alone cannot tell
    // the stale files from the kept ones.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-7200);
    std::vector<std::string> planted = stale;
    planted.insert(planted.end(), kept.begin(), kept.end());
    for (const std::string &path : planted) {
        testing_env::WriteFile(path, "x");
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(before, QFileDevice::FileModificationTime));
    }
    // The application log is removed so that only this start's lines are read below.
    QFile::remove(QString::fromStdString(AppLogFileName()));
    EXPECT_EQ(ProgramMain(hooks), 0);
    platform::Registry().DeleteValue("ZurnalDir");
    platform::Registry().DeleteValue("ZalohaLekar");
    for (const std::string &path : stale)
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << path;
    for (const std::string &path : kept) {
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path))) << path;
        QFile::remove(QString::fromStdString(path));
    }
    const std::string log = testing_env::ReadFile(AppLogFileName());
    for (const std::string &path : stale)
        EXPECT_NE(log.find("\"" + path + "\""), std::string::npos) << log;
}

// A lock that cannot be taken for any cause but a running program (here a link planted in its
// place) ends the start with the cause in the user's language; the file the link names keeps
// its bytes.
TEST_F(ProgramStart, AnInstanceLockThatCannotBeTakenEndsTheStartWithItsCause)
{
    LanguageScope language(27000);
    WriteLanguageBase();
    const std::string lock = platform::StaleTemporaries::InstanceLockPath();
    const std::string precious = platform::ProgramFolder::Path() + "precious.txt";
    testing_env::WriteFile(precious, "keep me");
    QFile::remove(QString::fromStdString(lock));
    // The lock file is replaced by a symbolic link to precious.txt.
    ASSERT_TRUE(QFile::link(QString::fromStdString(precious), QString::fromStdString(lock)));
    ScriptedMessages messages;
    const int result = ProgramMain(hooks);
    // The link is removed before any check, so a failing ASSERT cannot leave it in place.
    QFile::remove(QString::fromStdString(lock));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(
        messages.asked[0].text.startsWith(QStringLiteral("The program cannot lock its program folder (")))
        << messages.asked[0].text.toStdString();
    // The message states the cause, a symbolic link, after the fixed opening text.
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("symbolic link")));
    // Taking the lock did not write through the link.
    EXPECT_EQ(testing_env::ReadFile(precious), "keep me");
    QFile::remove(QString::fromStdString(precious));
}
