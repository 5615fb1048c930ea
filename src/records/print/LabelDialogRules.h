#pragma once

#include "records/print/LabelSheet.h"

#include <array>
#include <string>

// The rules of the label dialog without its window: which characters the edits take, the check
// of OK and the label geometry kept in the registry ("Ver2": "StitkyPLUChybi", "StitkyPLUSirka",
// "StitkyPLUVyska", "StitkyPLUHorni", "StitkyPLUDolni", "StitkyPLULevy", "StitkyPLUPravy", stored
// as the edits' texts; the copies are not kept).
class LabelDialogRules {
public:
    // The edits in the order OK checks them.
    enum Field { Copies, Missing, Across, Down, Top, Bottom, Left, Right, FieldCount };
    using EditTexts = std::array<std::string, FieldCount>;

    // Backspace and the digits pass; every other character typed is dropped.
    static bool KeyAccepted(char32_t character);

    struct Check {
        bool Ok = false;
        Field Bad = Copies; // the edit to focus when !Ok
        int MessageId = 0;  // UI string of the warning when !Ok
        LabelSheet Sheet;   // the values when Ok
    };
    // Every edit must hold a whole number; labels across must be 1 to 4 and labels down at least
    // 1, because no other sheet can be laid out.
    static Check Validate(const EditTexts &texts);
    static int MessageId(Field field) { return 973 + static_cast<int>(field); } // ui: 973-980

    // The seven stored texts into texts[Missing..Right] (texts[Copies] is left alone).
    static void LoadStored(EditTexts &texts);
    static void Store(const EditTexts &texts);
};
