/*
 * Picks which rows of the closures overview a report walks, and gives the language text that
 * explains an empty choice.
 */
#include "records/closures/ClosureChoice.h"

#include "records/print/PrintHelpers.h"

namespace {

constexpr int NoneSelectedStringId = 1898;
constexpr int NoClosureStringId = 1890;
constexpr int EndBeforeStartStringId = 1883;

} // namespace

std::string ClosureChoice::NoneSelectedText()
{
    return PrintLangString(NoneSelectedStringId);
}

ClosureChoice::Result ClosureChoice::Selected(const std::vector<double> &rowTimes, int selected)
{
    Result result;
    // A selection out of range, -1 included, gives no rows and the none-selected message.
    if (selected < 0 || selected >= static_cast<int>(rowTimes.size()))
        result.Message = NoneSelectedText();
    else
        result.Rows.push_back(selected);
    return result;
}

ClosureChoice::Result ClosureChoice::Period(const std::vector<double> &rowTimes, double start, double end)
{
    Result result;
    int first = -1, last = -1;
    for (int row = 0; row < static_cast<int>(rowTimes.size()); ++row) {
        const double t = rowTimes[static_cast<size_t>(row)];
        // Every row from the first match to the last is taken, even one whose own time lies
        // outside the period. Times 5, 9, 3 with period [3, 5] give rows 0, 1 and 2.
        if (start <= t && t <= end) {
            if (first < 0)
                first = row;
            last = row;
        }
    }
    if (first < 0) {
        result.Message = PrintLangString(NoClosureStringId);
        return result;
    }
    for (int row = first; row <= last; ++row)
        result.Rows.push_back(row);
    return result;
}

std::string ClosureChoice::CheckPeriod(double start, double end)
{
    // Equal bounds pass; only an end strictly before the start gives the warning.
    return end < start ? PrintLangString(EndBeforeStartStringId) : std::string();
}
