/*
 * Copies a converted card file into the program folder's SRR_Files and reports the folder as a
 * native path in every outcome, even when the folder could not be made.
 */
#include "records/journal/KeepSrrCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

SrrCopyResult KeepSrrCopy(const std::string &source, const std::string &programFolder)
{
    SrrCopyResult result;
    const QString folder = QDir(QString::fromStdString(programFolder)).filePath(QStringLiteral("SRR_Files"));
    result.Folder = QDir::toNativeSeparators(folder + QLatin1Char('/')).toStdString();
    // The isDir check adds to mkpath's result that the path really is a folder.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        result.Result = SrrCopyResult::Outcome::NoFolder;
        return result;
    }
    const QFileInfo from(QString::fromStdString(source));
    const QString target = QDir(folder).filePath(from.fileName());
    const QFileInfo to(target);
    // A canonical path exists only for an existing file, hence the exists check; a source already
    // in SRR_Files is left as it is.
    if (to.exists() && to.canonicalFilePath() == from.canonicalFilePath()) {
        result.Result = SrrCopyResult::Outcome::AlreadyThere;
        return result;
    }
    // QFile::copy does not replace an existing file, so an old copy is removed first; a failed
    // removal and a failed copy both give CopyFailed.
    if ((to.exists() && !QFile::remove(target)) || !QFile::copy(from.filePath(), target))
        result.Result = SrrCopyResult::Outcome::CopyFailed;
    return result;
}
