#pragma once

// The main window's roles as the command tests answer them without a window, and the set the
// transfer tests open.

#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/IClosureBracket.h"

#include <memory>
#include <string>
#include <vector>

namespace shell_test {

// By hand: "New" makes no model variant, and the variant shapes the files from the start.
inline std::unique_ptr<TSoubory> VariantSet(const std::string &model, bool fiscal, int variant)
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = model;
    set->Fiscal = fiscal;
    set->ModelVariant = variant;
    set->ApplyModel();
    set->LoadDescriptions();
    return set;
}

// The closure bracket and the communication flag, counted.
class CountingClosures : public IClosureBracket {
public:
    void SuspendAutoClosure() override { ++Suspended; }
    void ResumeAutoClosure() override { ++Resumed; }
    bool CheckCommunicationFree() override
    {
        if (Busy)
            ++BusyRefusals;
        return !Busy;
    }
    bool IsCommBusy() const override { return Busy; }
    void SetCommBusy(bool busy) override
    {
        Busy = busy;
        if (busy)
            ++BusyTaken;
    }

    bool Busy = false;
    int BusyRefusals = 0;
    int BusyTaken = 0;
    int Suspended = 0;
    int Resumed = 0;
};

// The progress as the steps it was given.
class RecordingProgress : public IProgressDisplay {
public:
    void BeginProgress(const std::string &text, int max) override
    {
        Steps.push_back("begin " + text + " " + std::to_string(max));
    }
    void SetProgress(int position) override { Positions.push_back(position); }
    void EndProgress() override { Steps.push_back("end"); }
    void SetBusyCursor(bool) override {}

    std::vector<std::string> Steps;
    std::vector<int> Positions;
};

// A set of files of the test's own; none by default.
class TestFiles : public IOpenFileSet {
public:
    TSoubory *OpenSet() const override { return Set.get(); }
    TSoubor *ShownFile() override { return Shown; }
    void ShowFile() override { ++ShownAgain; }

    std::unique_ptr<TSoubory> Set;
    TSoubor *Shown = nullptr;
    int ShownAgain = 0;
};

} // namespace shell_test
