#include "keyboard/KeyCodeMeaning.h"

#include "keyboard/KeyboardText.h"

KeyCodeMeaning KeyCodeMeaning::Decode(const std::string &code, int level)
{
    KeyCodeMeaning m;
    if (code.size() != 4)
        return m;
    const char c1 = code[0], c2 = code[1], c3 = code[2], c4 = code[3];

    const auto decimal = [&m](std::string digits) {
        const auto value = keyboard_text::DecimalDigits(digits);
        m.DigitsAreDecimal = value.has_value();
        m.Number = value.value_or(0);
        m.Digits = std::move(digits);
    };
    if (level != 0 || c3 == '8') {
        m.Kind = KeyCodeKind::PLU;
        decimal(level != 0 ? std::string{c3, c4, c1, c2} : std::string{c4, c1, c2});
        return m;
    }
    if (c3 == '0' && c4 == '0') {
        m.Kind = KeyCodeKind::Function;
        m.Digits = {c1, c2};
        m.Number = keyboard_text::HexPair(c1, c2);
        return m;
    }
    const std::string group{c1, c2};
    if (group == "2A") {
        m.Kind = KeyCodeKind::Clerk;
        decimal(std::string{c3, c4});
        return m;
    }
    if (group == "2C")
        m.Kind = KeyCodeKind::Department;
    else if (group == "37")
        m.Kind = KeyCodeKind::KitchenMessage;
    else if (group == "31")
        m.Kind = KeyCodeKind::Tender;
    else if (group == "29")
        m.Kind = KeyCodeKind::PLUGroup;
    else {
        m.Kind = KeyCodeKind::Unknown;
        return m;
    }
    m.Digits = {c3, c4};
    m.Number = keyboard_text::HexPair(c3, c4);
    return m;
}

int KeyCodeMeaning::NameFile() const
{
    switch (Kind) {
    case KeyCodeKind::Department:
        return KeyCodeFiles::Department;
    case KeyCodeKind::KitchenMessage:
        return KeyCodeFiles::KitchenMessage;
    case KeyCodeKind::Tender:
        return KeyCodeFiles::Tender;
    case KeyCodeKind::Clerk:
        return KeyCodeFiles::Clerk;
    case KeyCodeKind::PLUGroup:
        return KeyCodeFiles::PLUGroup;
    default:
        return 0;
    }
}
