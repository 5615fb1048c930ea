#pragma once

#include "records/surgery/TLekarSoubor.h"

#include <array>
#include <string>
#include <vector>

// The receipt files of the surgery folder: every file whose name matches "Uctenky_*.bin" (in
// any case) and reads as a receipt file, sorted by its key; files with equal keys all stay, in
// the order of their names.
class LekarFileList {
public:
    // folder ends with '/'. A missing folder gives an empty list.
    static std::vector<TLekarSoubor> Scan(const std::string &folder);

    // The rows of the list below its heading: the row number, the period start, the period end
    // and the reading time, each date-time aligned for the columns. An empty list gives one
    // blank row.
    using GridRow = std::array<std::string, 4>;
    static std::vector<GridRow> GridRows(const std::vector<TLekarSoubor> &files);
};
