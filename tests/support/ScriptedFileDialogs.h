#pragma once

#include "platform/CodePage.h"
#include "widgets/FileDialog.h"

#include <deque>
#include <vector>

// Answers the program's file dialogs from a script while it lives and records what was asked.
// With the script empty a dialog is cancelled.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs()
        : scope_([this](QWidget *, const widgets::FileDialogRequest &request) {
              asked.push_back(request);
              if (answers.empty())
                  return widgets::FileDialogResult{};
              const widgets::FileDialogResult answer = answers.front();
              answers.pop_front();
              return answer;
          })
    {
    }

    // Accepts the next dialog with path and filter index.
    void Choose(const QString &path, int filterIndex = 1)
    {
        answers.push_back({true, platform::PathFromQ(path), filterIndex});
    }
    void Cancel() { answers.push_back({}); }

    std::deque<widgets::FileDialogResult> answers;
    std::vector<widgets::FileDialogRequest> asked;

private:
    widgets::ScopedFileDialogHandler scope_;
};
