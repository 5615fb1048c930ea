#pragma once

#include "mainwindow/commands/ILanguageHost.h"

// The UI language of the program: it puts a language base (12000, 27000, 39000, 51000) into the
// main window and every registered window that is alive, and for a language chosen in the
// settings also stores it and gives the open set its texts in that language (descriptions,
// the names of its copies, the model's key functions). Applying twice gives the same result.
class LanguageSwitch {
public:
    explicit LanguageSwitch(ILanguageHost &host) : m_host(host) {}

    // The windows speak the language of base.
    void Apply(int base);
    // The start's language: as Apply, but a window made in the language and given it whole
    // (the main window, a dialog made late) is not given it again.
    void ApplyAtStart(int base);
    // A language chosen by the user: applied, stored for the next start, and the open set's texts
    // read in it. A description file that does not read is shown; the texts read before the
    // damaged line stay and the rest of the change goes on.
    void Change(int base);

private:
    void Apply(int base, bool skipWindowsInIt);

    ILanguageHost &m_host;
};
