#pragma once

#include <cstdint>

// One closure: the in-memory form of a record of the closure index "Uzaverky.bin".
struct TMoneyUzaverka {
    uint32_t Number = 0;   // register number
    double DateTime = 0;   // moment the closure run started (days since 30.12.1899)
    double GrossPLU = 0;   // gross PLU sale, currency units
    double GrossTotal = 0; // gross total of the financial report, currency units
    int32_t Status = 0;    // 0 = without error, else the error bits of the run
    uint8_t Periodic = 0;  // 1 = the periodic reports were used

    // Error bits of Status.
    static constexpr int32_t StatusUnknownPLU = 1;    // a PLU sold that was never sent
    static constexpr int32_t StatusResetFailed = 2;   // at least one reset failed
    static constexpr int32_t StatusReportMissing = 4; // a report the closure can do without
    // The closure's sales table is not (yet) in the accounting package: in a final record, its
    // hand-over failed and the next closure of the register hands it over.
    static constexpr int32_t StatusNotHandedOver = 8;
    // Only in the record of a run under way (or killed): the PLU report's reset is not yet
    // recorded as done.
    static constexpr int32_t StatusPluResetOpen = 16;
    // Only in the record of a run under way (or killed), beside StatusPluResetOpen: the register
    // has not been asked to zero its PLU report yet. Cleared, and recorded, before it is asked;
    // a record with the open bit without this one leaves the answer to the register's PLU report.
    static constexpr int32_t StatusPluResetNotAsked = 32;

    bool operator==(const TMoneyUzaverka &) const = default;
};
