// The default data the program ships in its description tables: every variant a model offers
// finds its section in every language, and each sub-section loads cleanly into its file.

#include "model/defaults/DefaultData.h"
#include "model/defaults/DefaultsModels.h"
#include "model/files/TPoklRegistry.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

using defaults_test::kModels;

// Accepts only non-empty text made wholly of ASCII digits, so "14" passes while "", "-1" and " 3"
// fail before std::stoi could read them.
bool IsNumber(const std::string &text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Walks one section: "#" tag, count, that many lines, and again; checks each sub-section
// against the file it fills in a set of the variant's model.
void CheckSection(const std::string &where, const std::string &model, const DefaultData::Variant &variant,
                  const std::vector<std::string> &section)
{
    // Index of the current tag. Each pass skips the tag, its count and that many lines:
    // {"#11","2",a,b,"#12",...} moves at from 0 to 4.
    size_t at = 0;
    std::set<std::string> tags;
    while (at < section.size()) {
        const std::string &tag = section[at];
        // A failed ASSERT returns from CheckSection only, so a broken section stops being walked
        // while the test goes on with the next variant.
        ASSERT_TRUE(tag.size() > 1 && tag[0] == '#') << where << " line " << at << ": " << tag;
        EXPECT_TRUE(tags.insert(tag).second) << where << ": " << tag << " twice";
        // The tag must be followed by its count, and the count must be all digits, so std::stoi
        // below cannot throw or read a sign.
        ASSERT_LT(at + 1, section.size()) << where << ": " << tag << " without a count";
        ASSERT_TRUE(IsNumber(section[at + 1])) << where << ": count of " << tag << " is " << section[at + 1];
        const int count = std::stoi(section[at + 1]);
        // All promised lines must lie inside the section, which keeps the indexing in the loop
        // below in range.
        ASSERT_LE(at + 2 + static_cast<size_t>(count), section.size()) << where << ": " << tag << " promises "
                                                                          << count << " lines";
        // A promised line that starts with '#' is the next tag, which means the sub-section holds
        // fewer lines than its count.
        for (int i = 0; i < count; ++i)
            EXPECT_NE(section[at + 2 + static_cast<size_t>(i)].rfind('#', 0), 0u)
                << where << ": " << tag << " has fewer lines than its count";

        // A fresh set per sub-section, so each file starts as a new data set has it.
        TSoubory set;
        // Built in the same order of calls as the test below builds its set.
        set.ModelName = model;
        set.ModelVariant = variant.VariantCode;
        set.ApplyModel();
        set.LoadDescriptions();
        set.ApplyModelKeyFunctions();
        // "#KD" fills the set's key designs rather than a file, and each of its lines gives one
        // design.
        if (tag == "#KD") {
            EXPECT_TRUE(DefaultData::LoadKeyDesigns(section, set)) << where;
            EXPECT_EQ(static_cast<int>(set.KeyDesigns.size()), count) << where;
        } else {
            // The tag without its '#' is the file number: "#13" gives file 13.
            const std::string number = tag.substr(1);
            ASSERT_TRUE(IsNumber(number)) << where << ": " << tag;
            TSoubor *file = set.GetSoubor(std::stoi(number));
            ASSERT_NE(file, nullptr) << where << ": the model has no file " << number;
            // A MaxRows of zero or less is not checked against the count.
            if (file->MaxRows > 0) {
                EXPECT_LE(count, file->MaxRows) << where << ": " << tag;
            }
            EXPECT_TRUE(DefaultData::LoadInto(section, tag, *file)) << where << ": " << tag;
            // Every line must become one record: "3" lines that yield 2 rows fail here.
            EXPECT_EQ(file->RowCount(), count) << where << ": " << tag << " lines that are no record";
            const TValidationResult check = file->Validate();
            EXPECT_EQ(check.Code, 0) << where << ": " << tag << " row " << check.Row << " column " << check.Column;
            // File 13's records must match its option-switch rows one for one.
            if (tag == "#13" && file->OptionSwitches) {
                EXPECT_EQ(count, file->OptionSwitches->RowCount()) << where << ": one record per switch row";
            }
        }
        at += 2 + static_cast<size_t>(count);
    }
    // A section with no sub-section at all fails even though the loop never ran.
    EXPECT_FALSE(tags.empty()) << where << ": an empty section";
}

TEST(DefaultContent, EveryVariantHasAValidSectionInEveryLanguage)
{
    LanguageScope language;
    std::set<std::string> offered;
    // The same four string-table bases that the description tests name cs, en, sk and de.
    for (int base : {12000, 27000, 39000, 51000}) {
        Language::Current().SetBase(base);
        std::set<std::string> stored;
        for (const char *model : kModels) {
            const DefaultData::Choice choice = DefaultData::VariantsOf(model);
            EXPECT_FALSE(choice.Rows.empty()) << model;
            for (const DefaultData::Variant &variant : choice.Rows) {
                // offered grows across all languages, while stored is rebuilt for each one, so
                // every language is compared with the full offer.
                offered.insert(variant.Key);
                TSoubory set;
                set.ModelName = model;
                set.ModelVariant = variant.VariantCode;
                set.ApplyModel();
                set.LoadDescriptions();
                set.ApplyModelKeyFunctions();
                for (const auto &list : set.DefaultDataLists)
                    stored.insert(list.Key);
                const std::string where = std::to_string(base) + " " + model + " " + variant.Key;
                // The variant's key names its section among the set's default data lists.
                const auto it = std::find_if(set.DefaultDataLists.begin(), set.DefaultDataLists.end(),
                                             [&](const auto &d) { return d.Key == variant.Key; });
                ASSERT_NE(it, set.DefaultDataLists.end()) << where << ": no section";
                CheckSection(where, model, variant, it->Lines);
            }
        }
        // Fails both on a stored section that no variant offers and on an offered key that has no
        // section in this language.
        EXPECT_EQ(stored, offered) << base << ": sections no variant offers, or offered ones missing";
    }
    // Keys that several models share, such as "~DEF512T" for ECR 511T and ECR 512T/512TF, count
    // once.
    EXPECT_EQ(offered.size(), 36u);
}

} // namespace
