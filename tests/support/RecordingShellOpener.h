#pragma once

#include "widgets/ShellOpener.h"

#include <QStringList>

// Stands in for the desktop while it lives: records every path the program asks to open and
// answers with `result`.
class RecordingShellOpener : public widgets::ShellOpener {
public:
    RecordingShellOpener() : scope_(*this) {}
    bool Open(const QString &localPath) override
    {
        opened.append(localPath);
        return result;
    }
    QStringList opened;
    bool result = true;

private:
    widgets::ScopedShellOpener scope_;
};
