#pragma once

// The largest register table the benchmarks show and print: file 3 (PLU) of an "ECR 904F" set,
// each cell filled by its column's type.
#include "model/files/TSoubory.h"

#include <cstdio>
#include <memory>
#include <string>

inline std::string PluTableCell(const TSloupec &column, int row, int c)
{
    char text[64];
    switch (column.Type) {
    case TSloupec::TypeBinary:
        return std::to_string(row + 1);
    case TSloupec::TypeBcd:
        if (column.Width >= 7) {
            std::snprintf(text, sizeof text, "859%010d", row);
            return text;
        }
        return std::to_string((row * 7 + c) % 100);
    case TSloupec::TypeDecimal:
        std::snprintf(text, sizeof text, "%d.%03d", row % 1000, row % 997);
        return text;
    case TSloupec::TypeHex:
        return std::string(static_cast<size_t>(2 * column.Width), 'A');
    case TSloupec::TypeText: {
        // Every tenth name has a double-size letter, as shops mark their specials.
        std::snprintf(text, sizeof text, row % 10 == 0 ? "^ZBO\xDE\xCD %05d" : "ZBO\xDE\xCD %05d \x9Elu\x9D",
                      row);
        std::string s = text;
        const int limit = column.TextKindLimit() >= 0 ? column.TextKindLimit() : column.Width;
        return s.substr(0, static_cast<size_t>(limit));
    }
    default:
        return {};
    }
}

// rows PLU; with someEmptyCells every hundredth row leaves its last cell for the defaults.
inline std::unique_ptr<TSoubory> PluTableSet(int rows, bool someEmptyCells)
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 904F";
    set->ApplyModel();
    set->LoadDescriptions();
    TSoubor *plu = set->GetSoubor(3);
    for (int r = 0; r < rows; ++r) {
        TRadek &row = plu->AddRow(-1, "");
        for (int c = 0; c < plu->ColumnCount(); ++c)
            row.SetCell(c, PluTableCell(*plu->GetColumn(c), r, c));
        if (someEmptyCells && r % 100 == 0)
            row.SetCell(plu->ColumnCount() - 1, "");
    }
    return set;
}
