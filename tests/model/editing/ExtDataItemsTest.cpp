/*
 * Checks the pick lists and panels offered for extended data cells. It covers which panel a file
 * and column open, and the items listed from the VAT rates, departments, help texts and port
 * settings of a model's file set. It also checks how a picked item turns back into a cell value,
 * where a panel is placed inside the data area and which cells open on a press. The sets come from
 * NewSet and are filled by hand before each call.
 */
#include "model/editing/ExtDataItems.h"

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtDataItems, PanelsByFileAndColumn)
{
    using ExtDataItems::CellPanel;
    EXPECT_EQ(ExtDataItems::PanelFor(3, 9), CellPanel::HaloLalo);
    EXPECT_EQ(ExtDataItems::PanelFor(8, 2), CellPanel::HaloLalo);
    EXPECT_EQ(ExtDataItems::PanelFor(3, 14), CellPanel::ObjKuch);
    EXPECT_EQ(ExtDataItems::PanelFor(16, 2), CellPanel::MenaStat);
    EXPECT_EQ(ExtDataItems::PanelFor(3, 5), CellPanel::None);
}

TEST(ExtDataItems, RatesRecordsKeysAndPorts)
{
    auto set = NewSet("ECR 707T/707TF");
    TSoubor *vat = set->GetSoubor(30);
    TSoubor *departments = set->GetSoubor(1);
    ASSERT_NE(vat, nullptr);
    ASSERT_NE(departments, nullptr);
    vat->ClearRows();
    vat->AddRow(-1, "1|2100|");
    vat->AddRow(-1, "2|5|");
    departments->ClearRows();
    departments->AddRow(-1, "1|POTRAVINY|");
    set->HelpTexts = {"PLS1 Zapnuto", "PLS2 Vypnuto"};

    // Rates are stored in hundredths: 2100 reads as 21,00 and 5 as 0,05, with a comma unless
    // another separator is passed.
    EXPECT_EQ(ExtDataItems::RateText("2100"), "21,00 %");
    EXPECT_EQ(ExtDataItems::RateText("5", '.'), "0.05 %");
    EXPECT_EQ(ExtDataItems::Items(*set, 3, 5, {}), (std::vector<std::string>{"1 - 21,00 %", "2 - 0,05 %"}));
    EXPECT_EQ(ExtDataItems::Items(*set, 3, 7, {}), (std::vector<std::string>{"1 - POTRAVINY"}));
    // Key names come from the help texts without their first word; the list has eight items, blank
    // where a help text is missing.
    const auto keys = ExtDataItems::Items(*set, 3, 8, {});
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys[0], "Zapnuto");
    EXPECT_EQ(keys[1], "Vypnuto");
    EXPECT_EQ(keys[2], "");
    EXPECT_TRUE(ExtDataItems::Items(*set, 3, 2, {}).empty());
    // An item's value is the text before the dash, or the whole item when it has no dash.
    EXPECT_EQ(ExtDataItems::ValueOf("1 - 21,00 %"), "1");
    EXPECT_EQ(ExtDataItems::ValueOf("Zapnuto"), "Zapnuto");
}

TEST(ExtDataItems, PortListTakesTheChoiceOfTheFirstTwoDigits)
{
    auto set = NewSet("ECR 707T/707TF");
    TSoubor *ports = set->GetSoubor(23);
    if (ports == nullptr)
        GTEST_SKIP() << "model without file 23";
    ports->ClearRows();
    // The first two digits index the names, so 01 picks the second name and 00 the first; a row
    // that is too short or whose index lies past the names is left out.
    ports->AddRow(-1, "1|0100|");
    ports->AddRow(-1, "2|7|");    // too short
    ports->AddRow(-1, "3|0200|"); // no choice 2
    ports->AddRow(-1, "4|00|");
    const std::vector<std::string> names = {"Nic", "V\xE1ha"};
    EXPECT_EQ(ExtDataItems::Items(*set, 43, 3, names), (std::vector<std::string>{"1 - V\xE1ha", "4 - Nic"}));
}

TEST(ExtDataItems, PortNamesAreTheFile23TextsFromLine21)
{
    auto set = NewSet("ECR 707T/707TF");
    // Texts 0 to 20 are options, so 21 of them give no port names.
    set->ComPortTexts.assign(21, "option");
    EXPECT_TRUE(ExtDataItems::PortNames(*set).empty());
    set->ComPortTexts.push_back("Nic");
    set->ComPortTexts.push_back("V\xE1ha");
    EXPECT_EQ(ExtDataItems::PortNames(*set), (std::vector<std::string>{"Nic", "V\xE1ha"}));

    // With the model's own description the list is not empty and starts after the options.
    LanguageScope language(12000); // Czech
    auto described = NewSet("ECR 707T/707TF");
    described->LoadDescriptions();
    Language::Current().SetBase(0);
    ASSERT_GT(described->ComPortTexts.size(), 21u);
    EXPECT_EQ(ExtDataItems::PortNames(*described).front(), described->ComPortTexts[21]);
}

TEST(ExtDataItems, PanelsStayInsideTheDataArea)
{
    const struct {
        int x, y, width, height, areaWidth, areaHeight;
        int wantX, wantY;
    } cases[] = {
        {10, 20, 100, 50, 400, 300, 10, 20},   // fits where asked
        {350, 20, 100, 50, 400, 300, 300, 20}, // moved left
        {10, 280, 100, 50, 400, 300, 10, 250}, // moved up
        {390, 290, 100, 50, 400, 300, 300, 250},
        {10, 10, 500, 400, 400, 300, 0, 0},    // larger than the area: top left
        {300, 250, 100, 50, 400, 300, 300, 250}, // exactly at the corner
    };
    for (const auto &c : cases) {
        // Each coordinate is pulled back to the area size minus the panel size when it would
        // overflow, and never below 0: 350+100 > 400 gives 300, and a panel larger than the area
        // goes to 0,0.
        const auto origin = ExtDataItems::PlacePanel(c.x, c.y, c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_EQ(origin.X, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(origin.Y, c.wantY) << c.x << "," << c.y;
    }
}

TEST(ExtDataItems, OnlyRecordCellsOfUndescribedColumnsOpenOnPress)
{
    EXPECT_TRUE(ExtDataItems::OpensOnPress(false, 1, 3));
    EXPECT_TRUE(ExtDataItems::OpensOnPress(false, 3, 3));
    EXPECT_FALSE(ExtDataItems::OpensOnPress(false, 4, 3)) << "beyond the last record";
    EXPECT_FALSE(ExtDataItems::OpensOnPress(false, 0, 3)) << "the title row";
    EXPECT_FALSE(ExtDataItems::OpensOnPress(true, 1, 3)) << "a described column opens the editor by keys";
}

} // namespace
