#include "mainwindow/UsersFileInstall.h"

#include <QFile>
#include <QString>

UsersFileInstall::Outcome UsersFileInstall::Apply(const std::string &programFolder)
{
    const QString installed = QString::fromStdString(programFolder + "insusers.bin");
    const QString users = QString::fromStdString(UsersFileName(programFolder));
    if (!QFile::exists(installed))
        return Outcome::None;
    if (!QFile::exists(users))
        return QFile::rename(installed, users) ? Outcome::Renamed : Outcome::Failed;
    return QFile::remove(installed) ? Outcome::Deleted : Outcome::Failed;
}
