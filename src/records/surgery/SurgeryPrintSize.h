#pragma once

#include "records/journal/JournalPrintBuilder.h"

#include <string>

// The sizes of the surgery's prints: small 0, middle 1, large 2. The receipt copies and the
// complete journal take the journal print's font, footer code, title style and columns; the
// period lines of the copies and the insurer headings of the overview have a style of their own.
struct SurgeryPrintSize {
    JournalPrintSize Journal;
    std::string PeriodStyle; // "+04B", "+03B", "+02B"

    // Any index other than 1 and 2 is small.
    static SurgeryPrintSize For(int sizeIndex);
    // The menu's Tags 1-6: 1 and 4 small, 2 and 5 middle, 3 and 6 large.
    static int IndexOfTag(int tag) { return (tag - 1) % 3; }
};
