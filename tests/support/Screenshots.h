#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QString>

// Where window tests leave pictures for a person to look at: build/screenshots/<name>.
// VITM_BINARY_DIR comes from the test target. Pictures taken on a real X server (the Xvfb runs)
// carry the platform in their name, "name_xcb.png", so they sit beside the offscreen ones.
inline QString ScreenshotPath(const char *name)
{
    const QString folder = QStringLiteral(VITM_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    QString file = QString::fromLatin1(name);
    const QString platform = QGuiApplication::platformName();
    if (!platform.isEmpty() && platform != QLatin1String("offscreen")) {
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        file.insert(dot < 0 ? file.size() : dot, QLatin1Char('_') + platform);
    }
    return folder + QLatin1Char('/') + file;
}
