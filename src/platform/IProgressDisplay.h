#pragma once

#include <string>

// The progress of a long command and the hourglass while it runs. The main window shows the
// progress in its status bar; command-line tools and tests answer without a window. Kept this
// low because the logic libraries' flows report through it as much as the windows do.
class IProgressDisplay {
public:
    virtual ~IProgressDisplay() = default;

    // A caption (code page 1250) and the maximum; the position then goes from 0 to max.
    virtual void BeginProgress(const std::string &text, int max) = 0;
    virtual void SetProgress(int position) = 0;
    virtual void EndProgress() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};
