#pragma once

#include <string>

// The caption, description and start-button text of the transfer window for the kind of
// transfer it is about to run (code page 1250, from the UI strings).
struct TransferWindowTexts {
    std::string Caption;
    std::string Popis;     // PopisLabel
    std::string StartText; // StartButton; empty for a silent transfer, which has none

    static TransferWindowTexts For(bool silent, bool sendMode, bool resetTransfer, bool autoStart,
                                   int fileCount);
};
