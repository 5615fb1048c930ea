/*
 * Implements the register entry's report-file choice and converts the automatic closure time
 * between a day fraction, whole minutes and the dialog's "HH:MM" text. The text conversions both
 * go through the minute conversions, so a time saved from the dialog shows again as the same
 * minute.
 */
#include "link/TMoneyPokladna.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int MinutesPerDay = 24 * 60;

} // namespace

void TMoneyPokladna::Assign(const TMoneyPokladna &source) { *this = source; }

// Period picks the second number of each pair: a periodic entry reads file 71 for its financial
// report, a daily one reads 70.
int TMoneyPokladna::FinancialReportFile() const { return Period ? 71 : 70; }
int TMoneyPokladna::DepartmentReportFile() const { return Period ? 73 : 72; }
int TMoneyPokladna::PLUReportFile() const { return Period ? 75 : 74; }
int TMoneyPokladna::LinkPLUReportFile() const { return Period ? 78 : 77; }
int TMoneyPokladna::ClerkReportFile() const { return Period ? 80 : 79; }

int TMoneyPokladna::AutoTimeToMinutes(double autoTime)
{
    // NaN or infinity counts as midnight rather than reaching lround.
    if (!std::isfinite(autoTime))
        return 0;
    // Whole days are dropped, so 1.5 and 0.5 both become 720 minutes; rounding before the modulo
    // lets 0.99999 round to 1440 and wrap to 0.
    const double timeOfDay = autoTime - std::floor(autoTime);
    const long minutes = std::lround(timeOfDay * MinutesPerDay);
    return static_cast<int>(minutes % MinutesPerDay);
}

double TMoneyPokladna::MinutesToAutoTime(int minutes) { return static_cast<double>(minutes) / MinutesPerDay; }

std::string TMoneyPokladna::AutoTimeToText(double autoTime)
{
    const int minutes = AutoTimeToMinutes(autoTime);
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d", minutes / 60, minutes % 60);
    return text;
}

bool TMoneyPokladna::AutoTimeFromText(const std::string &text, double *autoTime)
{
    auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (text.size() != 5 || text[2] != ':' || !digit(1) || !digit(3) || !digit(4))
        return false;
    if (text[0] != ' ' && !digit(0))
        return false;
    // A blank first digit counts as zero tens: " 9:05" gives 9 hours and "19:05" gives 19.
    const int hours = (text[0] == ' ' ? 0 : (text[0] - '0') * 10) + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 23 || minutes > 59)
        return false;
    *autoTime = MinutesToAutoTime(hours * 60 + minutes);
    return true;
}
