#include "keyboard/KeyCodeEncoder.h"

#include "keyboard/KeyCodeMeaning.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string HexPair(int value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// Two digits of a number already within 0-99.
std::string DecimalPair(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02u", value % 100);
    return text;
}

bool InRange(int n, int first, int last) { return n >= first && n <= last; }

} // namespace

std::string KeyCodeEncoder::Encode(KeyFunctionPage page, int n, bool fourDigit, const KeyCodeLimits &limits)
{
    switch (page) {
    case KeyFunctionPage::Function:
        return InRange(n, 0, 255) ? HexPair(n) + "00" : std::string();
    case KeyFunctionPage::PLU:
        if (fourDigit)
            return InRange(n, 1, std::min(limits.PLU, 9999)) ? DecimalPair(n % 100) + DecimalPair(n / 100)
                                                             : std::string();
        return InRange(n, 1, 999) ? DecimalPair(n % 100) + "8" + std::to_string(n / 100) : std::string();
    case KeyFunctionPage::Department:
        return InRange(n, 1, std::min(limits.Department, 255)) ? "2C" + HexPair(n) : std::string();
    case KeyFunctionPage::Kitchen:
        return InRange(n, 0, std::min(limits.Kitchen, 255) - 1) ? "37" + HexPair(n + 1) : std::string();
    case KeyFunctionPage::Tender:
        return InRange(n, 0, std::min(limits.Tender, 255) - 2) ? "31" + HexPair(n + 2) : std::string();
    case KeyFunctionPage::Clerk:
        return InRange(n, 1, std::min(limits.Clerk, 99)) ? "2A" + DecimalPair(n) : std::string();
    case KeyFunctionPage::HsPLU:
        return InRange(n, 1, std::min(limits.Group, 255)) ? "29" + HexPair(n) : std::string();
    }
    return {};
}

KeyFunctionSelection KeyCodeEncoder::Decode(const std::string &code, bool fourDigit)
{
    KeyFunctionSelection selection;
    const KeyCodeMeaning meaning = KeyCodeMeaning::Decode(code, fourDigit ? 1 : 0);
    const int n = static_cast<int>(meaning.Number);
    switch (meaning.Kind) {
    case KeyCodeKind::PLU:
        selection = {KeyFunctionPage::PLU, n, meaning.DigitsAreDecimal};
        break;
    case KeyCodeKind::Function:
        selection = {KeyFunctionPage::Function, n, true};
        break;
    case KeyCodeKind::Department:
        selection = {KeyFunctionPage::Department, n, true};
        break;
    case KeyCodeKind::KitchenMessage:
        selection = {KeyFunctionPage::Kitchen, n - 1, n >= 1};
        break;
    case KeyCodeKind::Tender:
        selection = {KeyFunctionPage::Tender, n - 2, n >= 2};
        break;
    case KeyCodeKind::Clerk:
        selection = {KeyFunctionPage::Clerk, n, meaning.DigitsAreDecimal};
        break;
    case KeyCodeKind::PLUGroup:
        selection = {KeyFunctionPage::HsPLU, n, true};
        break;
    default:
        break;
    }
    return selection;
}

int KeyCodeEncoder::CellToIndex(int row, int column)
{
    if (column == 0)
        return row == 0 ? -1 : (row - 1) * 10;
    return row == 0 ? column : column + (row - 1) * 10;
}

std::pair<int, int> KeyCodeEncoder::IndexToCell(int n)
{
    if (n > 0 && n % 10 == 0)
        return {n / 10, 10};
    return {n / 10 + 1, n % 10};
}
