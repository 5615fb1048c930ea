#pragma once

#include "platform/Path.h"

#include <functional>
#include <string>
#include <vector>

// The program description (PopisMenu, F1). It is a block of UI strings of the current language
// whose first string holds the number of lines that follow: plain text goes to the description
// window, a block that starts with "<" is written as an HTML page beside the program and opened
// by the desktop. A language without the block has no description, and the command then does
// nothing; nothing leaves the command.
class DescriptionCommand {
public:
    using ShowLines = std::function<void(const std::vector<std::string> &lines)>;
    // htmlPath: where the HTML page is written (the program's folder and name, ".htm").
    explicit DescriptionCommand(platform::Path htmlPath) : m_htmlPath(std::move(htmlPath)) {}

    // The description window; without one plain text is not shown.
    void SetWindow(ShowLines show) { m_window = std::move(show); }
    void PopisMenuClick();

private:
    platform::Path m_htmlPath;
    ShowLines m_window;
};
