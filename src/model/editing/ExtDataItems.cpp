#include "model/editing/ExtDataItems.h"

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "platform/HexDigits.h"

#include <algorithm>

namespace ExtDataItems {

namespace {

struct Source {
    int file;
    int column;
    enum Kind { Records, Rates, Keys, Ports } kind;
    int related;         // the file of Records and Rates
    const char *prefix;  // Keys: "ZSS" ...
    int keyCount;
};

const Source Sources[] = {
    {1, 4, Source::Rates, 30, nullptr, 0},   {1, 5, Source::Records, 2, nullptr, 0},
    {1, 8, Source::Keys, 0, "ZSS", 5},       {3, 5, Source::Rates, 30, nullptr, 0},
    {3, 6, Source::Records, 5, nullptr, 0},  {3, 7, Source::Records, 1, nullptr, 0},
    {3, 8, Source::Keys, 0, "PLS", 8},       {3, 10, Source::Records, 4, nullptr, 0},
    {3, 11, Source::Records, 4, nullptr, 0}, {3, 12, Source::Records, 4, nullptr, 0},
    {4, 4, Source::Rates, 30, nullptr, 0},   {4, 5, Source::Records, 5, nullptr, 0},
    {4, 6, Source::Records, 1, nullptr, 0},  {4, 7, Source::Keys, 0, "LPS", 2},
    {6, 5, Source::Keys, 0, "OBV", 3},       {7, 4, Source::Keys, 0, "OBV", 3},
    {30, 2, Source::Keys, 0, "DPH", 2},      {43, 2, Source::Records, 33, nullptr, 0},
    {43, 3, Source::Ports, 23, nullptr, 0},
};


} // namespace

CellPanel PanelFor(int fileNumber, int column)
{
    if ((fileNumber == RegisterFile::Departments && column == 6) ||
        (fileNumber == RegisterFile::Plu && column == 9) ||
        (fileNumber == RegisterFile::Clerks && column == 3) ||
        (fileNumber == RegisterFile::Cashiers && column == 2) ||
        (fileNumber == RegisterFile::Tenders && column == 2))
        return CellPanel::HaloLalo;
    if (fileNumber == RegisterFile::Plu && column == 14)
        return CellPanel::ObjKuch;
    if (fileNumber == RegisterFile::Currencies && column == 2)
        return CellPanel::MenaStat;
    return CellPanel::None;
}

std::vector<std::string> PortNames(const TSoubory &set)
{
    constexpr size_t kFirstPortLine = 21;
    if (set.ComPortTexts.size() <= kFirstPortLine)
        return {};
    return {set.ComPortTexts.begin() + kFirstPortLine, set.ComPortTexts.end()};
}

PanelOrigin PlacePanel(int x, int y, int width, int height, int areaWidth, int areaHeight)
{
    PanelOrigin origin;
    origin.X = std::max(0, std::min(x, areaWidth - width));
    origin.Y = std::max(0, std::min(y, areaHeight - height));
    return origin;
}

bool OpensOnPress(bool columnDescribed, int gridRow, int recordCount)
{
    return !columnDescribed && gridRow >= 1 && gridRow <= recordCount;
}

std::string RateText(const std::string &hundredths, char decimalSeparator)
{
    std::string digits = hundredths;
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, decimalSeparator);
    return digits + " %";
}

std::vector<std::string> Items(const TSoubory &set, int fileNumber, int column,
                               const std::vector<std::string> &portNames, char decimalSeparator)
{
    std::vector<std::string> items;
    for (const Source &source : Sources) {
        if (source.file != fileNumber || source.column != column)
            continue;
        if (source.kind == Source::Keys) {
            for (int i = 1; i <= source.keyCount; ++i)
                items.push_back(set.FindKeyedText(source.prefix + std::to_string(i)));
            return items;
        }
        const TSoubor *related = set.GetSoubor(source.related);
        if (related == nullptr)
            return items;
        for (int i = 0; i < related->RowCount(); ++i) {
            const TRadek &row = related->Row(i);
            switch (source.kind) {
            case Source::Records:
                items.push_back(row.GetCell(0) + " - " + row.GetCell(1));
                break;
            case Source::Rates:
                items.push_back(row.GetCell(0) + " - " + RateText(row.GetCell(1), decimalSeparator));
                break;
            case Source::Ports: {
                const std::string port = row.GetCell(1);
                if (port.size() < 2 || !platform::IsDecimalDigit(port[0]) ||
                    !platform::IsDecimalDigit(port[1]))
                    break;
                const auto index = static_cast<size_t>((port[0] - '0') * 10 + (port[1] - '0'));
                if (index < portNames.size())
                    items.push_back(std::to_string(i + 1) + " - " + portNames[index]);
                break;
            }
            default:
                break;
            }
        }
        return items;
    }
    return items;
}

std::string ValueOf(const std::string &caption)
{
    return caption.substr(0, caption.find(' '));
}

} // namespace ExtDataItems
