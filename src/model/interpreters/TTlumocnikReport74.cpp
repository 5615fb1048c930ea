#include "model/interpreters/TTlumocnikReport74.h"

#include "model/files/TSoubor.h"
#include "model/text/RegisterData.h"

bool TTlumocnikReport74::IsMissingPluRecord(const std::string &record) const
{
    if (!m_knowsMissingPlu || record.size() < 10)
        return false;
    for (size_t i = 2; i <= 9; ++i)
        if (static_cast<unsigned char>(record[i]) != 0xFF)
            return false;
    return true;
}

std::string TTlumocnikReport74::RecordToRow(const std::string &record) const
{
    if (!IsMissingPluRecord(record))
        return TTlumocnikReport::RecordToRow(record);
    std::string plu;
    try {
        plu = std::to_string(BcdToInt64(FieldBytes(record, Unsigned(13, 19)), false));
    } catch (const EConvertError &) {
        plu = std::string(14, 'F');
    }
    const Layout layout = Describe(record);
    std::string row;
    for (const std::string &cell : layout.leading)
        row += cell + "|";
    row += std::string(14, 'F') + "|" + plu + "|" + std::string(8, 'F') + "|" + std::string(8, 'F') + "|" +
           std::string(8, 'F') + "|";
    return RegisterToWinStr(row);
}

std::string TTlumocnikReport74::CheckRecord(const TSoubor &file, const std::string &record) const
{
    return IsMissingPluRecord(record) ? std::string() : TTlumocnikReport::CheckRecord(file, record);
}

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
