#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

} // namespace

std::string ProgramFolder::Path()
{
    const QString forced = qEnvironmentVariable("VITM_PROGRAM_DIR");
    if (!forced.isEmpty()) {
        QDir().mkpath(forced);
        return WithSlash(QDir(forced).absolutePath());
    }
    QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                  : QDir::currentPath();
    QFileInfo info(exeDir);
    if (info.isDir() && info.isWritable() && !InSystemPrefix(info.canonicalFilePath().toStdString()))
        return WithSlash(exeDir);
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/Ferrovant/VIT-Manager");
    QDir().mkpath(data);
    return WithSlash(data);
}

bool ProgramFolder::InSystemPrefix(const std::string &folder)
{
    for (const char *prefix : {"/usr", "/opt", "/bin", "/sbin", "/lib"}) {
        const std::string p(prefix);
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
