#include "platform/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUrl>
#include <cstdio>

namespace platform {

bool MoveToTrash(const std::string &path)
{
    const QFileInfo source(QString::fromStdString(path));
    if (!source.exists() && !source.isSymLink())
        return false;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    const QString trash = dataHome + QStringLiteral("/Trash");
    if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info")))
        return false;
    // A free name in the trash; its info file is made exclusively, so two deletions never share one.
    const QString base = source.fileName();
    for (int n = 0; n < 10000; ++n) {
        const QString name = n == 0 ? base : QStringLiteral("%1.%2").arg(base).arg(n);
        QFile info(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        if (QFileInfo::exists(trash + QStringLiteral("/files/") + name) || !info.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            continue;
        const QByteArray text = "[Trash Info]\nPath=" +
                                QUrl::toPercentEncoding(source.absoluteFilePath(), "/") + "\nDeletionDate=" +
                                QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n";
        const bool written = info.write(text) == text.size() && info.flush();
        info.close();
        // rename() keeps it on the same file system; a trash elsewhere is refused, never a plain delete.
        if (written && std::rename(source.absoluteFilePath().toLocal8Bit().constData(),
                                   (trash + QStringLiteral("/files/") + name).toLocal8Bit().constData()) == 0)
            return true;
        info.remove();
        return false;
    }
    return false;
}

} // namespace platform
