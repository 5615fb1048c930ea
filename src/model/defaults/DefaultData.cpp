#include "model/defaults/DefaultData.h"

#include "keyboard/TKlavesaDesign.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"

#include <map>

namespace {

using Variant = DefaultData::Variant;

Variant Row(int id, const char *key, int code = 0)
{
    return Variant{id, {}, key, code};
}
Variant Fixed(const char *caption, const char *key, int code)
{
    return Variant{0, caption, key, code};
}

std::string TwoDigits(int value)
{
    value = ((value % 100) + 100) % 100;
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

// A whole decimal count; anything else counts as 0.
int CountOf(const std::string &text)
{
    if (text.empty() || text.size() > 6)
        return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

DefaultData::Choice DefaultData::VariantsOf(const std::string &modelName)
{
    static const std::map<std::string, Choice> table = {
        {"ECR 511T", {{Row(0, "~DEF512T")}, false}},
        {"ECR 21T", {{Row(0, "~DEF21")}, false}},
        {"ECR 22T/24T", {{Row(0, "~DEF22")}, false}},
        {"ECR 512T/512TF",
         {{Row(820, "~DEF512T", 11), Row(821, "~DEF512TFO", 12), Row(822, "~DEF512TFR", 12)}, true}},
        {"ECR 514T/514TF",
         {{Row(867, "~DEF514T", 16), Row(868, "~DEF514TFO", 17), Row(869, "~DEF514TFR", 17)}, true}},
        {"ECR 707T/707TF",
         {{Row(994, "~DEF707T", 18), Row(995, "~DEF707TFO", 19), Row(996, "~DEF707TFR", 19)}, true}},
        {"ECR 708T/708TF",
         {{Row(997, "~DEF708T", 20), Row(998, "~DEF708TFO", 21), Row(999, "~DEF708TFR", 21)}, true}},
        {"ECR 702T/702TF",
         {{Row(1067, "~DEF702T", 22), Row(1068, "~DEF702TFO", 23), Row(1069, "~DEF702TFR", 23)}, true}},
        {"ECR 815", {{Row(0, "~DEF815")}, false}},
        {"ECR 841/841R", {{Row(823, "~DEF841O"), Row(824, "~DEF841R")}, true}},
        {"ECR 841F", {{Row(823, "~DEF841FO"), Row(824, "~DEF841FR")}, true}},
        {"ECR 538F", {{Row(0, "~DEF538")}, false}},
        {"ECR 903F", {{Row(0, "~DEF538")}, false}},
        {"ECR 904F", {{Row(0, "~DEF904")}, false}},
        {"ECR 906F", {{Row(0, "~DEF904")}, false}},
        {"KX-620/622", {{Fixed("Gastroversion", "~DEF620R", 0), Fixed("Handel", "~DEF620O", 0)}, true}},
        {"KX-2730F",
         {{Fixed("KX 2730F Barber", "~DEF2730F", 3), Fixed("KX 2730F F/B Barber", "~DEF2730FFB", 3)}, true}},
        {"KX-2730S",
         {{Fixed("KX 2730S Barber", "~DEF2730S", 4), Fixed("KX 2730S F/B Barber", "~DEF2730SFB", 4)}, true}},
        {"KX-2736F",
         {{Fixed("KX 2736F RST Hospitality", "~DEF2736FRST", 2),
           Fixed("KX 2736F F/B Barber", "~DEF2736FFB", 2)},
          true}},
        {"KX-2736S",
         {{Fixed("KX 2736S Barber", "~DEF2736S", 5), Fixed("KX 2736S F/B Barber", "~DEF2736SFB", 5)}, true}},
        {"KX-2748F",
         {{Fixed("KX 2748F F/B Bakery", "~DEF2748FFB", 1),
           Fixed("KX 2748F RST Hospitality", "~DEF2748FRST", 1)},
          true}},
    };
    const auto it = table.find(modelName);
    return it == table.end() ? Choice{} : it->second;
}

int DefaultData::Choice::RowOf(int variantCode) const
{
    if (Rows.empty())
        return -1;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (variantCode != 0 && Rows[i].VariantCode == variantCode)
            return static_cast<int>(i);
    return 0;
}

std::vector<std::string> DefaultData::SubSection(const std::vector<std::string> &section,
                                                 const std::string &tag, bool *found)
{
    std::vector<std::string> lines;
    if (found != nullptr)
        *found = false;
    for (size_t i = 0; i < section.size(); ++i) {
        if (section[i] != tag)
            continue;
        if (found != nullptr)
            *found = true;
        const size_t count = i + 1 < section.size() ? static_cast<size_t>(CountOf(section[i + 1])) : 0;
        // A count that promises more lines than the section holds takes what is there.
        for (size_t k = i + 2; k < section.size() && lines.size() < count; ++k)
            lines.push_back(section[k]);
        break;
    }
    return lines;
}

bool DefaultData::LoadInto(const std::vector<std::string> &section, const std::string &tag, TSoubor &file)
{
    bool found = false;
    const std::vector<std::string> lines = SubSection(section, tag, &found);
    if (!found)
        return false;
    file.ClearRows();
    for (const std::string &line : lines) {
        if (file.MaxRows > 0 && file.RowCount() >= file.MaxRows)
            break;
        file.AddRow(-1, line);
    }
    return true;
}

bool DefaultData::LoadKeyDesigns(const std::vector<std::string> &section, TSoubory &set)
{
    bool found = false;
    const std::vector<std::string> lines = SubSection(section, "#KD", &found);
    if (!found)
        return false;
    set.KeyDesigns.clear();
    for (const std::string &line : lines) {
        auto design = std::make_unique<TKlavesaDesign>();
        design->FromText(line);
        set.KeyDesigns.push_back(std::move(design));
    }
    return true;
}

std::string DefaultData::DateCell(const Moment &at)
{
    return TwoDigits(at.Year) + TwoDigits(at.Month) + TwoDigits(at.Day);
}

std::string DefaultData::TimeCell(const Moment &at)
{
    return TwoDigits(at.Hour) + TwoDigits(at.Minute) + TwoDigits(at.Second);
}

void DefaultData::WriteClock(TSoubor &file14, const Moment &at)
{
    if (file14.RowCount() >= 1)
        file14.Row(0).SetCell(1, DateCell(at));
    if (file14.RowCount() >= 2)
        file14.Row(1).SetCell(1, TimeCell(at));
}
