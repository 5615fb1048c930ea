#include "model/interpreters/TTlumocnikReport79.h"

TTlumocnikReport::Layout TTlumocnikReport79::Describe(const std::string &record) const
{
    const int b1 = B1(record);
    Layout layout;
    layout.leading = {std::to_string(B0(record)), std::to_string(b1), LineName(B0(record), b1)};
    layout.fields.push_back(b1 == 7 ? Absent() : Signed(2, 9));
    layout.fields.push_back(b1 == 2 ? Absent() : Unsigned(17, 18));
    layout.fields.push_back(b1 >= 9 ? Signed(29, 36) : Absent());
    return layout;
}

std::string TTlumocnikReport79::Identification(const TSoubor &, const std::string &record) const
{
    return NumbersAndName(record, LineName(B0(record), B1(record)));
}
