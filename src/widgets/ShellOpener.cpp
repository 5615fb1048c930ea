#include "widgets/ShellOpener.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

#include <utility>

namespace widgets {

namespace {

ShellOpener *&Current()
{
    static ShellOpener *opener = nullptr;
    return opener;
}

// A web page or a mail link (the about box) goes to the desktop as it is.
QUrl UrlOf(const QString &localPath)
{
    for (const char *scheme : {"http://", "https://", "mailto:"})
        if (localPath.startsWith(QLatin1String(scheme)))
            return QUrl(localPath);
    return QUrl::fromLocalFile(localPath);
}

} // namespace

bool ShellOpener::OpenWatched(const QString &localPath, std::function<void()>)
{
    return Open(localPath);
}

bool DesktopShellOpener::Open(const QString &localPath)
{
    return QDesktopServices::openUrl(UrlOf(localPath));
}

bool DesktopShellOpener::OpenWatched(const QString &localPath, std::function<void()> failed)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !failed)
        return Open(localPath);
    // The process outlives this call and owns itself: no parent, so that the program's end
    // never kills a browser the opener still waits for.
    auto *process = new QProcess;
    auto clock = std::make_shared<QElapsedTimer>();
    auto reported = std::make_shared<bool>(false);
    auto report = [failed, clock, reported] {
        if (!*reported && clock->elapsed() <= FailureWindowMs) {
            *reported = true;
            failed();
        }
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             report();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            report();
            process->deleteLater();
        }
    });
    process->setProgram(opener);
    process->setArguments({UrlOf(localPath).toString()});
    process->setStandardInputFile(QProcess::nullDevice());
    clock->start();
    process->start();
    return true;
#else
    (void)failed;
    return Open(localPath);
#endif
}

bool OpenWithShell(const QString &localPath)
{
    if (ShellOpener *opener = Current())
        return opener->Open(localPath);
    DesktopShellOpener desktop;
    return desktop.Open(localPath);
}

bool OpenWithShell(const QString &localPath, std::function<void()> failedLater)
{
    if (ShellOpener *opener = Current())
        return opener->OpenWatched(localPath, std::move(failedLater));
    DesktopShellOpener desktop;
    return desktop.OpenWatched(localPath, std::move(failedLater));
}

ScopedShellOpener::ScopedShellOpener(ShellOpener &opener) : previous_(std::exchange(Current(), &opener)) {}

ScopedShellOpener::~ScopedShellOpener() { Current() = previous_; }

} // namespace widgets
