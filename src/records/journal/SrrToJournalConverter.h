#pragma once

#include <functional>
#include <string>
#include <vector>

// Turns a card file into a version-2 journal file that the journal print and the viewer read:
// the receipt header lines as the header, then for every journal line its record type as the
// raw pair and its text as the main line (no continuation lines). The journal file is masked
// (mode 0) for a non-fiscal card and enciphered (mode 1) for a fiscal one, whatever set is open.
//
// The target is written whole or not at all: a card file that ends early or a write that fails
// leaves an existing target as it was and makes no new one.
class SrrToJournalConverter {
public:
    struct Hooks {
        std::function<void(const std::string &)> Log; // the communication log's lines
        std::function<void()> Step;                   // 2 x line count steps: read, then written
    };

    // Converts sourcePath into targetPath (native UTF-8 paths). Returns the lines of the viewer:
    // the header lines, an empty line and the text of every journal line. ESrrError or
    // EDataStreamError (code page 1250 message) on failure.
    static std::vector<std::string> Convert(const std::string &sourcePath, const std::string &targetPath,
                                            const Hooks &hooks = {});
};
