// Default data of the model variants: the variant table, sub-sections and what they replace.

#include "model/defaults/DefaultData.h"
#include "keyboard/TKlavesaDesign.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultData, VariantTableByModel)
{
    struct Case {
        const char *model;
        bool ask;
        std::vector<std::string> keys;
        std::vector<int> codes;
        std::vector<int> captionIds;
    };
    // Single-variant models have Ask false and code 0, and an unknown model ("ECR 9999") gets no
    // rows.
    const std::vector<Case> cases = {
        {"ECR 511T", false, {"~DEF512T"}, {0}, {0}},
        {"ECR 21T", false, {"~DEF21"}, {0}, {0}},
        {"ECR 512T/512TF", true, {"~DEF512T", "~DEF512TFO", "~DEF512TFR"}, {11, 12, 12}, {820, 821, 822}},
        {"ECR 514T/514TF", true, {"~DEF514T", "~DEF514TFO", "~DEF514TFR"}, {16, 17, 17}, {867, 868, 869}},
        {"ECR 707T/707TF", true, {"~DEF707T", "~DEF707TFO", "~DEF707TFR"}, {18, 19, 19}, {994, 995, 996}},
        {"ECR 708T/708TF", true, {"~DEF708T", "~DEF708TFO", "~DEF708TFR"}, {20, 21, 21}, {997, 998, 999}},
        {"ECR 702T/702TF", true, {"~DEF702T", "~DEF702TFO", "~DEF702TFR"}, {22, 23, 23}, {1067, 1068, 1069}},
        {"ECR 841/841R", true, {"~DEF841O", "~DEF841R"}, {0, 0}, {823, 824}},
        {"ECR 841F", true, {"~DEF841FO", "~DEF841FR"}, {0, 0}, {823, 824}},
        {"ECR 903F", false, {"~DEF538"}, {0}, {0}},
        {"ECR 906F", false, {"~DEF904"}, {0}, {0}},
        {"KX-620/622", true, {"~DEF620R", "~DEF620O"}, {0, 0}, {0, 0}},
        {"KX-2748F", true, {"~DEF2748FFB", "~DEF2748FRST"}, {1, 1}, {0, 0}},
        {"KX-2736S", true, {"~DEF2736S", "~DEF2736SFB"}, {5, 5}, {0, 0}},
        {"ECR 9999", false, {}, {}, {}},
    };
    for (const Case &c : cases) {
        const DefaultData::Choice choice = DefaultData::VariantsOf(c.model);
        EXPECT_EQ(choice.Ask, c.ask) << c.model;
        std::vector<std::string> keys;
        std::vector<int> codes, ids;
        for (const auto &row : choice.Rows) {
            keys.push_back(row.Key);
            codes.push_back(row.VariantCode);
            ids.push_back(row.CaptionId);
            // A variant the user is asked to pick needs a caption, either by string id or as text.
            EXPECT_TRUE(row.CaptionId != 0 || !row.Caption.empty() || !choice.Ask) << c.model;
        }
        EXPECT_EQ(keys, c.keys) << c.model;
        EXPECT_EQ(codes, c.codes) << c.model;
        EXPECT_EQ(ids, c.captionIds) << c.model;
    }
    // KX-2730F's second variant carries its caption as literal text rather than a string id.
    EXPECT_EQ(DefaultData::VariantsOf("KX-2730F").Rows[1].Caption, "KX 2730F F/B Barber");
}

TEST(DefaultData, SubSectionCountsAndLimits)
{
    // "#12" promises 5 lines with only 4 left, and "#13" has the count "x".
    const std::vector<std::string> section = {"#11", "2",       "1|0000|", "2|0000|", "#12",
                                              "5",   "1|0001|", "#13",     "x",       "1|00|"};
    struct Case {
        const char *tag;
        bool found;
        std::vector<std::string> lines;
    };
    for (const Case &c : std::vector<Case>{
             {"#11", true, {"1|0000|", "2|0000|"}},
             {"#12", true, {"1|0001|", "#13", "x", "1|00|"}}, // count 5, only 4 lines left
             {"#13", true, {}},                               // not a number: 0
             {"#18", false, {}},
         }) {
        // found is reset each case so a previous true cannot leak.
        bool found = false;
        EXPECT_EQ(DefaultData::SubSection(section, c.tag, &found), c.lines) << c.tag;
        EXPECT_EQ(found, c.found) << c.tag;
    }
}

TEST(DefaultData, LoadIntoReplacesTheRecordsWithinTheMaximum)
{
    TSoubory set;
    set.ModelName = "ECR 512T/512TF";
    set.ApplyModel();
    TSoubor &file = *set.GetSoubor(13);
    // Fills file 13 to 16 records of "11", so both the shrink to 14 and the new cell values are
    // visible.
    while (file.RowCount() < 16)
        file.AddRow(-1, std::to_string(file.RowCount() + 1) + "|11|");
    std::vector<std::string> section = {"#13", "14"};
    for (int i = 1; i <= 14; ++i)
        section.push_back(std::to_string(i) + "|00|");
    ASSERT_TRUE(DefaultData::LoadInto(section, "#13", file));
    ASSERT_EQ(file.RowCount(), 14);
    // Row 13 is the last of the 14 loaded records.
    EXPECT_EQ(file.Row(13).GetCell(1), "00");

    // A missing sub-section leaves the records alone.
    EXPECT_FALSE(DefaultData::LoadInto(section, "#18", file));
    // The count stays 14, so the failed load removed nothing.
    EXPECT_EQ(file.RowCount(), 14);

    // Never beyond the file's maximum.
    std::vector<std::string> many = {"#13", std::to_string(file.MaxRows + 5)};
    // MaxRows + 5 lines are offered, and only MaxRows may be loaded.
    for (int i = 1; i <= file.MaxRows + 5; ++i)
        many.push_back(std::to_string(i) + "|00|");
    ASSERT_TRUE(DefaultData::LoadInto(many, "#13", file));
    EXPECT_EQ(file.RowCount(), file.MaxRows);
}

TEST(DefaultData, ClockCellsAndKeyDesigns)
{
    // Fields run year, month, day, hour, minute, second, as the cells "070305" (yymmdd) and
    // "090500" (hhmmss) show.
    const DefaultData::Moment at{2007, 3, 5, 9, 5, 0};
    EXPECT_EQ(DefaultData::DateCell(at), "070305");
    EXPECT_EQ(DefaultData::TimeCell(at), "090500");

    TSoubory set;
    set.ModelName = "ECR 512T/512TF";
    set.ApplyModel();
    TSoubor &clock = *set.GetSoubor(14);
    // With one record the date goes into record 0 and nothing else is written or added.
    clock.ClearRows();
    clock.AddRow(-1, "1|000101|");
    DefaultData::WriteClock(clock, at);
    EXPECT_EQ(clock.Row(0).GetCell(1), "070305");
    EXPECT_EQ(clock.RowCount(), 1) << "no second record, no time";
    clock.AddRow(-1, "2|000000|");
    // Once a second record exists, the time goes into its cell 1.
    DefaultData::WriteClock(clock, at);
    EXPECT_EQ(clock.Row(1).GetCell(1), "090500");

    // One existing design: after loading, the size is 2, not 3, so loading replaces the list.
    set.KeyDesigns.push_back(std::make_unique<TKlavesaDesign>());
    const std::vector<std::string> section = {"#KD", "2", "1E00~SHIFT~2~0~1~ZS~", "1E01~CLEAR~2~0~1~ZS~"};
    ASSERT_TRUE(DefaultData::LoadKeyDesigns(section, set));
    EXPECT_EQ(set.KeyDesigns.size(), 2u);
    // A section without "#KD" returns false and leaves the designs as they were.
    EXPECT_FALSE(DefaultData::LoadKeyDesigns({"#15", "0"}, set));
    EXPECT_EQ(set.KeyDesigns.size(), 2u);
}

} // namespace
