#pragma once

class F24Page;
class F28Page;
class IRecordsShell;
class ITextPageCommands;

struct TextPages {
    F24Page *F24 = nullptr;
    F28Page *F28 = nullptr;
};

// The pages of the message files 24 and 28 in the shell: registered with the shell's pages,
// their buttons running the shell's read and send, translation and CSV commands and its sort.
// The pages are owned by the shell's window.
TextPages InstallTextPages(IRecordsShell &shell, ITextPageCommands &commands);
