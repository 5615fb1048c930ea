#pragma once

#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "records/IUserMessages.h"

#include <memory>
#include <string>
#include <vector>

// The open set and the message boxes of the main window as the command classes see them,
// recording what they were asked to do.
class RecordingFiles : public IOpenFileSet {
public:
    std::unique_ptr<TSoubory> set;
    TSoubor *shown = nullptr;
    int showFileCalls = 0;

    TSoubory *OpenSet() const override { return set.get(); }
    TSoubor *ShownFile() override { return shown; }
    void ShowFile() override { ++showFileCalls; }
};

class RecordedMessages : public IUserMessages {
public:
    std::vector<std::string> shown; // texts of the messages, in order

    bool Ask(Title, const std::string &text) override
    {
        shown.push_back(text);
        return false;
    }
    void Show(Icon, Title, const std::string &text) override { shown.push_back(text); }
};
