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

// Entries of the port choice of the file-23 page: the set's file-23 texts from line 21 on.
std::vector<std::string> PortNames(const TSoubory &set);

// Top left corner of a cell panel of the given size asked for at (x, y): moved left and up as
// far as needed to stay inside an area of areaWidth x areaHeight, never beyond its top left.
struct PanelOrigin {
    int X = 0;
    int Y = 0;
};
PanelOrigin PlacePanel(int x, int y, int width, int height, int areaWidth, int areaHeight);

// A press on such a cell opens it at once: a record's cell of a column without a description
// (the settings column of the clerks).
bool OpensOnPress(bool columnDescribed, int gridRow, int recordCount);

// A VAT rate in hundredths of a percent as the list shows it: "2100" -> "21,00 %".
std::string RateText(const std::string &hundredths, char decimalSeparator = ',');

// The value a chosen item puts into the cell: its caption up to the first blank.
std::string ValueOf(const std::string &caption);

} // namespace ExtDataItems
