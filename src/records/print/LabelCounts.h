#pragma once

#include <optional>
#include <string>

// The two counts the label dialog shows while the user types: labels in all (records x copies)
// and sheets ("?" while copies are 0 or the missing, across or down edit holds no whole number,
// or across or down is 0).
struct LabelCounts {
    std::string Labels;
    std::string Pages;

    static LabelCounts Compute(int itemCount, const std::string &copies, const std::string &missing,
                               const std::string &across, const std::string &down);
};

// A whole number as the dialog's edits take it: an optional sign and digits that fit 32 bits.
std::optional<int> ParseWholeNumber(const std::string &text);
