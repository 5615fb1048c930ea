#pragma once

#include "mainwindow/TMainForm.h"

#include <functional>
#include <string>
#include <vector>

class TLanguageDialog;
class TStartForm;

// What the program's start needs from outside: the arguments, the login, and for tests the
// modal parts (language dialog, message loop) and a look at the windows as they come.
struct ProgramHooks {
    std::vector<std::string> Arguments;            // without the program name
    LoginHook Login;                                // users file and login; empty: the real login
    std::function<bool(TLanguageDialog &)> RunLanguageDialog; // default: modal, true on OK
    std::function<void(TStartForm &)> SplashShown;
    std::function<void(TMainForm &)> MainFormCreated; // wires the other features' commands
    std::function<int()> RunMessageLoop;            // default: QApplication::exec
};

// The program's start: language choice when none is stored, splash, the main window and its
// dialogs, layout, users file check and login, then the message loop until the main window
// closes. Without a language, without a users file or without a login the program ends without
// showing the main window. Returns the exit code.
int ProgramMain(const ProgramHooks &hooks);
