#pragma once

#include "records/print/PrintText.h"

#include <string>
#include <vector>

// The print of the journal viewer window: its lines as shown, under the window's title and the
// name of the file they came from. Every "^" prints as a blank.
class JournalViewerPrint {
public:
    // lines and sourceName in code page 1250; the title is UI 69, "ze souboru:" UI 412.
    static PrintText Build(const std::vector<std::string> &lines, const std::string &sourceName);
};
