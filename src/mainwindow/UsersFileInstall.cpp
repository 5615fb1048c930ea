#include "mainwindow/UsersFileInstall.h"

#include "platform/AtomicFile.h"
#include "platform/ShippedFiles.h"

#include <QFile>
#include <QString>

UsersFileInstall::Outcome UsersFileInstall::Apply(const std::string &programFolder)
{
    return Apply(programFolder, platform::ShippedFiles::DataFolder() + InstalledFileName);
}

UsersFileInstall::Outcome UsersFileInstall::Apply(const std::string &programFolder,
                                                  const std::string &shippedTemplate)
{
    const QString installed = QString::fromStdString(programFolder + InstalledFileName);
    const QString users = QString::fromStdString(UsersFileName(programFolder));
    if (QFile::exists(installed)) {
        if (!QFile::exists(users))
            return QFile::rename(installed, users) ? Outcome::Renamed : Outcome::Failed;
        return QFile::remove(installed) ? Outcome::Deleted : Outcome::Failed;
    }
    const QString shipped = QString::fromStdString(shippedTemplate);
    if (QFile::exists(users) || shipped.isEmpty() || !QFile::exists(shipped))
        return Outcome::None;
    QFile source(shipped);
    if (!source.open(QIODevice::ReadOnly))
        return Outcome::Failed;
    const QByteArray bytes = source.readAll();
    // Whole or not at all: a half-copied users file would lock the shop out at the next start.
    return platform::AtomicFile::Write(UsersFileName(programFolder), bytes.toStdString()) ? Outcome::Copied
                                                                                          : Outcome::Failed;
}
