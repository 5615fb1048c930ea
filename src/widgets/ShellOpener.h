#pragma once

#include <QString>

namespace widgets {

// Opens a local file (a page, a log, a help file) with the program the desktop associates with
// it. Every such opening of the program goes through OpenWithShell; tests install their own
// opener (see ScopedShellOpener) so that no test starts a browser.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // False when the desktop could not open it; callers that ignore shell errors may ignore it.
    virtual bool Open(const QString &localPath) = 0;
};

// The desktop's own: QDesktopServices with a file URL.
class DesktopShellOpener : public ShellOpener {
public:
    bool Open(const QString &localPath) override;
};

bool OpenWithShell(const QString &localPath);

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
