#pragma once

#include <string>
#include <utility>
#include <vector>

// A report as the print viewer reads it: lines of print markup in code page 1250, built by one
// report builder and handed to the viewer by PrintTextViaViewer. Line ends carry no meaning in
// the markup, so a builder may split an element over as many lines as it likes.
class PrintText {
public:
    void Add(std::string line) { m_lines.push_back(std::move(line)); }
    const std::vector<std::string> &Lines() const { return m_lines; }
    bool Empty() const { return m_lines.empty(); }
    void Clear() { m_lines.clear(); }

    // The lines joined without separators: the text the viewer sees.
    std::string Joined() const;
    // The file the viewer reads: every line followed by CR LF.
    std::string FileBytes() const;

private:
    std::vector<std::string> m_lines;
};
