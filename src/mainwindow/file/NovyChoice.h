#pragma once

#include <string>
#include <vector>

namespace platform {
class Registry;
}

// The model choice of a new data set: the two lists of register models of the model dialog,
// and the choice the dialog offers first, remembered in the registry ("NovyPokl", "NovyKod",
// "NovyFiskal"; "Pokladna" is an older value of the same meaning, only read).
class NovyChoice {
public:
    enum class Family { Eprom, Flash };

    struct Model {
        const char *Caption;   // item of the list
        const char *ModelName; // model name of the data set
    };
    static const std::vector<Model> &Models(Family family);
    // "EPROM" / "FLASH".
    static const char *FamilyName(Family family);

    struct Selection {
        Family Rada = Family::Eprom;
        int Index = 0;   // item of the list of Rada; -1 none
        int Kod = 0;     // code page of the file: 0 Windows 1250, 1 Latin 2
        int Fiskal = 0;  // 0 non-fiscal, 1 fiscal
    };

    // The item whose caption equals "NovyPokl" (EPROM list first, then FLASH), else the one
    // that equals "Pokladna", else the first EPROM item; Kod 0, Fiskal from "NovyFiskal".
    static Selection LoadLastChoice(const platform::Registry &registry);
    static void SaveChoice(platform::Registry &registry, const Selection &selection);
    // Model name of the selected item; empty when nothing is selected or the index is outside.
    static std::string SelectedModelName(const Selection &selection);
};
