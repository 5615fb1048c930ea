#pragma once

#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"

#include <string>
#include <vector>

namespace sysflag_test {

// Fills a system-flag file: record i + 1 holds the i-th value in its second cell.
inline void SetCells(TSoubor &file, const std::vector<std::string> &cells)
{
    file.ClearRows();
    for (size_t i = 0; i < cells.size(); ++i) {
        TRadek &row = file.AddRow(-1, "");
        row.SetCell(0, std::to_string(i + 1));
        row.SetCell(1, cells[i]);
    }
}

} // namespace sysflag_test
