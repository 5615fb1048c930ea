#pragma once

// The language of a tool's messages, the same in every tool: English with --english (or the
// language a tool's own --language names), else the language the user chose in the program
// (stored in its settings), Czech when none is stored. Header-only.
#include "model/text/LangStrings.h"
#include "model/text/Language.h"

#include <string>

namespace tool_language {

// Takes every "--english" out of argv (argc shrinks, the order of the rest stays); true when
// there was one.
inline bool TakeEnglish(int &argc, char **argv)
{
    bool english = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string(argv[i]) == "--english")
            english = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return english;
}

// Makes the current language English when english, else the one the program stored, else Czech.
inline void Use(bool english)
{
    ReadLanguageBase();
    const int base = Language::Current().Base();
    if (english)
        Language::Current().SetBase(27000);
    else if (base != 12000 && base != 27000 && base != 39000 && base != 51000)
        Language::Current().SetBase(12000);
}

} // namespace tool_language
