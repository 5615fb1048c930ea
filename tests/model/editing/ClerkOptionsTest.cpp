/*
 * Checks which option set each model name selects and whether its clerk options have a third
 * column. OptionSetSection turns the set into the section name the test compares, and an empty
 * name means the switches of file 6.
 */
#include "model/editing/ClerkOptions.h"

#include "model/files/TSoubory.h"

#include <gtest/gtest.h>

namespace {

TEST(ClerkOptions, EachModelTakesTheSwitchesOfItsOwnSection)
{
    const struct {
        const char *model;
        const char *section; // "" = the switches of file 6
        bool third;
    } cases[] = {
        {"ECR 512T/512TF", "~REG06512", true},    {"ECR 514T/514TF", "~REG06512", true},
        {"ECR 22T/24T", "~REG0622", true},        {"KX-620/622", "~REG0622", false},
        {"ECR 702T/702TF", "~REG06702", true},    {"ECR 707T/707TF", "~REG06707/708", true},
        {"ECR 708T/708TF", "~REG06707/708", true}, {"ECR 904F", "~REG06904", true},
        {"KX-2730F", "~MRDREG06A", false},        {"KX-2730S", "~MRDREG06A", false},
        {"KX-2736F", "~MRDREG06A", false},        {"KX-2736S", "~MRDREG06A", false},
        {"KX-2748F", "", false},                  {"ECR 906F", "", true},
        {"ECR 841F", "", true},                   {"ECR 21T", "", false},
        {"", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(TSoubory::OptionSetSection(ClerkOptions::OptionSetFor(c.model)), c.section);
        // The second argument false leaves the third column to the model alone; true, below, gives
        // it to a model that otherwise lacks it.
        EXPECT_EQ(ClerkOptions::HasThirdColumn(c.model, false), c.third);
    }
    EXPECT_TRUE(ClerkOptions::HasThirdColumn("KX-2730F", true)) << "every MERIDAN set has the third column";
}

} // namespace
