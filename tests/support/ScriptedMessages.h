#pragma once

#include "widgets/MessageBox.h"

#include <deque>
#include <vector>

// Answers the program's message boxes from a script while it lives and records what was asked.
// With the script empty a box is answered with its default button (or Ok), so an unexpected box
// never blocks a test; tests check `asked` to see that it came.
class ScriptedMessages {
public:
    ScriptedMessages()
        : scope_([this](QWidget *, const widgets::MessageRequest &request) {
              asked.push_back(request);
              if (!answers.empty()) {
                  const auto answer = answers.front();
                  answers.pop_front();
                  return answer;
              }
              return request.defaultButton != QMessageBox::NoButton ? request.defaultButton
                                                                    : QMessageBox::Ok;
          })
    {
    }

    std::deque<QMessageBox::StandardButton> answers;
    std::vector<widgets::MessageRequest> asked;

private:
    widgets::ScopedMessageHandler scope_;
};
