#pragma once

#include "platform/Path.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class IClosureBracket;
class IOpenFileSet;
class TNastaveni;

// What the flash pages need of the main window: the open set (its system lines and model), the
// closure bracket and the line's busy flag, the connection settings, the logged-in user's
// firmware right, the firmware file dialog and the message boxes. The window implements it once;
// tests answer it without a window. Texts are code page 1250.
class IFlashHost {
public:
    virtual ~IFlashHost() = default;

    virtual IOpenFileSet &Files() = 0;
    virtual IClosureBracket &Closures() = 0;
    virtual TNastaveni &Settings() = 0;
    virtual bool MayUploadFirmware() const = 0;
    // The firmware file the user picks; nullopt when cancelled.
    virtual std::optional<platform::Path> ChooseFirmwareFile() = 0;
    virtual void Warn(const std::string &text) = 0;
    virtual void Inform(const std::string &text) = 0;
    // A Yes/No question with Yes as the default; true for Yes.
    virtual bool AskYes(const std::string &text) = 0;
    // Runs a command of a button; an error it lets out is shown, not passed on.
    virtual void RunCommand(const std::function<void()> &command) = 0;
};
