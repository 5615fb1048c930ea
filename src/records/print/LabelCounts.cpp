/*
 * Turns the label dialog's edit texts into numbers and into the two counts shown beside them;
 * Compute parses every edit with ParseWholeNumber and leaves the sheet count "?" whenever one of
 * them cannot be used.
 */
#include "records/print/LabelCounts.h"

#include <climits>

std::optional<int> ParseWholeNumber(const std::string &text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stopping just above INT_MAX + 1 keeps the long long from overflowing on long digit runs,
        // yet still lets "-2147483648" reach the range check below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

LabelCounts LabelCounts::Compute(int itemCount, const std::string &copies, const std::string &missing,
                                 const std::string &across, const std::string &down)
{
    LabelCounts counts;
    const long long perRecord = ParseWholeNumber(copies).value_or(0);
    const long long labels = static_cast<long long>(itemCount) * perRecord;
    counts.Labels = std::to_string(labels);
    counts.Pages = "?";
    if (perRecord == 0)
        return counts;
    const auto m = ParseWholeNumber(missing);
    const auto a = ParseWholeNumber(across);
    const auto d = ParseWholeNumber(down);
    if (!m || !a || !d || *a == 0 || *d == 0)
        return counts;
    const long long perSheet = static_cast<long long>(*a) * *d;
    const long long all = labels + *m;
    // Rounded up; the dialog never had a negative count to show, so a negative total stays as it
    // comes out of the division.
    long long pages = all / perSheet;
    // Example: 10 records, 2 copies, 3 missing, 3 across and 4 down give 23 labels over 12 per
    // sheet, so 1 remainder 11 becomes 2 sheets.
    if (all % perSheet != 0 && (all > 0) == (perSheet > 0))
        ++pages;
    counts.Pages = std::to_string(pages);
    return counts;
}
