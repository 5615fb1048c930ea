#include "model/interpreters/TTlumocnikReport84.h"

TTlumocnikReport::Layout TTlumocnikReport84::Describe(const std::string &record) const
{
    Layout layout;
    layout.leading = {std::to_string(B0(record)), std::to_string(B1(record)), DefaultLineName()};
    layout.fields = {Signed(29, 36)};
    return layout;
}
