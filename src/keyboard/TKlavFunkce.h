#pragma once

#include "keyboard/IKeyNameSource.h"
#include "keyboard/TPopisKlavFunkce.h"
#include "keyboard/WinColor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The key-function catalogue of a model: its function entries, the names of the kitchen
// messages above the kitchen file's record limit, the limits the key-function picker
// offers and the caption prefixes of the numbered key kinds. Owned by the file set, which
// fills it from the model description. Turns a key code into a caption, a key colour and
// the answer whether the key may be reprogrammed.
class TKlavFunkce {
public:
    std::vector<std::unique_ptr<TPopisKlavFunkce>> Functions; // catalogue order
    std::vector<std::string> KitchenNames;

    std::int32_t MaxPLU = 9999;
    std::int32_t MaxDepartment = 99;
    std::int32_t MaxKitchen = 30;
    std::int32_t MaxTender = 30;
    std::int32_t MaxClerk = 99;
    std::int32_t MaxGroup = 99;

    std::string FuncPrefix = "FUNC";
    std::string PLUPrefix = "PLU";
    std::string DeptPrefix = "DEPT";
    std::string CookPrefix = "COOK";
    std::string TenderPrefix = "TEND";
    std::string ClerkPrefix = "CLERK";
    std::string GroupPrefix = "GR.PLU";
    std::string BonCaption = "BON";        // receipt-feed key
    std::string JournalCaption = "ZURNAL"; // journal-feed key

    // Appends the entry of a catalogue line (TPopisKlavFunkce::CreateFromText).
    TPopisKlavFunkce &AddFromText(const std::string &line);
    // The entry of a function number; when several carry it, the last one counts.
    const TPopisKlavFunkce *FindFunction(std::int32_t number) const;
    // Removes every entry of that function number; returns how many went.
    int RemoveFunctions(std::int32_t number);

    // The key's caption. Tender and kitchen-message names come from the file set (may be
    // null: prefix and number are used then). Never fails.
    std::string KeyCodeToText(const std::string &code, int level, const IKeyNameSource *names) const;
    WinColor KeyCodeToColor(const std::string &code, int level) const;
    // False for codes that are not four characters, protected functions and tender 1.
    bool IsKeyChangeable(const std::string &code, int level) const;
};
