/*
 * Keeps the label dialog's rules apart from its window: Validate parses the eight edits in Field
 * order and builds the LabelSheet, while LoadStored and Store move seven of those texts to and
 * from the registry through the kStored table.
 */
#include "records/print/LabelDialogRules.h"

#include "platform/Registry.h"
#include "records/print/LabelCounts.h"

namespace {

struct StoredValue {
    LabelDialogRules::Field field;
    const char *name;
    const char *def;
};

// Across and Down are stored with an empty default, so on a first run Validate stops at Across
// until the user fills it in.
const StoredValue kStored[] = {
    {LabelDialogRules::Missing, "StitkyPLUChybi", "0"}, {LabelDialogRules::Across, "StitkyPLUSirka", ""},
    {LabelDialogRules::Down, "StitkyPLUVyska", ""},     {LabelDialogRules::Top, "StitkyPLUHorni", "0"},
    {LabelDialogRules::Bottom, "StitkyPLUDolni", "0"},  {LabelDialogRules::Left, "StitkyPLULevy", "0"},
    {LabelDialogRules::Right, "StitkyPLUPravy", "0"},
};

} // namespace

bool LabelDialogRules::KeyAccepted(char32_t character)
{
    return character == U'\b' || (character >= U'0' && character <= U'9');
}

LabelDialogRules::Check LabelDialogRules::Validate(const EditTexts &texts)
{
    Check check;
    int values[FieldCount] = {};
    for (int f = 0; f < FieldCount; ++f) {
        const auto field = static_cast<Field>(f);
        const auto value = ParseWholeNumber(texts[static_cast<size_t>(f)]);
        // Only Across and Down have a range; every other edit passes with any 32-bit value that
        // ParseWholeNumber takes, a sign included.
        const bool fits =
            value && (field != Across || (*value >= 1 && *value <= 4)) && (field != Down || *value >= 1);
        if (!fits) {
            check.Bad = field;
            // The first failing field in Field order wins: an empty Across together with a bad Top
            // reports Across, message 975.
            check.MessageId = MessageId(field);
            return check;
        }
        values[f] = *value;
    }
    check.Ok = true;
    check.Sheet = LabelSheet{values[Copies], values[Missing], values[Across], values[Down],
                             values[Top],    values[Bottom],  values[Left],   values[Right]};
    return check;
}

void LabelDialogRules::LoadStored(EditTexts &texts)
{
    const platform::Registry registry;
    for (const StoredValue &value : kStored)
        texts[static_cast<size_t>(value.field)] = registry.ReadString(value.name, value.def);
}

void LabelDialogRules::Store(const EditTexts &texts)
{
    platform::Registry registry;
    for (const StoredValue &value : kStored)
        registry.WriteString(value.name, texts[static_cast<size_t>(value.field)]);
}
