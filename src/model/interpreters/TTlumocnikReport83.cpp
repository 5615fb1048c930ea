#include "model/interpreters/TTlumocnikReport83.h"

TTlumocnikReport::Layout TTlumocnikReport83::Describe(const std::string &record) const
{
    Layout layout;
    layout.leading = {std::to_string(B0(record)), std::to_string(B1(record)), DefaultLineName()};
    layout.fields = {Signed(2, 9), Unsigned(17, 18)};
    return layout;
}

std::string TTlumocnikReport83::Identification(const TSoubor &, const std::string &record) const
{
    return NumbersAndName(record, DefaultLineName());
}
