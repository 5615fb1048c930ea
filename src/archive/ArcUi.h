#pragma once

#include <functional>
#include <string>

namespace archive {

// The archive component's only ways to reach the user: questions and letting the window
// breathe during long work. The Qt host binds the message-box helper (and, where a window must
// stay live, the program's one waiting helper); tests bind scripted answers. Unbound hooks answer Cancel / No and pump nothing.
struct ArcUi {
    // Retry/Cancel box with the stop icon; true = Retry.
    std::function<bool(const std::string &title, const std::string &text)> AskRetryCancel;
    // Yes/No question; true = Yes.
    std::function<bool(const std::string &title, const std::string &text)> AskYesNo;
    // Processes pending window messages (a Cancel button may set the cancel flag).
    std::function<void()> Pump;

    bool RetryCancel(const std::string &title, const std::string &text) const
    {
        return AskRetryCancel ? AskRetryCancel(title, text) : false;
    }
    bool YesNo(const std::string &title, const std::string &text) const
    {
        return AskYesNo ? AskYesNo(title, text) : false;
    }
    void ProcessMessages() const
    {
        if (Pump)
            Pump();
    }
};

} // namespace archive
