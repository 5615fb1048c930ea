#pragma once

#include "mainwindow/CommandLine.h"
#include "platform/Path.h"

#include <functional>
#include <string>

// What the main window does once, 300 ms after the message loop starts: open the file named on
// the command line, start a journal-only session, create a set of the model named on the command
// line, or ask with the welcome dialog; then open the online window asked for. The window gives
// it hooks to the commands of other windows, so the decisions are tested without them.
class StartDispatcher {
public:
    enum class Start { OpenFile, JournalOnly, NewModel, Welcome };

    struct Inputs {
        std::string StartFileName;
        bool StartFileExists = false;
        bool JournalOnly = false;
        std::string StartModelCode;
        int StartOnlineWindow = 0;
    };

    struct Hooks {
        std::function<void(const platform::Path &path)> OpenDataFile;
        std::function<void()> NewDataSet;          // asks nothing when a model code was given
        std::function<void()> SelectJournalFile;   // expands the journal group, selects file 87
        std::function<int()> RunWelcomeDialog;     // 0 cancelled, 1 new file, 2 open file
        std::function<void()> OpenDataFileDialog;  // the Open command
        std::function<bool(int window)> OnlineMenuEnabled;
        std::function<void(int window)> OpenOnlineWindow; // 1 financial, 2 journal, 3 PLU, 4 tables
    };

    // What the command line asks of the start (the start file is looked for on the disk).
    static Inputs InputsFor(const StartOptions &options);
    static Start Decide(const Inputs &inputs);
    // Runs what Decide chose, then the online window. Returns the choice.
    static Start Run(const Inputs &inputs, const Hooks &hooks);

    // Model name of a "/MODEL=" code (exact, with case); empty for anything else.
    static std::string ModelNameForCode(const std::string &code);
};
