#include "model/interpreters/TTlumocnikReport85.h"

TTlumocnikReport::Layout TTlumocnikReport85::Describe(const std::string &) const
{
    Layout layout;
    layout.fields = {Signed(2, 6),     Signed(7, 11),    Signed(12, 16),   Unsigned(17, 18),
                     Signed(19, 23),   Unsigned(24, 25), Signed(26, 30),   Signed(31, 35),
                     Unsigned(36, 37), Signed(38, 42),   Unsigned(43, 44), Unsigned(45, 46)};
    return layout;
}

std::string TTlumocnikReport85::Identification(const TSoubor &, const std::string &) const
{
    return {};
}
