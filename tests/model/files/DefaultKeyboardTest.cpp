#include "model/files/TSoubory.h"

#include <gtest/gtest.h>

namespace {

TEST(FileSetKeyboard, BuildDefaultKeyboardReplacesOnlyTheKeyboard)
{
    TSoubory set;
    set.ModelName = "ECR 512T/512TF";
    set.ModelVariant = 12;
    set.ApplyModel();
    ASSERT_NE(set.GetSoubor(15), nullptr);
    set.GetSoubor(15)->AddRow(-1, "1|2380238123822383|");
    set.KeyDesigns.push_back(std::make_unique<TKlavesaDesign>());
    set.KeyDesigns.back()->Name = "2380";

    set.BuildDefaultKeyboard();
    ASSERT_NE(set.Keyboard, nullptr);
    EXPECT_EQ(set.Keyboard->Rows, 6);
    set.Keyboard->Keys[3].Selected = true;
    const TKlavesnice *first = set.Keyboard.get();

    set.ModelVariant = 13; // no layout of its own: the receipt-feed key alone
    set.BuildDefaultKeyboard();
    ASSERT_NE(set.Keyboard, nullptr);
    EXPECT_NE(set.Keyboard.get(), first);
    EXPECT_EQ(set.Keyboard->Keys.size(), 1u);

    set.ModelName = "ECR 999";
    set.BuildDefaultKeyboard();
    EXPECT_EQ(set.Keyboard, nullptr);

    ASSERT_EQ(set.KeyDesigns.size(), 1u);
    EXPECT_EQ(set.KeyDesigns[0]->Name, "2380");
    EXPECT_EQ(set.GetSoubor(15)->ReadTextBlock(1, 16), "2380238123822383");
}

} // namespace
