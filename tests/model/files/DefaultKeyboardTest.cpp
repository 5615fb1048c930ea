#include "keyboard/KeyCodeAssignment.h"
#include "model/files/TSoubory.h"
#include "support/FileSets.h"

#include <gtest/gtest.h>

#include <cstdio>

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

// A new set of a model whose keyboard depends on the variant starts as the first row of the
// variant choice, so its keyboard page shows the whole keyboard before any choice; models
// without variant codes keep 0.
TEST(FileSetKeyboard, ANewSetHasTheWholeKeyboardOfItsFirstVariant)
{
    struct Case {
        const char *model;
        int variant, keysPerRow, rows;
    };
    const Case cases[] = {
        {"ECR 512T/512TF", 11, 15, 5}, {"ECR 514T/514TF", 16, 15, 5}, {"ECR 707T/707TF", 18, 15, 5},
        {"ECR 708T/708TF", 20, 15, 5}, {"ECR 702T/702TF", 22, 15, 5}, {"ECR 841/841R", 0, 15, 6},
        {"ECR 906F", 0, 15, 8},        {"KX-2730F", 3, 15, 8},
    };
    for (const Case &c : cases) {
        for (const bool fiscal : {false, true}) {
            const auto set = NewSet(c.model, fiscal);
            EXPECT_EQ(set->ModelVariant, c.variant) << c.model;
            ASSERT_NE(set->Keyboard, nullptr) << c.model;
            EXPECT_EQ(set->Keyboard->KeysPerRow, c.keysPerRow) << c.model;
            EXPECT_EQ(set->Keyboard->Rows, c.rows) << c.model;
            EXPECT_EQ(set->Keyboard->Keys.size(), static_cast<size_t>(c.keysPerRow * c.rows)) << c.model;
        }
    }
}

TEST(FileSetKeyboard, KeyCodesReadFromTheKeyCodeFileRowByRow)
{
    TSoubory set;
    set.ModelName = "ECR 906F";
    set.ApplyModel();
    TSoubor *file = set.GetSoubor(15);
    ASSERT_NE(file, nullptr);
    // Twelve rows of 86 characters; the text runs on from one row into the next.
    std::string text;
    char block[8];
    for (int k = 1; k <= 264; ++k) {
        std::snprintf(block, sizeof block, "%04X", k);
        text += block;
    }
    for (size_t at = 0; at + 86 <= text.size(); at += 86)
        file->AddRow(-1, std::to_string(at / 86 + 1) + "|" + text.substr(at, 86) + "|");
    std::string stored;
    for (const auto &row : file->Rows())
        stored += row->GetCell(1);
    ASSERT_EQ(stored.size(), 12u * 86);

    set.BuildDefaultKeyboard();
    ASSERT_NE(set.Keyboard, nullptr);
    TKlavesnice fromString = *set.Keyboard;
    for (int level = 0; level <= 2; ++level) {
        const auto a = KeyCodeAssignment::Assign(
            *set.Keyboard, [file](int start, int length) { return file->ReadTextBlock(start, length); },
            set.ModelName, set.ModelVariant, level);
        const auto b = KeyCodeAssignment::Assign(fromString, stored, set.ModelName, set.ModelVariant, level);
        EXPECT_EQ(a, b);
        for (size_t i = 0; i < fromString.Keys.size(); ++i) {
            EXPECT_EQ(set.Keyboard->Keys[i].Code, fromString.Keys[i].Code) << level << " " << i;
            EXPECT_EQ(set.Keyboard->Keys[i].Position, fromString.Keys[i].Position) << level << " " << i;
        }
    }
    KeyCodeAssignment::Assign(
        *set.Keyboard, [file](int start, int length) { return file->ReadTextBlock(start, length); },
        set.ModelName, set.ModelVariant, 0);
    EXPECT_EQ(set.Keyboard->Keys[2].Code, "0002");
    EXPECT_EQ(set.Keyboard->Keys[22].Code, "0016"); // across the end of the first row
}

} // namespace
