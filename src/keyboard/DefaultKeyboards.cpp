#include "keyboard/DefaultKeyboards.h"

#include <array>
#include <sstream>
#include <stdexcept>

namespace {

using Layout = std::vector<std::string>;

// Layouts of the register keyboards, top row first. Several are another layout with one or
// three rows changed.
Layout WithRows(Layout base, std::initializer_list<std::pair<int, const char *>> rows)
{
    for (const auto &[row, text] : rows)
        base.at(static_cast<size_t>(row)) = text;
    return base;
}

const Layout &LayoutByNumber(int number)
{
    static const std::array<Layout, 14> layouts = [] {
        std::array<Layout, 14> l;
        l[1] = {
            "N J w w w w w w w w y b g g g", "w w w w w w w w w w y b g g g", "w w w w w w w w w w y g g y y",
            "w w w w w w w w w w r y b y b", "w w w w w w w w w w r k k k g", "w w w w w w w w w w r k k k g",
            "w w w w w w w w w y y k k k b", "w w w w w w w w w y r k k k g",
        };
        l[2] = WithRows(l[1], {{0, "N w w w w w w w w w y b g g g"}});
        l[3] = {
            "N> : y . . . . . w w w w . y b",  "g g y . k k k . w w w w . g g",
            "y y r . k k k . w w w w . b g",   "g y r . k k k . w w w w . : :",
            "r> : b . k k k . w w w w . : g+",
        };
        l[4] = {"N w w w w w w w w w", "w w w w w w w w w w", "w w w w w w w w w w", "w w w w w w w w w w"};
        l[5] = {
            ". . . . . . . w w w w . w w",  "N w . k k k . w w w w . w w",  "w w . k k k . w w w w . w w",
            "w w . k k k . w w w w . w> :", "w w . k k k . w w w w . w> :",
        };
        l[6] = {
            "N w w w w w w w w g g y y y y", "w w w w w w w w w s R y R y y", "w w w w w w w w w s R k k k g",
            "w w w w w w w w w s R k k k g", "w w w w w w w w w s y k k k B", "w w w w w w w w w s y k k k g",
        };
        l[7] = WithRows(l[3], {{2, "y y r . k k k . w w w w . b> :"}});
        l[8] = WithRows(l[3], {{0, "N J y . . . . . w w w w . y b"}});
        l[9] = WithRows(l[6], {{0, "N J w w w w w w w g g y y y y"}});
        l[10] = WithRows(l[7], {{0, "N J y . . . . . w w w w . y b"}});
        l[11] = {
            "N J w w w w w w w b> : r r r b", "w w w w w w w w w g y y r b y",
            "w w w w w w w w w g k k k g g",  "w w w w w w w w w g k k k b> :",
            "w w w w w w w w w y k k k : :",  "w w w w w w w w w y k k k : g+",
        };
        l[12] = {
            "N J w w w w w g b> : r y y g g", "w w w w w w w g r> : y y r g g",
            "w w w w w w w b r> : k k k g g", "w w w w w w w y g> : k k k b> :",
            "w w w w w w w g y> : k k k : :", "w w w w w w w g b> : k k k : g+",
        };
        l[13] = WithRows(l[12], {{2, "w w w w w w w b r> : k k k g> :"},
                                 {4, "w w w w w w w g y> : k k k g> :"},
                                 {5, "w w w w w w w g b> : k k k g> :"}});
        return l;
    }();
    return layouts.at(static_cast<size_t>(number));
}

constexpr std::int32_t AnyVariant = -1;

// One row of the model table. Double = the size of a double key in its long direction; 0 when
// every key type has the size of a normal key.
struct ModelKeyboard {
    const char *Model;
    std::int32_t Variant;
    int KeysPerRow, Rows, SpecialKeys, UpperColumns;
    bool Square;
    int Width, Height, Double, GapX, GapY, MarginX, MarginY;
    int Layout;
};

constexpr ModelKeyboard Models[] = {
    {"ECR 906F", AnyVariant, 15, 8, 1, 9, false, 173, 125, 0, 17, 14, 20, 15, 1},
    {"ECR 538F", AnyVariant, 15, 8, 1, 9, false, 173, 125, 0, 17, 14, 20, 15, 2},
    {"ECR 903F", AnyVariant, 15, 8, 1, 9, false, 173, 125, 0, 17, 14, 20, 15, 2},
    {"ECR 904F", AnyVariant, 15, 8, 1, 9, false, 173, 125, 0, 17, 14, 20, 15, 2},
    {"ECR 511T", AnyVariant, 15, 5, 1, 0, true, 128, 128, 315, 59, 59, 0, 0, 3},
    {"ECR 21T", AnyVariant, 10, 4, 1, 0, true, 128, 128, 315, 59, 59, 0, 0, 4},
    {"ECR 22T/24T", AnyVariant, 14, 5, 0, 0, true, 140, 140, 340, 60, 60, 0, 0, 5},
    {"ECR 512T/512TF", 11, 15, 5, 1, 0, true, 128, 128, 315, 59, 59, 0, 0, 3},
    {"ECR 512T/512TF", 12, 15, 6, 1, 8, false, 145, 130, 0, 20, 20, 50, 25, 6},
    {"ECR 707T/707TF", 18, 15, 5, 1, 0, true, 150, 150, 340, 40, 40, 0, 0, 7},
    {"ECR 707T/707TF", 19, 15, 6, 1, 9, false, 150, 135, 0, 23, 20, 60, 40, 6},
    {"ECR 702T/702TF", 22, 15, 5, 1, 0, true, 150, 150, 340, 40, 40, 0, 0, 7},
    {"ECR 702T/702TF", 23, 15, 6, 1, 9, false, 150, 135, 0, 23, 20, 60, 40, 6},
    {"ECR 514T/514TF", 16, 15, 5, 1, 0, true, 128, 128, 315, 59, 59, 0, 0, 8},
    {"ECR 514T/514TF", 17, 15, 6, 1, 8, false, 145, 130, 0, 20, 20, 50, 25, 9},
    {"ECR 708T/708TF", 20, 15, 5, 1, 0, true, 150, 150, 340, 40, 40, 0, 0, 10},
    {"ECR 708T/708TF", 21, 15, 6, 1, 9, false, 150, 135, 0, 23, 20, 60, 40, 9},
    {"ECR 815", AnyVariant, 15, 6, 2, 0, true, 115, 115, 305, 75, 75, 0, 0, 11},
    {"ECR 841/841R", AnyVariant, 15, 6, 2, 0, true, 115, 115, 305, 75, 75, 0, 0, 12},
    {"ECR 841F", AnyVariant, 15, 6, 1, 0, true, 115, 115, 305, 75, 75, 0, 0, 12},
    {"KX-2748F", AnyVariant, 15, 8, 1, 9, false, 173, 125, 0, 17, 14, 20, 15, 1},
    {"KX-2736F", AnyVariant, 15, 8, 1, 9, false, 173, 125, 0, 17, 14, 20, 15, 1},
    {"KX-2730F", AnyVariant, 15, 8, 1, 9, false, 173, 125, 0, 17, 14, 20, 15, 1},
    {"KX-2730S", AnyVariant, 15, 6, 1, 7, true, 115, 115, 305, 75, 75, 0, 0, 13},
    {"KX-2736S", AnyVariant, 15, 6, 1, 7, true, 115, 115, 305, 75, 75, 0, 0, 13},
    {"KX-620/622", AnyVariant, 14, 5, 0, 0, true, 140, 140, 340, 60, 60, 0, 0, 5},
};

// Models whose keyboard depends on the variant, with the sizes of their 15 x 5 keyboard
// that the one-key keyboard of an unknown variant takes.
struct OneKeySizes {
    const char *Model;
    int Size, Double, Gap;
};

constexpr OneKeySizes OneKeyModels[] = {
    {"ECR 512T/512TF", 128, 315, 59}, {"ECR 514T/514TF", 128, 315, 59}, {"ECR 707T/707TF", 150, 340, 40},
    {"ECR 702T/702TF", 150, 340, 40}, {"ECR 708T/708TF", 150, 340, 40},
};

void SetSizes(TKlavesnice &k, int width, int height, int doubleSize)
{
    k.Width1 = width, k.Height1 = height;
    if (doubleSize == 0) {
        k.Width2 = k.Width3 = k.Width4 = width;
        k.Height2 = k.Height3 = k.Height4 = height;
        return;
    }
    k.Width2 = doubleSize, k.Height2 = height;
    k.Width3 = width, k.Height3 = doubleSize;
    k.Width4 = doubleSize, k.Height4 = doubleSize;
}

WinColor LetterColour(char letter, bool &known)
{
    known = true;
    switch (letter) {
    case 'w':
        return WinColors::White;
    case 'y':
    case 'N':
    case 'J':
        return WinColors::Yellow;
    case 'b':
        return 0xFF8080;
    case 'g':
        return WinColors::Green;
    case 'r':
        return 0x6060FF;
    case 'k':
        return WinColors::Grey;
    case 's':
        return WinColors::Silver;
    case 'R':
        return WinColors::Red;
    case 'B':
        return WinColors::Blue;
    default:
        known = false;
        return WinColors::White;
    }
}

[[noreturn]] void Fail(int index, const std::string &what)
{
    throw std::invalid_argument("keyboard layout, cell " + std::to_string(index) + ": " + what);
}

} // namespace

std::vector<TKlavesa> DefaultKeyboards::ParseLayout(const std::vector<std::string> &rows, int keysPerRow)
{
    std::vector<TKlavesa> keys;
    std::vector<bool> coverCell; // ':' entries, until a double key claims them
    for (size_t r = 0; r < rows.size(); ++r) {
        std::istringstream in(rows[r]);
        std::string entry;
        int count = 0;
        while (in >> entry) {
            ++count;
            const int index = static_cast<int>(keys.size());
            bool cover = false;
            TKlavesa key;
            if (entry == ".") {
                key = TKlavesa(TKlavesa::NoKey, WinColors::White, 0);
            } else if (entry == ":") {
                key = TKlavesa(TKlavesa::NoKey, WinColors::White, 0);
                cover = true;
            } else {
                bool known = false;
                const WinColor colour = LetterColour(entry[0], known);
                std::uint8_t type = TKlavesa::Normal;
                if (entry.size() == 2 && entry[1] == '>')
                    type = TKlavesa::DoubleWidth;
                else if (entry.size() == 2 && entry[1] == '+')
                    type = TKlavesa::DoubleBoth;
                else if (entry.size() != 1)
                    known = false;
                if (!known)
                    Fail(index, "unknown entry \"" + entry + "\"");
                const std::uint8_t special = entry[0] == 'N'   ? TKlavesa::ReceiptFeed
                                             : entry[0] == 'J' ? TKlavesa::JournalFeed
                                                               : 0;
                key = TKlavesa(type, colour, special);
            }
            keys.push_back(key);
            coverCell.push_back(cover);
        }
        if (count != keysPerRow)
            Fail(static_cast<int>(keys.size()), "row " + std::to_string(r + 1) + " has " +
                                                    std::to_string(count) + " entries, not " +
                                                    std::to_string(keysPerRow));
    }

    const int size = static_cast<int>(keys.size());
    const auto claim = [&](int owner, int cell) {
        if (cell < 0 || cell >= size || !coverCell[static_cast<size_t>(cell)])
            Fail(owner, "the double key's cell " + std::to_string(cell) + " is not \":\"");
        coverCell[static_cast<size_t>(cell)] = false;
        TKlavesa &covered = keys[static_cast<size_t>(cell)];
        const TKlavesa &key = keys[static_cast<size_t>(owner)];
        covered.Colour = key.Colour;
        if (key.Special == TKlavesa::ReceiptFeed)
            covered.Special = TKlavesa::ReceiptFeed;
    };
    for (int i = 0; i < size; ++i) {
        const int col = i % keysPerRow;
        switch (keys[static_cast<size_t>(i)].KeyType) {
        case TKlavesa::DoubleWidth:
            if (col + 1 >= keysPerRow)
                Fail(i, "a double-width key in the last column");
            claim(i, i + 1);
            break;
        case TKlavesa::DoubleBoth:
            if (col == 0 || i < keysPerRow)
                Fail(i, "a double key of both directions in the first row or column");
            claim(i, i - 1);
            claim(i, i - keysPerRow);
            claim(i, i - keysPerRow - 1);
            break;
        default:
            break;
        }
    }
    for (int i = 0; i < size; ++i) {
        if (coverCell[static_cast<size_t>(i)])
            Fail(i, "\":\" covered by no double key");
    }
    return keys;
}

std::unique_ptr<TKlavesnice> DefaultKeyboards::Build(const std::string &modelName, std::int32_t variant)
{
    for (const ModelKeyboard &m : Models) {
        if (modelName != m.Model || (m.Variant != AnyVariant && m.Variant != variant))
            continue;
        auto k = std::make_unique<TKlavesnice>();
        k->KeysPerRow = m.KeysPerRow;
        k->Rows = m.Rows;
        k->SpecialKeyCount = m.SpecialKeys;
        k->UpperLevelKeysPerRow = m.UpperColumns;
        k->SquareKeys = m.Square;
        SetSizes(*k, m.Width, m.Height, m.Double);
        k->GapX = m.GapX, k->GapY = m.GapY;
        k->MarginX = m.MarginX, k->MarginY = m.MarginY;
        k->Keys = ParseLayout(LayoutByNumber(m.Layout), m.KeysPerRow);
        return k;
    }
    for (const OneKeySizes &m : OneKeyModels) {
        if (modelName != m.Model)
            continue;
        auto k = std::make_unique<TKlavesnice>();
        k->KeysPerRow = 1;
        k->Rows = 1;
        k->SpecialKeyCount = 1;
        k->SquareKeys = true;
        SetSizes(*k, m.Size, m.Size, m.Double);
        k->GapX = k->GapY = m.Gap;
        k->Keys = {TKlavesa(TKlavesa::Normal, WinColors::Yellow, TKlavesa::ReceiptFeed)};
        return k;
    }
    return nullptr;
}
