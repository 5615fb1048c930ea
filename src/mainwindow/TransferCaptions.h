#pragma once

#include <string>

class TSoubory;

// Captions of the group send and receive commands and the column titles of the PLU watch
// window, from the open data set's group names and column names. Code page 1250.
struct TransferCaptions {
    std::string ProgrNacist;    // "programming" - receive
    std::string ProgrOdeslat;   // "programming" - send
    std::string RepNacist;      // "reports" - receive
    std::string SystemNacist;   // "system" - receive
    std::string SystemOdeslat;  // "system" - send
    std::string PluWatchTitles[4]; // the PLU watch grid's row 0, columns 0..3
    std::string PluWatchCode;      // the PLU watch PLU grid's cell (0, 0)

    // UpdateTransferCaptions: the captions in the current language for the open set.
    static TransferCaptions For(const TSoubory &set);
};
