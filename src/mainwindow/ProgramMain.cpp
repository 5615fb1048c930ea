#include "mainwindow/ProgramMain.h"

#include "mainwindow/ProgramVersion.h"
#include "mainwindow/TLanguageDialog.h"
#include "mainwindow/TStartForm.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/file/InstanceChannel.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "platform/FileLock.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/SerialDevices.h"
#include "platform/StaleTemporaries.h"
#include "records/surgery/ReceiptBackup.h"
#include "widgets/GridTitleEliding.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Keeps the hourglass until the windows exist, also on a way out by an exception.
class StartUpWaitCursor {
public:
    StartUpWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~StartUpWaitCursor() { Release(); }
    void Release()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

constexpr int SecondInstanceTextId = 1250;
constexpr int NoInstanceLockTextId = 1251;
constexpr int OtherUsersInstanceTextId = 1860;

// A second start on the folder of a running program: the running program of this user takes
// the data file the command line names and comes to the front. True when it did.
bool HandOverToRunningProgram(const std::vector<std::string> &arguments)
{
    const std::string file = CommandLine::Parse(arguments).StartFileName;
    const bool isFile = !file.empty() && std::filesystem::is_regular_file(platform::Path(file).Fs());
    return InstanceChannel::HandOver(platform::ProgramFolder::Path(), isFile ? platform::Path(file) : platform::Path());
}

// Why this start ends: the program runs on the folder, under another user when the lock's
// holder is one.
std::string SecondInstanceText(const std::string &lockPath)
{
    const std::string holder = platform::FileLock::HolderUser(lockPath);
    if (holder.empty() || holder == platform::SerialDevices::UserName())
        return LoadLangString(SecondInstanceTextId);
    return FillPlaceholders(LoadLangString(OtherUsersInstanceTextId), {holder});
}

// Where the program's own temporary files may have stayed: beside the program (also the
// archive streams of the surgery backup), its closures, the accounting folders of the register
// entries, the journal folder and the backup's target. Not the system's temporary folder: other
// programs' files of the same names may be there.
std::vector<std::string> StartTemporaryFolders()
{
    const std::string program = platform::ProgramFolder::Path();
    std::vector<std::string> folders{program, program + "Uzaverky/"};
    platform::Registry registry;
    for (const char *value : {"ZurnalDir", "ZalohaLekar"}) {
        const std::string folder = registry.ReadPath(value).Native();
        if (!folder.empty())
            folders.push_back(QFileInfo(QString::fromStdString(folder)).isDir()
                                  ? folder
                                  : QFileInfo(QString::fromStdString(folder)).path().toStdString());
    }
    TNastaveni settings;
    if (QFileInfo::exists(QString::fromStdString(TNastaveni::IniFileName())) && settings.Load().Ok) {
        for (const TMoneyPokladna &entry : settings.MoneyPokladny) {
            folders.push_back(entry.Import.Native());
            folders.push_back(entry.Export.Native());
        }
    }
    return folders;
}

} // namespace

int ProgramMain(const ProgramHooks &hooks)
{
    // The run's communication log: the main window names its file from the command line, and
    // the lines of its closing still go there.
    CommLog commLog;
    const CommLog::Use inCommLog(commLog);
    StartUpWaitCursor cursor;
    widgets::GridTitleEliding::Install();

    ReadLanguageBase();
    if (Language::Current().Base() == 0) {
        TLanguageDialog dialog;
        if (hooks.RunLanguageDialog)
            hooks.RunLanguageDialog(dialog);
        else
            dialog.exec();
    }

    // One program per program folder: two would rewrite the same settings, closure index and
    // sent-PLU lists and run the same registers' closures twice. The lock goes with the process.
    bool busy = false;
    std::string lockError;
    const std::unique_ptr<platform::FileLock> instance =
        platform::FileLock::TakeInstance(platform::StaleTemporaries::InstanceLockPath(), &busy, &lockError);
    if (busy) {
        cursor.Release();
        if (HandOverToRunningProgram(hooks.Arguments))
            return 0;
        widgets::ShowWarning(nullptr, platform::ToQ(TMainForm::ProductName()),
                             platform::ToQ(SecondInstanceText(platform::StaleTemporaries::InstanceLockPath())));
        return 1;
    }
    // Unlocked, a second program would start beside this one unseen: a folder where the lock
    // cannot be taken is no place to run.
    if (!instance) {
        // A folder that could not be made is the cause; the lock's own error only follows from it.
        const std::string problem = platform::ProgramFolder::Problem();
        const std::string cause =
            platform::FromQ(QString::fromStdString(problem.empty() ? lockError : problem + "; " + lockError));
        AppendLogFile("!!!", cause);
        cursor.Release();
        widgets::ShowWarning(nullptr, platform::ToQ(TMainForm::ProductName()),
                             platform::ToQ(FillPlaceholders(LoadLangString(NoInstanceLockTextId), {cause})));
        return 1;
    }
    // What a killed run left of its temporary files goes now; only files from before this
    // start, so a tool at work beside the program keeps its own.
    for (const std::string &path : platform::StaleTemporaries::Remove(
             StartTemporaryFolders(), platform::StaleTemporaries::Threshold(),
             {platform::ProgramFolder::Path() + ReceiptBackup::TempArchiveName}))
        AppendLogFile("   ",
                      platform::FromQ(QString::fromUtf8("Odstraněn dočasný soubor \"%1\" přerušeného zápisu.")
                                          .arg(QDir::toNativeSeparators(QString::fromStdString(path)))));

    auto splash = std::make_unique<TStartForm>();
    splash->VerzeLabel()->setText(QString::fromLatin1(kProgramVersion));
    splash->show();
    splash->repaint();
    if (hooks.SplashShown)
        hooks.SplashShown(*splash);

    int exitCode = 0;
    {
        TMainForm mainForm(hooks.Arguments);
        if (hooks.Login)
            mainForm.SetLoginHook(hooks.Login);
        if (hooks.MainFormCreated)
            hooks.MainFormCreated(mainForm);
        cursor.Release();
        if (Language::Current().Base() != 0) {
            mainForm.RestoreLayout();
            if (mainForm.StartAfterLogin()) {
                splash->hide();
                mainForm.ShowRestored();
                // A second start of this user on this folder hands its data file over here.
                InstanceChannel channel;
                std::string channelError;
                if (channel.Listen(platform::ProgramFolder::Path(), &channelError))
                    QObject::connect(&channel, &InstanceChannel::FileHanded, &mainForm,
                                     [&mainForm](const platform::Path &file) { mainForm.TakeHandedFile(file); });
                else
                    AppendLogFile("   ", platform::FromQ(QString::fromStdString(channelError)));
                exitCode = hooks.RunMessageLoop ? hooks.RunMessageLoop() : QApplication::exec();
            }
        }
    }
    splash->hide();
    splash.reset();
    return exitCode;
}
