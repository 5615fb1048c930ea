#pragma once

// The window as the shown-file view sees it, without the window: the open set, the progress
// display and the commands a table allows, each recording what it was given.

#include "../commands/CommandHostFakes.h"

#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/ShownFileView.h"
#include "platform/IProgressDisplay.h"

#include <functional>
#include <optional>
#include <string>

struct FakeShownFileHost : IShownFileHost, IProgressDisplay {
    FakeFiles files;
    int availabilities = 0;
    std::optional<CommandAvailability> applied; // the last one
    int runs = 0;
    int progressBegun = 0;
    int progressEnded = 0;

    IOpenFileSet &Files() override { return files; }
    IProgressDisplay &Progress() override { return *this; }
    void ApplyAvailability(const CommandAvailability &availability) override
    {
        ++availabilities;
        applied = availability;
    }
    void RunCommand(const std::function<void()> &command) override
    {
        ++runs;
        command();
    }
    bool JournalOnly() const override { return false; }
    void BeginProgress(const std::string &, int) override { ++progressBegun; }
    void SetProgress(int) override {}
    void EndProgress() override { ++progressEnded; }
    void SetBusyCursor(bool) override {}
};
