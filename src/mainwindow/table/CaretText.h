#pragma once

#include <string>
#include <vector>

// A text cell as the register prints it: every character takes one pitch, and "^" is not
// printed but makes the next character double size (two pitches, bold). The painter draws the
// runs this gives.
struct CaretRun {
    std::string Text;    // code page 1250, without carets
    bool Double = false; // every character double size
    int Pitch = 0;       // first pitch of the run from the cell's left edge
    bool operator==(const CaretRun &) const = default;
};

// Splits a cell text into runs of normal and double-size characters; a caret at the end is
// dropped, "^^" is a double-size caret.
std::vector<CaretRun> SplitCaretRuns(const std::string &text);
// Pitches the text takes.
int CaretTextPitches(const std::string &text);
