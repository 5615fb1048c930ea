// The conversion of a data set to its successor model: the pair table, the variant codes, the
// moves of the file-15 key codes and the set as a whole.

#include "model/conversion/ModelConversion.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"

#include <gtest/gtest.h>

namespace {

// Returns count codes as four-digit uppercase hex, starting at 1: Codes(44) is "0001" to "002C"
// (44 = 0x2C). No code is ever "0000", so a "0000" place in a result can always be told apart from
// a kept code. A record of 22 codes is an 88-character cell.
std::vector<std::string> Codes(int count)
{
    std::vector<std::string> codes;
    char text[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%04X", i + 1);
        codes.push_back(text);
    }
    return codes;
}

// The title and refusal ids depend only on a pair's source, so both 538F pairs expect 586/587. The
// case table must list the pairs in the same order as Pairs().
TEST(ModelConversion, PairsTitlesRefusalsAndVariantCodes)
{
    struct Case {
        const char *menu;
        const char *source;
        const char *target;
        int title;
        int refusal;
    };
    const std::vector<Case> cases = {
        {"Import538904Menu", "ECR 538F", "ECR 904F", 586, 587},
        {"Import904906Menu", "ECR 904F", "ECR 906F", 618, 619},
        {"Import538906Menu", "ECR 538F", "ECR 906F", 586, 587},
        {"Import511512Menu", "ECR 511T", "ECR 512T/512TF", 628, 629},
        {"Import511514Menu", "ECR 511T", "ECR 514T/514TF", 628, 629},
        {"Import512514Menu", "ECR 512T/512TF", "ECR 514T/514TF", 881, 882},
        {"Import841841FMenu", "ECR 841/841R", "ECR 841F", 653, 654},
    };
    // Stopping here on a size mismatch keeps the loop from indexing past the end of either table.
    ASSERT_EQ(ModelConversion::Pairs().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const ModelConversion::Pair &pair = ModelConversion::Pairs()[i];
        EXPECT_STREQ(pair.MenuName, cases[i].menu);
        EXPECT_EQ(pair.Source, cases[i].source);
        EXPECT_EQ(pair.Target, cases[i].target);
        EXPECT_EQ(ModelConversion::DialogTitleId(pair.Source), cases[i].title) << pair.MenuName;
        EXPECT_EQ(ModelConversion::RefusalId(pair.Source), cases[i].refusal) << pair.MenuName;
    }

    struct VariantCase {
        const char *source;
        const char *target;
        int loaded;
        int expected;
    };
    // For 538F to 904F and for 841 to 841F, the loaded variant passes through unchanged. The other
    // pairs map the loaded code to a new one: 512T to 514T gives 16 from 0 or 11, and 17 from 12.
    for (const VariantCase &c : std::vector<VariantCase>{
             {"ECR 511T", "ECR 512T/512TF", 0, 11},
             {"ECR 511T", "ECR 514T/514TF", 12, 16},
             {"ECR 512T/512TF", "ECR 514T/514TF", 11, 16},
             {"ECR 512T/512TF", "ECR 514T/514TF", 12, 17},
             {"ECR 512T/512TF", "ECR 514T/514TF", 0, 16}, // not 5, the code of another model
             {"ECR 538F", "ECR 904F", 7, 7},
             {"ECR 841/841R", "ECR 841F", 3, 3},
         })
        EXPECT_EQ(ModelConversion::VariantCode(c.source, c.target, c.loaded), c.expected)
            << c.source << " -> " << c.target << " from " << c.loaded;
}

// Codes(44) is split into two 88-character cells, and KeyCodes flattens them back to the same 44
// codes. Shifted puts "0000" in front and drops the last code. KeyCells then cuts the stream again
// at the original cell lengths.
TEST(ModelConversion, ShiftedStreamCarriesAcrossRecords)
{
    // Two records of 22 codes: the first starts with "0000" and the first 21 codes, the second
    // with code 22, and the last code is gone.
    const std::vector<std::string> codes = Codes(44);
    std::vector<std::string> cells;
    for (int r = 0; r < 2; ++r) {
        std::string cell;
        for (int k = 0; k < 22; ++k)
            cell += codes[static_cast<size_t>(r * 22 + k)];
        cells.push_back(cell);
    }
    const std::vector<std::string> stream = ModelConversion::KeyCodes(cells);
    ASSERT_EQ(stream, codes);
    const std::vector<std::string> back =
        ModelConversion::KeyCells(ModelConversion::Shifted(stream), {cells[0].size(), cells[1].size()});
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].substr(0, 8), "00000001");
    // Offset 84 is the 22nd code (21 x 4 = 84), which here is code 21, 0x15.
    EXPECT_EQ(back[0].substr(84), "0015");
    EXPECT_EQ(back[1].substr(0, 4), "0016");
    EXPECT_EQ(back[1].substr(84), "002B") << "the last code 002C dropped";
    EXPECT_EQ(back[0].size(), cells[0].size());
    EXPECT_EQ(back[1].size(), cells[1].size());
}

// The sampled places are either cleared to "0000" or keep the code found at the same index in the
// input.
TEST(ModelConversion, ThreeTablesKeepEachCodeAtItsPlace)
{
    const std::vector<std::string> codes = Codes(264);
    const std::vector<std::string> laid = ModelConversion::ThreeTables(codes);
    ASSERT_EQ(laid.size(), codes.size());
    for (size_t i : {0u, 89u, 100u, 119u, 120u, 167u, 191u, 192u, 239u, 263u})
        EXPECT_EQ(laid[i], "0000") << i;
    for (size_t i : {1u, 14u, 15u, 88u, 121u, 166u, 193u, 238u})
        EXPECT_EQ(laid[i], codes[i]) << i;
}

// A set of model with the rows of file 15 (column 1 of each) and a row in file 6.
std::unique_ptr<TSoubory> SetOf(const std::string &model, int variant,
                                const std::vector<std::string> &keyCells)
{
    // ApplyModel builds the model's files. Each key cell becomes column 1 of a row "n|cell|".
    // EXPECT_NE is used instead of ASSERT_NE because gtest's ASSERT macros only compile in
    // functions that return void.
    auto set = std::make_unique<TSoubory>();
    set->ModelName = model;
    set->ModelVariant = variant;
    set->ApplyModel();
    TSoubor *keys = set->GetSoubor(15);
    EXPECT_NE(keys, nullptr) << model;
    if (keys != nullptr)
        for (size_t r = 0; r < keyCells.size(); ++r)
            keys->AddRow(-1, std::to_string(r + 1) + "|" + keyCells[r] + "|");
    return set;
}

TEST(ModelConversion, WholeSetToTheSuccessor)
{
    const std::vector<std::string> codes = Codes(22);
    std::string cell;
    for (const std::string &code : codes)
        cell += code;

    {
        // 511T to 514T takes the shifted path: the codes move one place across the two rows.
        auto set = SetOf("ECR 511T", 0, {cell, cell});
        ModelConversion::Convert(*set, "ECR 511T", "ECR 514T/514TF");
        EXPECT_EQ(set->ModelName, "ECR 514T/514TF");
        EXPECT_EQ(set->ModelVariant, 16);
        EXPECT_EQ(set->Separator, ';');
        EXPECT_TRUE(set->Modified);
        TSoubor &keys = *set->GetSoubor(15);
        ASSERT_EQ(keys.RowCount(), 2);
        EXPECT_EQ(keys.Row(0).GetCell(1), "0000" + cell.substr(0, 84));
        // Row 1 starts with code 22, carried over from row 0, followed by codes 1 to 21 of its own
        // cell. Its own code 22 falls off the end.
        EXPECT_EQ(keys.Row(1).GetCell(1), cell.substr(84) + cell.substr(0, 84));
    }
    {
        // 512TF hospitality: variant 17 and the three tables; 12 records of 22 codes.
        auto set = SetOf("ECR 512T/512TF", 12, std::vector<std::string>(12, cell));
        // 12 records x 22 codes = 264, the length the three-table layout works on. Loaded variant
        // 12 becomes 17.
        ModelConversion::Convert(*set, "ECR 512T/512TF", "ECR 514T/514TF");
        EXPECT_EQ(set->ModelVariant, 17);
        TSoubor &keys = *set->GetSoubor(15);
        ASSERT_EQ(keys.RowCount(), 12);
        // Here the first code is replaced in place, not shifted: the rest of the cell,
        // cell.substr(4), stays where it was.
        EXPECT_EQ(keys.Row(0).GetCell(1), "0000" + cell.substr(4)) << "place 0";
        // Place 89 is code 1 of record 4 (89 = 4 x 22 + 1).
        EXPECT_EQ(keys.Row(4).GetCell(1).substr(0, 8), codes[0] + "0000");
        // Row 11 covers places 242 to 263, so all 22 of its codes are "0000", which is 88 zeros.
        EXPECT_EQ(keys.Row(11).GetCell(1), std::string(88, '0')) << "places 242-263 outside the tables";
    }
    {
        // Same model family, no key moves: 538F to 904F keeps file 15 as it was.
        auto set = SetOf("ECR 538F", 7, {});
        // No key rows are given. Only the model name changes, and variant 7 passes through as in
        // the variant table.
        ModelConversion::Convert(*set, "ECR 538F", "ECR 904F");
        EXPECT_EQ(set->ModelName, "ECR 904F");
        EXPECT_EQ(set->ModelVariant, 7);
    }
}

TEST(ModelConversion, File6RowsGrowToThe841FColumns)
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 841/841R";
    set->ApplyModel();
    TSoubor *file6 = set->GetSoubor(6);
    ASSERT_NE(file6, nullptr);
    const int before = file6->ColumnCount();
    file6->AddRow(-1, "1|");
    // The row "1|" carries one cell. After the conversion it must carry one cell for every column
    // of file 6. File 6 is looked up again afterwards rather than reusing the pointer taken before
    // Convert.
    ModelConversion::Convert(*set, "ECR 841/841R", "ECR 841F");
    file6 = set->GetSoubor(6);
    ASSERT_NE(file6, nullptr);
    ASSERT_EQ(file6->RowCount(), 1);
    EXPECT_GE(file6->ColumnCount(), before);
    EXPECT_EQ(file6->Row(0).CellCount(), file6->ColumnCount());
}

} // namespace
