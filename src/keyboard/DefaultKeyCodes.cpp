/*
 * Builds the key-code text for a keyboard by giving a code to every drawn ordinary key on each
 * level it shows, then writing the codes into a text of '0' characters at the keys' positions. On
 * level 0 the codes come from per-colour lists, used in slot order, with cash fixed to the last
 * green key; every other slot gets the next PLU code. KeyCodeAssignment::Assign runs twice per
 * level: first on a blank text to learn which keys are drawn, then on the finished text so the
 * keyboard holds the new codes.
 */
#include "keyboard/DefaultKeyCodes.h"

#include "keyboard/KeyCodeAssignment.h"
#include "keyboard/KeyCodeEncoder.h"
#include "keyboard/WinColor.h"

#include <cstdio>
#include <algorithm>
#include <map>

namespace {

constexpr WinColor LightBlue = 0xFF8080;
constexpr WinColor LightRed = 0x6060FF;

// A function key's code: its number as two hex digits, then "00".
std::string FunctionCode(int number)
{
    char code[8];
    // Masking to 8 bits keeps the code at four characters; for example, 10 gives 0A00.
    std::snprintf(code, sizeof code, "%02X00", number & 0xFF);
    return code;
}

// Codes of the keys of one colour, in the order the keys of that colour take them.
struct ColourList {
    std::vector<std::string> Codes;
    // Next is the index of the next unused code; a colour's keys take codes until Next reaches the
    // end of Codes.
    size_t Next = 0;
};

std::vector<std::string> Functions(std::initializer_list<int> numbers, const DefaultKeyCodes::KnownFunction &known)
{
    std::vector<std::string> codes;
    // An empty KnownFunction accepts every number; a rejected number is dropped, so each later key
    // of that colour moves up one code.
    for (int n : numbers)
        if (!known || known(n))
            codes.push_back(FunctionCode(n));
    return codes;
}

std::map<WinColor, ColourList> ColourLists(const DefaultKeyCodes::KnownFunction &known)
{
    std::map<WinColor, ColourList> lists;
    // Digits 7 8 9, 4 5 6, 1 2 3, 0, 00 and the decimal point: digit d is function d + 1.
    lists[WinColors::Grey].Codes = Functions({8, 9, 10, 5, 6, 7, 2, 3, 4, 1, 11, 12}, known);
    lists[WinColors::Yellow].Codes = Functions({13, 27, 25, 26, 31, 30, 34, 28, 46}, known);
    lists[LightRed].Codes = Functions({18, 19, 20, 29, 47}, known);
    // Red and LightRed hold separate copies with their own Next counters, so each colour's keys
    // start from the first code; the same holds for Blue and LightBlue.
    lists[WinColors::Red].Codes = lists[LightRed].Codes;
    lists[LightBlue].Codes = Functions({16, 14, 15, 21, 22, 23, 24, 32, 33}, known);
    lists[WinColors::Blue].Codes = lists[LightBlue].Codes;
    // Silver always gets twenty codes, 2C01 through 2C14, without consulting known.
    for (int n = 1; n <= 20; ++n) {
        char code[8];
        std::snprintf(code, sizeof code, "2C%02X", n);
        lists[WinColors::Silver].Codes.push_back(code);
    }
    // Green: subtotal, the second tender, then the table functions; the last green key is cash.
    std::vector<std::string> green = Functions({17}, known);
    green.push_back("3102");
    for (const std::string &code : Functions({35, 36, 37, 39, 40, 43}, known))
        green.push_back(code);
    lists[WinColors::Green].Codes = green;
    return lists;
}

} // namespace

std::string DefaultKeyCodes::Text(TKlavesnice &keyboard, const std::string &modelName, std::int32_t variant,
                                  const KnownFunction &known)
{
    const int levels = keyboard.UpperLevelKeysPerRow > 0 ? 3 : 1;
    // Where each drawn key reads its code, level by level, from a text long enough for all.
    const std::string blank(static_cast<size_t>(KeyCodeAssignment::LevelStart[2]) + 4 * keyboard.Keys.size() + 8, '0');
    struct Slot {
        int Level;
        int Index;
        std::int32_t Position;
    };
    std::vector<Slot> keySlots;
    for (int level = 0; level < levels; ++level) {
        const auto drawn = KeyCodeAssignment::Assign(keyboard, blank, modelName, variant, level);
        for (const DrawnKey &key : drawn) {
            const TKlavesa &k = keyboard.Keys[static_cast<size_t>(key.Index)];
            // Only keys with Special 0 and a position in the text get a slot; slots follow the
            // order Assign returns, level by level.
            if (k.Special == 0 && k.Position >= 1)
                keySlots.push_back({level, key.Index, k.Position});
        }
    }

    // The last green key of level 0 in reading order is cash.
    int cashIndex = -1;
    // The last green level-0 slot wins because the loop keeps overwriting cashIndex; with no green
    // key, cashIndex stays -1 and no slot receives 3101.
    for (const Slot &slot : keySlots)
        if (slot.Level == 0 && keyboard.Keys[static_cast<size_t>(slot.Index)].Colour == WinColors::Green)
            cashIndex = slot.Index;

    std::map<WinColor, ColourList> lists = ColourLists(known);
    KeyCodeLimits limits;
    limits.PLU = 9999;
    int plu = 0;
    std::int32_t last = 0;
    std::vector<std::pair<std::int32_t, std::string>> codes;
    for (const Slot &slot : keySlots) {
        const TKlavesa &key = keyboard.Keys[static_cast<size_t>(slot.Index)];
        std::string code;
        if (slot.Level == 0) {
            if (slot.Index == cashIndex) {
                code = "3101";
            } else if (auto it = lists.find(key.Colour);
                       it != lists.end() && it->second.Next < it->second.Codes.size()) {
                code = it->second.Codes[it->second.Next++];
            }
        }
        // Upper levels, colours with no list and exhausted lists all fall back to PLU codes, and
        // plu keeps counting across levels.
        if (code.empty())
            code = KeyCodeEncoder::Encode(KeyFunctionPage::PLU, ++plu, slot.Level != 0, limits);
        codes.emplace_back(slot.Position, code);
        // Positions are 1-based and a code covers four characters, so a code at position p ends at
        // p + 3.
        last = std::max(last, slot.Position + 3);
    }

    // The length is rounded up to whole records: for example, last 90 gives (90 + 87) / 88 * 88 =
    // 176 characters.
    const size_t length = (static_cast<size_t>(last) + RecordChars - 1) / RecordChars * RecordChars;
    std::string text(length, '0');
    for (const auto &[position, code] : codes)
        text.replace(static_cast<size_t>(position - 1), code.size(), code);
    // Assigning again with the finished text makes each key read its new code; afterwards the
    // keyboard is left on level 0.
    for (int level = 0; level < levels; ++level)
        KeyCodeAssignment::Assign(keyboard, text, modelName, variant, level);
    keyboard.Level = 0;
    return text;
}

std::vector<std::string> DefaultKeyCodes::Records(const std::string &text)
{
    std::vector<std::string> records;
    // Record numbers start at 1; since Text always produces whole records, every record from it is
    // full.
    for (size_t at = 0, n = 1; at < text.size(); at += RecordChars, ++n)
        records.push_back(std::to_string(n) + "|" + text.substr(at, RecordChars) + "|");
    return records;
}
