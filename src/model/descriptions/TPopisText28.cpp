#include "model/descriptions/TPopisText28.h"

#include "model/descriptions/DescriptionLine.h"
#include "model/text/TextRoutines.h"

TPopisText28 TPopisText28::FromLine(const std::string &line, int kind)
{
    TPopisText28 entry;
    entry.Kind = kind;
    int value = 0;
    if (StrToIntOrZero(TrimRightCz(TrimLeftCz(DescriptionField(line, 1))), value, false))
        entry.Section = value;
    const std::string number = TrimRightCz(TrimLeftCz(DescriptionField(line, 2)));
    entry.Text = DescriptionField(line, 3);
    if (number.empty()) {
        entry.Number = -1;
        entry.KindLetter = "G";
        return entry;
    }
    entry.Number = StrToIntOrZero(number, value, false) && value >= 0 ? value : 0;
    if (entry.Number == 0)
        entry.Text = ResolveLngCaption(entry.Text);
    std::string kindField = DescriptionField(line, 4);
    if (!kindField.empty() && kindField[0] == 'E') {
        entry.EuroFlag = true;
        kindField.erase(0, 1);
    }
    entry.KindLetter = kindField.substr(0, 1);
    return entry;
}

TPopisText28 TPopisText28::CreateCopy(int newKind) const
{
    TPopisText28 copy = *this;
    copy.Kind = newKind;
    copy.StartRow = -1;
    copy.StartColumn = -1;
    return copy;
}

std::string TPopisText28::Caption() const
{
    if (IsHeading())
        return "G" + Text;
    if (!KindLetter.empty())
        return KindLetter + Shown;
    return " " + Shown;
}
