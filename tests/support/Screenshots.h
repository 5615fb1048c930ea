#pragma once

#include <QDir>
#include <QString>

// Where window tests leave pictures for a person to look at: build/screenshots/<name>.
// VITM_BINARY_DIR comes from the test target.
inline QString ScreenshotPath(const char *name)
{
    const QString folder = QStringLiteral(VITM_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString::fromLatin1(name);
}
