/*
 * Chooses the folder for the program's own files, creates it when needed and remembers why
 * creating it failed. Path tries an environment override first, then the executable's folder, then
 * the per-user data folder. Each MakeFolder call replaces the shared problem text under a mutex,
 * and Problem reads that text. ExecutableName checks a static override string before asking Qt.
 */
#include "platform/ProgramFolder.h"

#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

#include <sys/stat.h>

namespace platform {

namespace {

std::string &ExecutableOverride()
{
    static std::string name;
    return name;
}

std::string WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path.toStdString();
}

std::mutex &ProblemMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string &LastProblem()
{
    static std::string problem;
    return problem;
}

// Makes a folder with its parents; the first that cannot be made, and why, goes to Problem().
void MakeFolder(const QString &path)
{
    std::string problem;
    const std::string whole = QDir::cleanPath(QDir(path).absolutePath()).toStdString();
    // Walks the absolute path one component at a time, starting past the leading '/'. For "/a/b"
    // it checks "/a" and then "/a/b"; the last pass has end at npos and takes the whole path.
    for (size_t end = whole.find('/', 1);; end = whole.find('/', end + 1)) {
        const std::string part = whole.substr(0, end);
        struct stat info {};
        if (::stat(part.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                problem = "Cannot create folder " + whole + ": " + part + " is not a folder";
                break;
            }
        } else if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            problem = "Cannot create folder " + part + ": " + AtomicFile::ErrnoText(errno);
            break;
        }
        if (end == std::string::npos)
            break;
    }
    const std::lock_guard<std::mutex> lock(ProblemMutex());
    // A success stores an empty text, so Problem is cleared again after a later successful call.
    LastProblem() = problem;
}

} // namespace

std::string ProgramFolder::Problem()
{
    const std::lock_guard<std::mutex> lock(ProblemMutex());
    return LastProblem();
}

std::string ProgramFolder::Path()
{
    const QString forced = qEnvironmentVariable("VITM_PROGRAM_DIR");
    if (!forced.isEmpty()) {
        MakeFolder(forced);
        return WithSlash(QDir(forced).absolutePath());
    }
    // Without an application object, the current folder stands in for the executable's folder.
    QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                  : QDir::currentPath();
    QFileInfo info(exeDir);
    // The canonical path resolves links, so a folder reached through a link into a system prefix
    // still counts as a system folder. This branch makes no folder and leaves Problem as it was.
    if (info.isDir() && info.isWritable() && !InSystemPrefix(info.canonicalFilePath().toStdString()))
        return WithSlash(exeDir);
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/Ferrovant/VIT-Manager");
    MakeFolder(data);
    return WithSlash(data);
}

bool ProgramFolder::InSystemPrefix(const std::string &folder)
{
    for (const char *prefix : {"/usr", "/opt", "/bin", "/sbin", "/lib"}) {
        const std::string p(prefix);
        // The prefix must end at a '/' or at the end of the string, so "/usr" and "/usr/local/bin"
        // match while "/usrdata" and "/optional" do not.
        if (folder.compare(0, p.size(), p) == 0 && (folder.size() == p.size() || folder[p.size()] == '/'))
            return true;
    }
    return false;
}

std::string ProgramFolder::ExecutableName()
{
    if (!ExecutableOverride().empty())
        return ExecutableOverride();
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    return "vit-manager";
}

std::string ProgramFolder::ExecutableBaseName()
{
    std::string name = ExecutableName();
    // The name must be longer than four bytes, so a name that is just ".exe" stays as it is. The
    // suffix compares without regard to case, so "TOOL.EXE" gives "TOOL".
    if (name.size() > 4) {
        std::string tail = name.substr(name.size() - 4);
        for (char &c : tail)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".exe")
            name.resize(name.size() - 4);
    }
    return name;
}

void ProgramFolder::SetExecutableNameForTesting(const std::string &name) { ExecutableOverride() = name; }

} // namespace platform
