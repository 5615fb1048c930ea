#pragma once

#include "link/RegisterLinkProtocol.h"

#include <string>

// The caption, description and start-button text of the transfer window for the kind of
// transfer it is about to run (code page 1250, from the UI strings).
struct TransferWindowTexts {
    std::string Caption;
    std::string Popis;     // PopisLabel
    std::string StartText; // StartButton; empty for a silent transfer, which has none

    static TransferWindowTexts For(bool silent, bool sendMode, bool resetTransfer, bool autoStart,
                                   int fileCount);

    // What the window says of a transfer that ended before its list (Interrupted), or that ran
    // through its list while an error broke a table: that it was interrupted or ended with errors
    // (Popis1), then one line each for the tables that went whole, each table cut short with the
    // records that went, and the tables that did not go (Popis2, lines ended by CR). A table an
    // error ended before any record went counts as not gone.
    struct Summary {
        std::string Popis1;
        std::string Popis2;
    };
    static Summary Interrupted(const TransferResults &results, bool sendMode);
    // Whether the window replaces its last progress by that summary: the last progress ("reading
    // table ...", "record 2 read ...") would say a table is still going or went whole.
    static bool NeedsSummary(const TransferResults &results);
};
