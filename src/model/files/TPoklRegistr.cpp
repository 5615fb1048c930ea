#include "model/files/TPoklRegistr.h"

#include "model/descriptions/DescriptionLine.h"
#include "model/text/TextRoutines.h"

TPoklRegistr TPoklRegistr::CreateFromText(const std::string &line)
{
    TPoklRegistr result;
    int nn = 0;
    if (StrToIntOrZero(TrimRightCz(TrimLeftCz(DescriptionField(line, 1))), nn, false) && nn >= 0 &&
        nn / 10 <= 255) {
        result.Row = static_cast<std::uint8_t>(nn / 10);
        result.Position = static_cast<std::uint8_t>(nn % 10);
    }
    for (char c : DescriptionField(line, 2))
        if (c >= '0' && c <= '7')
            result.OnSet |= static_cast<std::uint8_t>(1u << (c - '0'));
    result.Caption = DescriptionField(line, 3);
    return result;
}

TPoklRegistr TPoklRegistr::CreateCopy() const
{
    TPoklRegistr copy = *this;
    copy.Checked = false;
    return copy;
}

bool TPoklRegistr::IsOnDigit(char c) const
{
    return c >= '0' && c <= '7' && (OnSet & (1u << (c - '0'))) != 0;
}
