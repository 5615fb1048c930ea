#include "model/interpreters/TTlumocnikReport72a.h"

TTlumocnikReport::Layout TTlumocnikReport72a::Describe(const std::string &record) const
{
    Layout layout;
    layout.leading = {std::to_string(B0(record)), std::to_string(B1(record)), DefaultLineName()};
    layout.fields = {Signed(2, 9), Unsigned(17, 18), SignedAmount(20, 27), Unsigned(37, 37),
                     SignedAmount(38, 45)};
    return layout;
}

std::string TTlumocnikReport72a::Identification(const TSoubor &, const std::string &record) const
{
    return std::to_string(B0(record));
}
