/*
 * Builds the default key designs. Two feed designs come first, for the BON and ZUR keys, followed
 * by one design per distinct function code found on the keyboard, named by that code. Each design
 * takes its caption from the supplied callback and splits it at '|' into two lines. The text size
 * is chosen from the line lengths and the key's size.
 */
#include "keyboard/DefaultKeyDesigns.h"

#include "keyboard/KeyCodeMeaning.h"

#include <algorithm>
#include <set>

namespace {

constexpr int SmallArrowUp = 5;
constexpr int Bold = 2;
constexpr int Centre = 1;

bool IsDigitCaption(const std::string &text)
{
    return text == "00" || text == "." || (text.size() == 1 && text[0] >= '0' && text[0] <= '9');
}

// Size codes by the length of the longest line: short captions large, long ones small.
int SizeFor(const std::string &line1, const std::string &line2, bool largeKey)
{
    // A digit caption always gets size code 4, whatever the key's size.
    if (IsDigitCaption(line1) && line2.empty())
        return 4;
    const size_t longest = std::max(line1.size(), line2.size());
    // Example: TOTAL has 5 characters, which gives order 2; on a large key it becomes 3.
    int order = longest <= 3 ? 3 : longest <= 6 ? 2 : longest <= 9 ? 1 : 0; // index in SizeOrder
    // A two-line caption is capped at order 1 before the large-key step.
    if (!line2.empty() && order > 1)
        order = 1;
    if (largeKey && order < 4)
        ++order;
    return TKlavesaDesign::SizeOrder[static_cast<size_t>(order)];
}

std::unique_ptr<TKlavesaDesign> Design(const std::string &name, const std::string &caption, WinColor keyColour,
                                       bool largeKey)
{
    auto design = std::make_unique<TKlavesaDesign>();
    design->Name = name;
    // Only the first '|' splits the caption; without one, Line2 stays empty and Rule1 is false.
    const size_t bar = caption.find('|');
    design->Line1 = caption.substr(0, bar);
    if (bar != std::string::npos)
        design->Line2 = caption.substr(bar + 1);
    design->Size1 = design->Size2 = SizeFor(design->Line1, design->Line2, largeKey);
    design->Size3 = design->Size1;
    design->Style1 = design->Style2 = design->Style3 = Bold;
    design->Align1 = design->Align2 = design->Align3 = Centre;
    design->Rule1 = !design->Line2.empty();
    design->KeyColor = keyColour;
    // Text is white on blue and red keys and 0 on every other colour.
    design->TextColor = keyColour == WinColors::Blue || keyColour == WinColors::Red ? WinColors::White : 0;
    design->PictureAlign = Centre;
    return design;
}

std::unique_ptr<TKlavesaDesign> FeedDesign(const std::string &name, const std::string &caption)
{
    auto design = Design(name, caption, WinColors::Yellow, false);
    // The smallest size: the arrow takes a third of the key.
    design->Size1 = design->Size2 = design->Size3 = 0;
    design->PictureCode = SmallArrowUp;
    design->PictureAlign = 0; // the arrow at the left, the caption beside it
    return design;
}

} // namespace

KeyDesignList DefaultKeyDesigns::Designs(const TKlavesnice &keyboard, const Caption &caption,
                                         const std::string &bonCaption, const std::string &journalCaption)
{
    KeyDesignList designs;
    designs.push_back(FeedDesign("BON", bonCaption));
    designs.push_back(FeedDesign("ZUR", journalCaption));
    std::set<std::string> named{"BON", "ZUR"};
    for (const TKlavesa &key : keyboard.Keys) {
        // No design is made for keys with KeyType 0, special keys, codes that are not four
        // characters, PLU codes, or codes that Decode cannot classify.
        if (key.KeyType == 0 || key.Special != 0 || key.Code.size() != 4)
            continue;
        const KeyCodeKind kind = KeyCodeMeaning::Decode(key.Code, 0).Kind;
        if (kind == KeyCodeKind::PLU || kind == KeyCodeKind::NotACode || kind == KeyCodeKind::Unknown)
            continue;
        // Keys that share a code share its design (it is found by the code).
        if (!named.insert(key.Code).second)
            continue;
        // KeyType 2 and above counts as a large key, which raises the text size by one step.
        designs.push_back(Design(key.Code, caption(key.Code), key.Colour, key.KeyType >= 2));
    }
    return designs;
}
