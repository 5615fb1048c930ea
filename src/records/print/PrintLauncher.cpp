/*
 * Carries out the viewer hand-off: Launch runs FindViewer, ChooseFile, an atomic write and the
 * starter in that order and stops at the first failure, which Warn reports under its UI string id.
 * Every folder and environment variable comes from the PrintEnvironment the launcher holds, so a
 * launcher sees only what it was given. Writable places are found with CanCreateFile, which
 * creates and removes probe files and leaves existing files untouched.
 */
#include "records/print/PrintLauncher.h"

#include "model/text/LangStrings.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "records/print/PrintHelpers.h"
#include "records/print/PrintText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>

#include <unistd.h>

namespace {

constexpr const char *kViewerName = "Tiskomat";
constexpr int kTitleId = 129;
constexpr int kNoViewerId = 130;
constexpr int kNoFileId = 128;
constexpr int kStartFailedId = 1962;

std::string WithSlash(std::string folder)
{
    // An empty folder stays empty, which the callers test to skip that place; appending '/' would
    // turn it into the root folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool IsFile(const std::string &path)
{
    const QFileInfo info(QString::fromStdString(path));
    return info.exists() && !info.isDir();
}

// A folder is writable when a file of a name no one uses can be created and removed there.
bool FolderWritable(const std::string &folder)
{
    // The process id and this counter make each probe name differ from the probes of earlier calls
    // and of other running copies.
    static std::atomic<unsigned> counter{0};
    return CanCreateFile(folder + ".vitm-probe-" + std::to_string(getpid()) + "-" +
                         std::to_string(counter++));
}

} // namespace

bool ProcessViewerStarter::StartDetached(const std::string &program,
                                         const std::vector<std::string> &arguments, std::string &cause)
{
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    QStringList args;
    for (const std::string &arg : arguments)
        args << QString::fromStdString(arg);
    process.setArguments(args);
    if (process.startDetached())
        return true;
    cause = process.errorString().toStdString();
    if (cause.empty())
        cause = "Unknown error";
    return false;
}

PrintEnvironment PrintEnvironment::Current()
{
    PrintEnvironment env;
    env.ProgramFolder = platform::ProgramFolder::Path();
    // Without an application object there is no executable folder to ask for, so the current
    // folder is used.
    env.ExecutableFolder =
        WithSlash(QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString()
                                               : QDir::currentPath().toStdString());
    env.CacheFolder =
        WithSlash(QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString());
    env.Variable = [](const char *name) { return qEnvironmentVariable(name).toStdString(); };
    return env;
}

PrintLauncher::PrintLauncher(IPrintMessagePort &messages, IViewerStarter &starter,
                             PrintEnvironment environment)
    : m_messages(messages), m_starter(starter), m_env(std::move(environment))
{}

std::string PrintLauncher::FindViewer() const
{
    const std::string forced = m_env.Variable ? m_env.Variable("VITM_PRINT_VIEWER") : std::string();
    // A set variable decides alone: when it names no file the result is empty, and the program and
    // executable folders are not tried.
    if (!forced.empty())
        return IsFile(forced) ? forced : std::string();
    const std::string beside = WithSlash(m_env.ProgramFolder) + kViewerName;
    if (!m_env.ProgramFolder.empty() && IsFile(beside))
        return beside;
    const std::string executable = WithSlash(m_env.ExecutableFolder) + kViewerName;
    if (!m_env.ExecutableFolder.empty() && IsFile(executable))
        return executable;
    return {};
}

bool PrintLauncher::CheckViewer()
{
    if (!FindViewer().empty())
        return true;
    Warn(kNoViewerId);
    return false;
}

std::string PrintLauncher::ChooseFile() const
{
    const std::string program = WithSlash(m_env.ProgramFolder);
    // The program folder is tested with a probe name rather than tisk.tmp itself, while $TEMP and
    // the cache folder are tested with zefatisk.tmp directly.
    if (!program.empty() && FolderWritable(program))
        return program + "tisk.tmp";
    const std::string temp = m_env.Variable ? WithSlash(m_env.Variable("TEMP")) : std::string();
    if (!temp.empty() && CanCreateFile(temp + "zefatisk.tmp"))
        return temp + "zefatisk.tmp";
    const std::string cache = WithSlash(m_env.CacheFolder);
    if (!cache.empty()) {
        // The cache folder is the user's own: no one else may read the prints there.
        const QString folder = QString::fromStdString(cache);
        // mkpath also succeeds on a folder that already exists, so the owner-only permissions are
        // applied again each time the cache is chosen.
        if (QDir().mkpath(folder))
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (CanCreateFile(cache + "zefatisk.tmp"))
            return cache + "zefatisk.tmp";
    }
    return {};
}

PrintLauncher::Result PrintLauncher::Launch(const PrintText &text)
{
    // The viewer is looked for first, so no file is written when there is nothing to show it.
    const std::string viewer = FindViewer();
    if (viewer.empty()) {
        Warn(kNoViewerId);
        return Result::NoViewer;
    }
    const std::string file = ChooseFile();
    if (file.empty()) {
        Warn(kNoFileId);
        return Result::NoFile;
    }
    platform::AtomicFile::Options options;
    options.followLinks = false;
    options.sync = false; // a scratch file the viewer reads at once
    std::string error;
    if (!platform::AtomicFile::Write(file, text.FileBytes(), options, &error, nullptr)) {
        Warn(kNoFileId, platform::FromQ(QString::fromStdString(error)));
        return Result::WriteFailed;
    }
    // The viewer gets an absolute path, so a relative program or cache folder resolves from this
    // process's current folder, not the viewer's.
    const std::string absolute = QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString();
    std::string cause;
    if (!m_starter.StartDetached(viewer, {"FILE", absolute}, cause)) {
        Warn(kStartFailedId, platform::FromQ(QString::fromStdString(cause)));
        return Result::StartFailed;
    }
    return Result::Started;
}

void PrintLauncher::Warn(int textId, const std::string &cause)
{
    std::string text = LoadLangString(textId);
    if (!cause.empty()) {
        // Only the first "%s" takes the cause; a text without one gets the cause after a blank
        // line, and an empty cause leaves the text, any "%s" included, unchanged.
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, cause);
        else
            text += "\n\n" + cause;
    }
    m_messages.PrintWarning(LoadLangString(kTitleId), text);
}

PrintLauncher::Result PrintTextViaViewer(const PrintText &text, IPrintMessagePort &messages)
{
    ProcessViewerStarter starter;
    return PrintLauncher(messages, starter).Launch(text);
}
