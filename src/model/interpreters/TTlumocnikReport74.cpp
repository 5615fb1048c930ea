#include "model/interpreters/TTlumocnikReport74.h"

#include "model/text/RegisterData.h"
#include "model/files/TSoubor.h"

TTlumocnikReport::Layout TTlumocnikReport74::Describe(const std::string &record) const
{
    Layout layout;
    layout.leading = {std::to_string(B0(record) + 256 * B1(record)), DefaultLineName()};
    layout.fields = {Signed(2, 9), Unsigned(13, 19), SignedAmount(20, 27), Unsigned(37, 37),
                     SignedAmount(38, 45)};
    return layout;
}

std::string TTlumocnikReport74::Identification(const TSoubor &file, const std::string &record) const
{
    const TSloupec *column = file.GetColumn(3);
    std::string ean;
    try {
        ean = std::to_string(BcdToInt64(FieldBytes(record, Unsigned(13, 19)), false));
    } catch (const EConvertError &) {
        ean = "Unknown EAN";
    }
    return (column ? column->Caption : std::string()) + " " + ean;
}
