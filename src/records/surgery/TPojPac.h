#pragma once

#include <string>
#include <vector>

// One receipt while the insurer overview reads it, and one patient with all his items after.
struct TPojPac {
    TPojPac() = default;
    TPojPac(int code, std::string patientId) : InsurerCode(code), PatientId(std::move(patientId)) {}

    int InsurerCode = 0;     // 0 = none
    std::string PatientId;   // YYMMDD/NNNN or YYMMDD/NNN
    std::vector<std::string> Lines; // item lines (code page 1250)
    double Total = 0;        // currency units
    std::string ReceiptKey;  // number, patient key, stamp and total of a receipt
};
