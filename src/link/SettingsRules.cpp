/*
 * Holds the settings-window rules that need no window: the combo list items and their conversion
 * to and from numbers, parity letters, COM port text, the reader page check and the accounting
 * folder clash check. The lists are built once, as function statics, and returned by reference.
 */
#include "link/SettingsRules.h"

#include <charconv>

namespace SettingsRules {

const std::vector<std::string> &BaudItems()
{
    static const std::vector<std::string> items{"4800",   "7200",   "9600",   "19200",  "38400",
                                                "57600",  "115200", "230400", "460800", "921600"};
    return items;
}

const std::vector<std::string> &DatBitItems()
{
    static const std::vector<std::string> items{"5", "6", "7", "8"};
    return items;
}

const std::vector<std::string> &StopBitItems()
{
    static const std::vector<std::string> items{"1", "2"};
    return items;
}

int ItemIndex(const std::vector<std::string> &items, long long value)
{
    // The value is matched as decimal text. 9600 gives index 2 in BaudItems, and 9601 matches no
    // item and gives -1.
    const std::string text = std::to_string(value);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return static_cast<int>(i);
    return -1;
}

int ItemValue(const std::vector<std::string> &items, int index)
{
    // Every item is a plain decimal, so std::stoi does not fail on a valid index.
    if (index < 0 || index >= static_cast<int>(items.size()))
        return 0;
    return std::stoi(items[static_cast<size_t>(index)]);
}

namespace {
constexpr char kParityLetters[] = {'E', 'O', 'N', 'M', 'S'};
} // namespace

int ParityIndex(char parity)
{
    for (int i = 0; i < 5; ++i)
        if (kParityLetters[i] == parity)
            return i;
    return -1;
}

char ParityLetter(int index) { return index >= 0 && index < 5 ? kParityLetters[index] : ' '; }

int ComPortFromText(const std::string &text)
{
    // "COM" alone (size 3) and any other prefix, lower case included, give -1.
    if (text.size() <= 3 || text.compare(0, 3, "COM") != 0)
        return -1;
    // Digits only: no sign, no blank, nothing after the number.
    int port = 0;
    const char *first = text.data() + 3;
    const char *last = text.data() + text.size();
    // from_chars would accept a leading '-', so the first character must be a digit. "COM-3" and
    // "COM+3" both give -1.
    if (*first < '0' || *first > '9')
        return -1;
    // "COM3x" fails on end != last. "COM256" and "COM0" fail the range. A number too large for int
    // fails with an error. "COM03" gives 3.
    const auto [end, error] = std::from_chars(first, last, port);
    if (error != std::errc() || end != last || port < 1 || port > 255)
        return -1;
    return port;
}

std::string ComPortText(int port) { return "COM" + std::to_string(port); }

std::optional<Finding> ValidateInput(const BcrFields &fields)
{
    if (ComPortFromText(fields.ComText) < 0)
        return Finding{208, BcrControl::ComEdit};
    if (fields.BaudIndex < 0)
        return Finding{209, BcrControl::BaudCombo};
    if (fields.DatBitIndex < 0)
        return Finding{210, BcrControl::DatBitCombo};
    if (fields.ParityIndex < 0)
        return Finding{211, BcrControl::ParityCombo};
    if (fields.StopBitIndex < 0)
        return Finding{212, BcrControl::StopBitCombo};
    return std::nullopt;
}

std::string CheckMoneyFolders(const std::vector<TMoneyPokladna> &entries)
{
    auto clash = [&](const TMoneyPokladna &a, const TMoneyPokladna &b, const char *tail) {
        return "Pokladny \"" + a.Name + "\" a \"" + b.Name + "\"" + tail;
    };
    // The pairs are taken i before j in list order, and the first clash found is the one reported.
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const TMoneyPokladna &a = entries[i];
            const TMoneyPokladna &b = entries[j];
            // Export is checked before import within each pair. A pair that clashes on both
            // reports only the export folder.
            if (!a.Export.empty() && a.Export == b.Export)
                return clash(a, b,
                             " maj\xED shodn\xEC nastavenou slo\x9Eku k exportovan\xFDm soubor\xF9m z Money.");
            if (!a.Import.empty() && a.Import == b.Import)
                return clash(a, b,
                             " maj\xED shodn\xEC nastavenou slo\x9Eku k importovan\xFDm soubor\xF9m z Money.");
        }
    }
    return {};
}

} // namespace SettingsRules
