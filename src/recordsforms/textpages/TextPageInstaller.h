#pragma once

class F24Page;
class F28Page;
class TMainForm;

struct TextPages {
    F24Page *F24 = nullptr;
    F28Page *F28 = nullptr;
};

// The pages of the message files 24 and 28 in the main window: registered with the file tree's
// page hook, their buttons running the window's read and send, translation and CSV commands and
// its sort. The pages are owned by the window.
TextPages InstallTextPages(TMainForm &form);
