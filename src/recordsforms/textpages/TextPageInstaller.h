#pragma once

#include "widgets/LazyPage.h"

class F24Page;
class F28Page;
class IRecordsShell;
class ITextPageCommands;

// The places of the two pages; a page is built when its place is first shown or filled.
struct TextPages {
    widgets::LazyPage *F24 = nullptr;
    widgets::LazyPage *F28 = nullptr;

    // The pages, built now when they were not yet.
    F24Page *F24Built() const;
    F28Page *F28Built() const;
};

// The pages of the message files 24 and 28 in the shell: registered with the shell's pages,
// their buttons running the shell's read and send, translation and CSV commands and its sort.
// The places are owned by the shell's window.
TextPages InstallTextPages(IRecordsShell &shell, ITextPageCommands &commands);
