#pragma once

// The settings file a command-line tool is pointed at, read the way the program reads its own.
// Header-only, shared by the tools that talk to a register.
#include "link/ApplyConnection.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QString>

#include <optional>
#include <string>

// The settings of the INI file with the current connection made the active link, as the main
// window makes it. The settings live beside the program under its name: both are pointed at the
// file given. error (UTF-8) says why nothing was read.
inline std::optional<TNastaveni> LoadToolSettings(const std::string &iniPath, std::string &error)
{
    const QFileInfo info(QString::fromStdString(iniPath));
    if (!info.isFile()) {
        error = "no settings file " + iniPath;
        return std::nullopt;
    }
    qputenv("VITM_PROGRAM_DIR", info.absolutePath().toUtf8());
    platform::ProgramFolder::SetExecutableNameForTesting(info.completeBaseName().toStdString());
    TNastaveni settings;
    const SettingsFileResult loaded = settings.Load();
    if (!loaded.Ok) {
        error = platform::ToQ(loaded.MessageText()).toUtf8().toStdString();
        return std::nullopt;
    }
    const TPripojeni *connection = settings.CurrentConnection();
    if (connection == nullptr) {
        error = "the settings file has no current connection";
        return std::nullopt;
    }
    ApplyConnection(settings, *connection);
    return settings;
}
