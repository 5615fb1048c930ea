#pragma once

#include <string>
#include <vector>

class TSoubory;

// What a double or right click offers in a cell: a small panel of its own for some columns,
// otherwise a popup list of values taken from related files or keyed texts.
namespace ExtDataItems {

enum class CellPanel { None, HaloLalo, ObjKuch, MenaStat };

CellPanel PanelFor(int fileNumber, int column);

// Items of the popup list for (file, column); empty when the cell has none. portNames are
// the entries of the port choice of file 23, indexed by the first two digits of a port.
std::vector<std::string> Items(const TSoubory &set, int fileNumber, int column,
                               const std::vector<std::string> &portNames, char decimalSeparator = ',');

// A VAT rate in hundredths of a percent as the list shows it: "2100" -> "21,00 %".
std::string RateText(const std::string &hundredths, char decimalSeparator = ',');

// The value a chosen item puts into the cell: its caption up to the first blank.
std::string ValueOf(const std::string &caption);

} // namespace ExtDataItems
