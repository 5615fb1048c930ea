#pragma once

#include <string>
#include <vector>

// Which closures a report over one or more closures walks: the selected row, or the run of
// rows whose closure time lies in [start, end] (bounds included). Rows are those of the
// closures overview, newest first; times are days since 30.12.1899. Messages are code page
// 1250 and shown by the window.
class ClosureChoice {
public:
    struct Result {
        std::vector<int> Rows;
        std::string Message; // why there is nothing to print
    };

    // rowTimes: closure time of every row; selected: the selected row, -1 or a row past the end
    // when none carries a closure.
    static Result Selected(const std::vector<double> &rowTimes, int selected);
    // From the first to the last row inside the period, top to bottom.
    static Result Period(const std::vector<double> &rowTimes, double start, double end);
    // The print-range dialog's check: a period that ends before it starts is refused with this
    // warning; empty when the period is good (equal bounds included).
    static std::string CheckPeriod(double start, double end);

    static std::string NoneSelectedText();
};
