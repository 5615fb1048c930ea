#pragma once

#include "printview/PrintDocument.h"

#include <string>

namespace printview {

// Reads the print markup (code page 1250 bytes, as a report builder wrote them) into a
// document tree. It never fails: whatever the bytes hold gives some tree, and what had to be
// guessed is listed in the document's warnings. Line ends carry no meaning and are dropped,
// except that the six numbers of a label sheet may each stand on a line of their own.
class PrintMarkupParser {
public:
    // Tables nested deeper than this are read as plain text.
    static constexpr int kMaxNesting = 32;
    // Warnings kept per document; the rest are only counted in the last one.
    static constexpr int kMaxWarnings = 50;

    static PrintDocument Parse(const std::string &bytes);
    // The codes of one "~...~" group (without the tildes); unknown codes are ignored.
    static CellStyle ParseStyleCodes(const std::string &codes);
};

} // namespace printview
