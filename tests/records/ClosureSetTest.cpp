#include "records/closures/ClosureSet.h"
#include "keyboard/DefaultKeyboards.h"
#include "link/TMoneyPokladna.h"
#include "model/text/LangStrings.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

TMoneyPokladna ModelEntry(const std::string &model, bool fiscal)
{
    TMoneyPokladna entry;
    entry.Number = 3;
    entry.Name = "Bar";
    entry.Type = model;
    entry.Fiskal = fiscal;
    return entry;
}

class ClosureSet : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
};

TEST_F(ClosureSet, ASetOfTheEntrysModelReadyForAReadAndNothingToSave)
{
    struct Case {
        const char *model;
        bool fiscal;
    };
    const Case cases[] = {
        {"ECR 904F", true},
        {"ECR 904F", false},
        {"ECR 512T/512TF", false},
        {"ECR 707T/707TF", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.fiscal ? " fiscal" : ""));
        const auto set = BuildClosureSet(ModelEntry(c.model, c.fiscal));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->ModelName, c.model);
        EXPECT_EQ(set->Fiscal, c.fiscal);
        EXPECT_EQ(set->CodePage, 1250);
        EXPECT_EQ(set->Separator, ';');
        EXPECT_TRUE(set->FileName.empty());
        EXPECT_FALSE(set->Modified);

        // Shaped for the model: its report files are there for the reads.
        EXPECT_NE(set->GetSoubor(70), nullptr);
        EXPECT_NE(set->GetSoubor(74), nullptr);
        EXPECT_NE(set->ResetCommand(14), nullptr);

        // The model's default keyboard, built once the model has shaped the set.
        ASSERT_NE(set->Keyboard, nullptr);
        const auto expected = DefaultKeyboards::Build(set->ModelName, set->ModelVariant);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(set->Keyboard->Rows, expected->Rows);
        EXPECT_EQ(set->Keyboard->Keys.size(), expected->Keys.size());

        // Descriptions read, then the key functions of model and fiscal flag applied on top:
        // read the other way round, the descriptions would bring the fiscal-only removal back.
        EXPECT_FALSE(set->HelpTexts.empty());
        EXPECT_FALSE(set->KeyFunctions.Functions.empty());
        EXPECT_EQ(set->KeyFunctions.FindFunction(56) == nullptr, c.fiscal);
    }
}

TEST_F(ClosureSet, TheUsersRightsDecideWhichFilesMayBeEdited)
{
    const auto open = BuildClosureSet(ModelEntry("ECR 512T/512TF", false));
    ASSERT_NE(open->GetSoubor(3), nullptr);
    EXPECT_TRUE(open->GetSoubor(3)->Editable);
    EXPECT_TRUE(open->GetSoubor(1)->Editable);
    const auto limited =
        BuildClosureSet(ModelEntry("ECR 512T/512TF", false), [](int number) { return number != 3; });
    EXPECT_FALSE(limited->GetSoubor(3)->Editable);
    EXPECT_TRUE(limited->GetSoubor(1)->Editable);
}

} // namespace
