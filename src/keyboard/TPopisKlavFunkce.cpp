/*
 * Splits a catalogue line at ';' into the five entry fields and turns the colour letter into a
 * Windows colour.
 */
#include "keyboard/TPopisKlavFunkce.h"

#include "keyboard/KeyboardText.h"

namespace {

// Only a whole field equal to one of these letters counts; lower case or extra characters give
// white.
WinColor ColorOfLetter(const std::string &letter)
{
    // Code page 1250 bytes of the Czech letters.
    if (letter == "\x8E") // Ž
        return WinColors::Yellow;
    if (letter == "Z")
        return WinColors::Green;
    if (letter == "M")
        return WinColors::Blue;
    if (letter == "\xC8") // Č
        return WinColors::Red;
    if (letter == "\x8A") // Š
        return WinColors::Grey;
    return WinColors::White;
}

} // namespace

TPopisKlavFunkce TPopisKlavFunkce::CreateFromText(const std::string &line)
{
    TPopisKlavFunkce entry;
    // The appended ';' ends a last field that has none; a line already ending in ';' then yields
    // an empty sixth field, which the default branch drops.
    const std::string text = line + ';';
    std::string field;
    int fieldNo = 0;
    for (char c : text) {
        if (c != ';') {
            field += c;
            continue;
        }
        ++fieldNo;
        switch (fieldNo) {
        case 1:
            entry.Code = keyboard_text::IntOrZero(field);
            break;
        case 2:
            entry.Caption = field;
            break;
        case 3:
            entry.ListText = field;
            break;
        case 4:
            entry.Color = ColorOfLetter(field);
            break;
        case 5:
            entry.Protected = field == "P";
            break;
        default:
            return entry;
        }
        field.clear();
    }
    return entry;
}
