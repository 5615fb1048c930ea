#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace platform {

bool AtomicFile::Write(const std::string &path, const std::string &bytes, std::string *error)
{
    QSaveFile file(QString::fromStdString(path));
    auto fail = [&](const QString &what) {
        if (error)
            *error = (what + QStringLiteral(" ") + QString::fromStdString(path) + QStringLiteral(": ") +
                      file.errorString())
                         .toStdString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot create"));
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size()))
        return fail(QStringLiteral("Cannot write"));
    if (!file.commit())
        return fail(QStringLiteral("Cannot save"));
    return true;
}

} // namespace platform
