#include "keyboard/KeyDesignRules.h"

#include "keyboard/KeyCodeMeaning.h"
#include "keyboard/KeyboardText.h"

namespace {

// The kinds whose names the default look takes; the caption update also takes tenders and
// kitchen messages straight from their files.
std::optional<std::string> RegisterName(const std::string &code, int level, const IKeyNameSource &names,
                                        bool withTenderAndKitchen)
{
    const KeyCodeMeaning m = KeyCodeMeaning::Decode(code, level);
    switch (m.Kind) {
    case KeyCodeKind::PLU:
        return names.PLUNameByNumber(m.Number);
    case KeyCodeKind::Clerk:
        if (!m.DigitsAreDecimal)
            throw EKeyCodeNumberError("'" + m.Digits + "' is not a valid integer value");
        [[fallthrough]];
    case KeyCodeKind::Department:
    case KeyCodeKind::PLUGroup:
        return names.RegisterRowName(m.NameFile(), static_cast<int>(m.Number));
    case KeyCodeKind::Tender:
    case KeyCodeKind::KitchenMessage:
        if (withTenderAndKitchen)
            return names.RegisterRowName(m.NameFile(), static_cast<int>(m.Number));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void SplitIntoTwoLines(TKlavesaDesign &design, const std::string &caption)
{
    const size_t bar = caption.find('|');
    if (bar == std::string::npos) {
        design.Line1 = caption;
        design.Line2.clear();
    } else {
        design.Line1 = caption.substr(0, bar);
        design.Line2 = caption.substr(bar + 1);
    }
}

} // namespace

TKlavesaDesign *FindKeyDesign(const KeyDesignList &designs, const std::string &prefix, int level)
{
    const std::string name = prefix + keyboard_text::LevelSuffix(level);
    for (const auto &design : designs) {
        if (design->Name == name)
            return design.get();
    }
    return nullptr;
}

std::optional<std::string> KeyRegisterName(const std::string &code, int level, const IKeyNameSource &names)
{
    return RegisterName(code, level, names, false);
}

void FillKeyPaintText(TKlavesaDesign &design, const TKlavesa &key, bool useNames, int level,
                      const TKlavFunkce &functions, const IKeyNameSource *names)
{
    design.Line1.clear();
    design.Line2.clear();
    design.Line3.clear();
    design.Size1 = design.Size2 = design.Size3 = 2;
    design.Style1 = design.Style2 = design.Style3 = 0;
    design.Align1 = design.Align2 = design.Align3 = 1;
    design.Rule1 = design.Rule2 = false;
    design.PictureCode = 0;
    design.PictureAlign = 1;
    design.PictureFile.clear();
    design.Picture.reset();

    std::string caption;
    if (key.Special == TKlavesa::ReceiptFeed) {
        design.Name = "BON";
        design.KeyColor = WinColors::Yellow;
        caption = functions.BonCaption;
    } else if (key.Special == TKlavesa::JournalFeed) {
        design.Name = "ZUR";
        design.KeyColor = WinColors::Yellow;
        caption = functions.JournalCaption;
    } else {
        design.Name = key.Code + keyboard_text::LevelSuffix(level);
        design.KeyColor = functions.KeyCodeToColor(key.Code, level);
        caption = functions.KeyCodeToText(key.Code, level, names);
    }
    const bool darkKey = design.KeyColor == WinColors::Blue || design.KeyColor == WinColors::Red;
    design.TextColor = darkKey ? WinColors::White : WinColors::Black;

    if (useNames && names && key.Code.size() == 4) {
        if (auto name = KeyRegisterName(key.Code, level, *names))
            caption = *name;
    }
    SplitIntoTwoLines(design, caption);

    static const char *const digitCaptions[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "."};
    for (const char *digits : digitCaptions) {
        if (caption == digits) {
            design.Size1 = 4;
            break;
        }
    }
}

bool FillKeyCaptionFromRegister(TKlavesaDesign &design, int level, const TKlavesa &key,
                                const IKeyNameSource &names)
{
    const std::optional<std::string> name = RegisterName(key.Code, level, names, true);
    if (!name)
        return false;
    design.Line3.clear();
    SplitIntoTwoLines(design, *name);
    return true;
}
