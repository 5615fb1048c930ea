#pragma once

#include "records/print/LabelSheet.h"
#include "records/print/PrintText.h"

class TSoubor;

// Builds the shelf-label sheet of the PLU table: blank labels for the missing ones, then every
// record's label (cells 1 and 2 on two lines, "^" printed as a blank, the price of cell 3 in bold)
// as many times as there are copies, row by row, the last row filled up with blank labels. sheet.Across must
// be 1 to 4 and sheet.Down at least 1 (the label dialog refuses anything else).
class LabelPrintBuilder {
public:
    static PrintText Build(const TSoubor &file, const LabelSheet &sheet);
    // "[LCW100]" ... "[LCW025,LCW025,LCW025,LCW025]"; empty outside 1 to 4.
    static const char *ColumnList(int across);
};
