#include "model/reports/ReportFixture.h"

#include <map>
#include <utility>

using namespace report_fixture;

namespace {

// The records of a financial day report as the register sends them, every value zero, in
// the shape the model's interpreter gives them (which values a line carries), with the
// lines of overrides in place of the zero ones. Line names are "Rs/l".
void FillFinancial(TSoubory &set, int fileNumber, bool groupA,
                   const std::map<std::pair<int, int>, const char *> &overrides)
{
    // Rows are collected first and written after the file is cleared, so each call fully replaces
    // the file's contents.
    std::vector<std::string> rows;
    // An override replaces everything after "section|line|", including the line name. A default
    // row gets the name "Rs/l" and the cell pattern of its line.
    const auto add = [&](int section, int line, const std::string &values) {
        const auto found = overrides.find({section, line});
        const std::string numbers = std::to_string(section) + "|" + std::to_string(line) + "|";
        rows.push_back(numbers + (found != overrides.end()
                                      ? std::string(found->second)
                                      : "R" + std::to_string(section) + "/" + std::to_string(line) + "|" + values));
    };
    for (int line = 1; line <= 28; ++line)
        add(1, line, "0|||");
    for (int line = 1; line <= 4; ++line)
        add(3, line, "0|||");
    for (int line = 5; line <= 20; ++line) {
        const bool second = groupA ? line >= 7 && line <= 14 : line == 7 || line == 8;
        add(3, line, second ? "0|0|0|" : "0|0||");
    }
    for (int line = 31; line <= 33; ++line)
        add(3, line, "0|0||");
    // These lines carry only the third cell. Day sets 4/1 to 9000, which appears as "HOTOVOST
    // 90,00 Kč" under the till balance heading.
    for (int line = 1; line <= 3; ++line)
        add(4, line, "||0|");
    for (int line = 51; line <= 52; ++line)
        add(4, line, "0|0||");
    // Lines without an amount still carry a count. An empty amount is printed as blank, not as "0
    // Kč", as the 4/73 and 4/75 rows show.
    for (int line = 71; line <= 76; ++line) {
        const bool noAmount = groupA ? line == 75 || line == 76 : line == 73;
        add(4, line, noAmount ? "|0||" : "0|0||");
    }
    TSoubor *file = set.GetSoubor(fileNumber);
    // The ASSERT returns from this void helper when the set has no such file, and the calling test
    // then fails.
    ASSERT_NE(file, nullptr);
    file->ClearRows();
    for (const std::string &row : rows)
        file->AddRow(-1, row);
}

// Cells from the line name on: name | amount | count | second amount |
const std::map<std::pair<int, int>, const char *> Day = {
    {{1, 1}, "R1/1|10000|||"},   {{1, 2}, "R1/2|8000|||"},      {{1, 3}, "R1/3|1680|||"},
    {{1, 4}, "R1/4|9680|||"},    {{1, 8}, "R1/8|500|||"},       {{1, 26}, "R1/26|1000|||"},
    {{3, 1}, "R3/1|2000|||"},    {{3, 11}, "R3/11|700|0||"},    {{3, 19}, "R3/19|900|0||"},
    {{3, 5}, "R3/5|300|2||"},    {{3, 8}, "R3/8|150|1|50|"},    {{3, 9}, "R3/9|0|1||"},
    {{3, 13}, "R3/13|400|4||"},  {{3, 15}, "R3/15|100|1||"},    {{3, 31}, "|9000|5||"},
    {{3, 33}, "|1000|1||"},      {{4, 1}, "|||9000|"},          {{4, 51}, "|2000|0||"},
    {{4, 71}, "R4/71|200|1||"},  {{4, 75}, "R4/75||3||"},
};

class FinancialDayReport : public ReportTest {
protected:
    static void Names(TSoubory &set)
    {
        Fill(set, 8, {"1|HOTOVOST|", "2|KARTA|"});
        Fill(set, 16, {"1|EUR|"});
        Fill(set, 30, {"1|2100|", "2|1500|", "3|1050|"});
    }
};

// The rows both layouts share up to the statistics heading.
const char *const Top[][3] = {
    {"R1/1", "", "       100,00 Kč"}, // five digits: the money text leads with a blank
    {"", "", ""},
    {"SAZBA DPH", "", "      21%"},
    {"R1/2", "", "      80,00 Kč"},
    {"R1/3", "", "      16,80 Kč"},
    {"R1/4", "", "      96,80 Kč"},
    {"", "", ""},
    {"SAZBA DPH", "", "      10%"}, // level 2, rate 10.50 %
    {"R1/8", "", "      5,00 Kč"},
    {"R1/9", "", "      0 Kč"},
    {"R1/10", "", "      0 Kč"},
    {"", "", ""},
    {"R1/26", "", "      10,00 Kč"},
    {"R1/27", "", "      0 Kč"},
    {"R1/28", "", "      0 Kč"},
    {"", "", ""},
    {"~LSTATISTIKA", "", ""},
    {"R3/1", "", "      20,00 Kč"},
};

// Top rows are converted with Cp to match the builder's encoding. The test's own rows go through
// Expected.
Grid WithTop(std::initializer_list<std::vector<const char *>> rest)
{
    Grid grid;
    for (const auto &row : Top)
        grid.push_back({Cp(row[0]), Cp(row[1]), Cp(row[2])});
    for (const auto &row : Expected(rest))
        grid.push_back(row);
    return grid;
}

} // namespace

TEST_F(FinancialDayReport, ModelGroupALayout)
{
    const Grid expected = WithTop({
        {"R3/11", "", "      7,00 Kč"},
        {"R3/5", "      2x", "      3,00 Kč"},
        {"R3/8", "      1x", "      1,50 Kč"},
        {"", "", "      0,50 Kč"},
        {"R3/9", "      1x", "      0 Kč"},
        {"HOTOVOST", "      5x", "      90,00 Kč"},
        {"PLATBA 3", "      1x", "      10,00 Kč"},
        {"", "", ""},
        {"~LSTAV POKLADNY", "", ""},
        {"HOTOVOST", "", "      90,00 Kč"},
        {"EUR", "", "      20,00 Kč"},
        {"", "", ""},
        {"R4/71", "      1x", "      2,00 Kč"},
        {"R4/75", "      3x", ""},
    });
    for (const char *model : {"ECR 22T/24T", "ECR 707T/707TF", "ECR 708T/708TF", "ECR 702T/702TF"}) {
        SCOPED_TRACE(model);
        auto set = MakeSet(model);
        Names(*set);
        // Both file 70 and file 71 must produce the same layout from the same rows.
        for (int fileNumber : {70, 71}) {
            FillFinancial(*set, fileNumber, true, Day);
            EXPECT_EQ(Build(*set, fileNumber).GridRows(), expected);
        }
    }
}

TEST_F(FinancialDayReport, OtherModelsLayout)
{
    const Grid expected = WithTop({
        {"R3/19", "", "      9,00 Kč"},
        {"R3/5", "      2x", "      3,00 Kč"},
        {"R3/8", "      1x", "      1,50 Kč"},
        {"", "", "      0,50 Kč"},
        {"R3/9", "      1x", "      0 Kč"},
        {"R3/11", "      0x", "      7,00 Kč"}, // a line of the statistics here, not the balance
        {"R3/13", "      4x", "      4,00 Kč"},
        {"R3/15", "      1x", "      1,00 Kč"},
        {"HOTOVOST", "      5x", "      90,00 Kč"},
        {"PLATBA 3", "      1x", "      10,00 Kč"},
        {"", "", ""},
        {"~LSTAV POKLADNY", "", ""},
        {"HOTOVOST", "", "      90,00 Kč"},
        {"EUR", "", "      20,00 Kč"},
        {"", "", ""},
        {"R4/71", "      1x", "      2,00 Kč"},
        {"R4/73", "      0x", ""}, // the line carries no amount, and an empty value is not zero
    });
    // A name close to a group A name is not one: names are compared exactly.
    for (const char *model : {"ECR 906F", "ECR 512T/512TF", "ECR 903F"}) {
        SCOPED_TRACE(model);
        auto set = MakeSet(model);
        Names(*set);
        FillFinancial(*set, 70, false, Day);
        EXPECT_EQ(Build(*set, 70).GridRows(), expected);
    }
    // Group membership needs the exact, case-sensitive model name, so a shortened or lower-case
    // name falls into the other layout.
    EXPECT_FALSE(ReportBuilder::IsModelGroupA("ECR 707T"));
    EXPECT_FALSE(ReportBuilder::IsModelGroupA("ecr 22t/24t"));
}

TEST_F(FinancialDayReport, LinesLeftOutAndEmptyFile)
{
    auto set = MakeSet("ECR 707T/707TF");
    Names(*set);
    // Zero day: no 1/1, no VAT block, no 3/11; the fixed lines and headings stay.
    FillFinancial(*set, 70, true, {{{3, 11}, "R3/11||0||"}});
    EXPECT_EQ(Build(*set, 70).GridRows(), Expected({
                                              {"", "", ""},
                                              {"R1/26", "", "      0 Kč"},
                                              {"R1/27", "", "      0 Kč"},
                                              {"R1/28", "", "      0 Kč"},
                                              {"", "", ""},
                                              {"~LSTATISTIKA", "", ""},
                                              {"", "", ""},
                                              {"~LSTAV POKLADNY", "", ""},
                                              {"", "", ""},
                                          }));
    // A file with no rows at all sets NoData and makes the grid hold only the message row.
    Fill(*set, 70, {});
    const ReportTable empty = Build(*set, 70);
    EXPECT_TRUE(empty.NoData);
    EXPECT_EQ(empty.GridRows(), Expected({{"Zpráva neobsahuje žádné údaje", "", ""}}));
}
