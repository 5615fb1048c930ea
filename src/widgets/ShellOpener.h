#pragma once

#include <QString>

#include <functional>

namespace widgets {

// Opens a local file (a page, a log, a help file) with the program the desktop associates with
// it. Every such opening of the program goes through OpenWithShell; tests install their own
// opener (see ScopedShellOpener) so that no test starts a browser.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // False when the desktop could not open it; callers that ignore shell errors may ignore it.
    virtual bool Open(const QString &localPath) = 0;
    // As Open; when the program that opens it gives up a moment later (xdg-open finding no
    // web browser), failed is called then, on the GUI thread. Openers that learn nothing
    // after the start never call it.
    virtual bool OpenWatched(const QString &localPath, std::function<void()> failed);
};

// The desktop's own: QDesktopServices with a file URL. Where the desktop opens through
// xdg-open, OpenWatched runs it itself to hear its exit status (QDesktopServices starts it
// detached and reports success as soon as it runs).
class DesktopShellOpener : public ShellOpener {
public:
    bool Open(const QString &localPath) override;
    bool OpenWatched(const QString &localPath, std::function<void()> failed) override;

    // How long after the start a failing exit of the opener still means the page did not
    // open; later it is the end of a browser the opener waited for.
    static constexpr int FailureWindowMs = 15000;
};

bool OpenWithShell(const QString &localPath);
bool OpenWithShell(const QString &localPath, std::function<void()> failedLater);

// Replaces the opener for the lifetime of the object and restores the previous one after.
class ScopedShellOpener {
public:
    explicit ScopedShellOpener(ShellOpener &opener);
    ~ScopedShellOpener();
    ScopedShellOpener(const ScopedShellOpener &) = delete;
    ScopedShellOpener &operator=(const ScopedShellOpener &) = delete;

private:
    ShellOpener *previous_;
};

} // namespace widgets
