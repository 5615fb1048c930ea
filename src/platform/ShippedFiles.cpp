/*
 * Finds data files shipped with the program by searching, in order, the program folder, the
 * executable's folder and the data folder under the install prefix. Every folder string ends in
 * '/', and a test override replaces the computed data folder.
 */
#include "platform/ShippedFiles.h"

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

std::string &DataFolderOverride()
{
    static std::string folder;
    return folder;
}

std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string ExecutableFolder()
{
    // Without an application object, applicationDirPath cannot be used, so the current directory
    // stands in.
    const QString folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return WithSlash(folder.toStdString());
}

} // namespace

std::string ShippedFiles::DataFolder()
{
    if (!DataFolderOverride().empty())
        return DataFolderOverride();
    const QString prefix =
        QDir::cleanPath(QString::fromStdString(ExecutableFolder()) + QStringLiteral("/.."));
    return WithSlash(QDir(prefix).filePath(QString::fromLatin1(DataFolderBelowPrefix)).toStdString());
}

std::vector<std::string> ShippedFiles::Folders()
{
    std::vector<std::string> folders;
    for (const std::string &folder : {ProgramFolder::Path(), ExecutableFolder(), DataFolder()}) {
        // Folders are cleaned and slashed before the duplicate check, so two spellings of one
        // folder count once.
        const std::string clean = WithSlash(QDir::cleanPath(QString::fromStdString(folder)).toStdString());
        if (std::find(folders.begin(), folders.end(), clean) == folders.end())
            folders.push_back(clean);
    }
    return folders;
}

std::string ShippedFiles::Find(const std::string &relativePath)
{
    return Find(relativePath, Folders());
}

std::string ShippedFiles::Find(const std::string &relativePath, const std::vector<std::string> &folders)
{
    for (const std::string &folder : folders) {
        // An empty folder would become "/" after WithSlash and make relativePath absolute from the
        // filesystem root.
        if (folder.empty())
            continue;
        const QFileInfo file(QString::fromStdString(WithSlash(folder) + relativePath));
        // isFile rejects folders. The first folder that has the file wins, so earlier folders
        // override the shipped files.
        if (file.isFile())
            return file.absoluteFilePath().toStdString();
    }
    return {};
}

void ShippedFiles::SetDataFolderForTesting(const std::string &folder)
{
    // An empty string clears the override; any other folder is stored with a trailing slash.
    DataFolderOverride() = folder.empty() ? std::string() : WithSlash(folder);
}

} // namespace platform
