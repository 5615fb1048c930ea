#include "widgets/ShellOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace widgets {

namespace {

ShellOpener *&Current()
{
    static ShellOpener *opener = nullptr;
    return opener;
}

} // namespace

bool DesktopShellOpener::Open(const QString &localPath)
{
    // A web page or a mail link (the about box) goes to the desktop as it is.
    for (const char *scheme : {"http://", "https://", "mailto:"})
        if (localPath.startsWith(QLatin1String(scheme)))
            return QDesktopServices::openUrl(QUrl(localPath));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(localPath));
}

bool OpenWithShell(const QString &localPath)
{
    if (ShellOpener *opener = Current())
        return opener->Open(localPath);
    DesktopShellOpener desktop;
    return desktop.Open(localPath);
}

ScopedShellOpener::ScopedShellOpener(ShellOpener &opener) : previous_(std::exchange(Current(), &opener)) {}

ScopedShellOpener::~ScopedShellOpener() { Current() = previous_; }

} // namespace widgets
