#include "model/interpreters/TTlumocnikReport77.h"

TTlumocnikReport::Layout TTlumocnikReport77::Describe(const std::string &record) const
{
    Layout layout;
    layout.leading = {std::to_string(B0(record)), std::to_string(B1(record)), DefaultLineName()};
    layout.fields = {Signed(2, 9), SignedAmount(20, 27), Unsigned(37, 37), SignedAmount(38, 45)};
    return layout;
}

std::string TTlumocnikReport77::Identification(const TSoubor &, const std::string &record) const
{
    return NumbersAndName(record, DefaultLineName());
}
