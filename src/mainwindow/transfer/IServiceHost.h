#pragma once

#include "platform/Path.h"

#include <QString>

#include <optional>
#include <string>

class TNastaveni;

// What the service commands reach of the main window besides its closure bracket, progress
// display and open file set: the settings, the two file dialogs and the message boxes. The main
// window implements it once; tests answer it without a window. Texts are code page 1250.
class IServiceHost {
public:
    virtual ~IServiceHost() = default;

    virtual TNastaveni &Settings() = 0;
    // The file the register's memory goes to (a save dialog in the program folder, "hex"
    // added); nullopt when cancelled.
    virtual std::optional<platform::Path> AskDumpFile() = 0;
    // The file sent unchanged (an open dialog, "mot" added); nullopt when cancelled.
    virtual std::optional<platform::Path> AskRawFile() = 0;
    // Message boxes titled with the window's caption.
    virtual void Warn(const std::string &text) = 0;
    virtual void Inform(const std::string &text) = 0;
};
