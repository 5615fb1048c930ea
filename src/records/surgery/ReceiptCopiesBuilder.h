#pragma once

#include "records/print/PrintText.h"

#include <string>

// The receipt copies (menu Tags 1-3) or the complete journal (Tags 4-6) of one receipt file:
// the period and the reading time, then the journal's receipts three, two or one side by side,
// or every journal line.
class ReceiptCopiesBuilder {
public:
    struct Result {
        PrintText Text;
        bool Printed = false; // false: Error says why (the text shown before UI 641)
        std::string Error;    // code page 1250
    };

    static constexpr int ConversionFailedId = 641;

    // path: native (UTF-8); tag 1-6; productName: UI 236. Never throws.
    static Result Build(const std::string &path, int tag, const std::string &productName);
};
