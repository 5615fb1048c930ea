#include "model/interpreters/TTlumocnikReport70.h"

TTlumocnikReport::Layout TTlumocnikReport70::Describe(const std::string &record) const
{
    const int b0 = B0(record);
    const int b1 = B1(record);
    Layout layout;
    layout.leading = {std::to_string(b0), std::to_string(b1), LineName(b0, b1)};
    const bool noAmount = b0 == 4 && (b1 < 31 || b1 == 73);
    layout.fields.push_back(noAmount ? Absent() : b0 == 2 ? Signed(2, 10) : Signed(2, 9));
    layout.fields.push_back((b0 == 3 && b1 > 4) || (b0 == 4 && b1 > 30) ? Unsigned(17, 18) : Absent());
    layout.fields.push_back((b0 == 3 && (b1 == 7 || b1 == 8)) || (b0 == 4 && b1 < 31) ? Signed(29, 36)
                                                                                      : Absent());
    return layout;
}

std::string TTlumocnikReport70::Identification(const TSoubor &, const std::string &record) const
{
    return NumbersAndName(record, LineName(B0(record), B1(record)));
}
