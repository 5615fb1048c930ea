/*
 * Checks that ReportBuilder turns the item report files into text grids: zero lines are dropped,
 * numbers become names from the name files or a generic word with the number, and amounts held in
 * hundredths get a decimal comma and "Kč". Each test repeats its checks for both entries of Models
 * on a fresh set from MakeSet, with SCOPED_TRACE naming the model on failure. Names fills the name
 * files, Fill a report file, and Build also checks row shape before the grid is compared with
 * Expected. Fill replaces rows, so a later Fill of a file sees only its own rows.
 */
#include "model/reports/ReportFixture.h"

using namespace report_fixture;

namespace {

// The item reports look the same on a model of the wide financial report and on another.
const char *const Models[] = {"ECR 707T/707TF", "ECR 906F"};

class ItemReports : public ReportTest {
protected:
    // Names every report of this file looks up.
    static void Names(TSoubory &set)
    {
        // Departments, main groups, clerks, head waiters and payments are named by record number;
        // a missing department, PLU, link PLU or payment shows as a generic word and the number.
        Fill(set, 1, {"1|Pečivo|", "2|Mléko|", "3|Maso|"});
        Fill(set, 2, {"1|Potraviny|", "2|Nápoje|"});
        // Code 123 is on two rows, so the name used for it is that of the last one, "Houska".
        Fill(set, 3, {"1|123|Rohlík|", "2|123|Houska|", "3|999|Chléb|"});
        Fill(set, 4, {"1|Menu A|"});
        Fill(set, 6, {"1|Jana|", "2|Petr|", "3|Eva|"});
        Fill(set, 7, {"1|Vrchní|"});
        Fill(set, 8, {"1|HOTOVOST|", "2|KARTA|"});
        // File 20 maps a position to a PLU code for file 76: position 1 gives code 123, so
        // "Houska", and position 2 gives code 456, which file 3 lacks, so "PLU 456".
        Fill(set, 20, {"1|123|", "2|456|"});
    }
};

} // namespace

TEST_F(ItemReports, HourlyReport)
{
    for (const char *model : Models) {
        SCOPED_TRACE(model);
        auto set = MakeSet(model);
        Names(*set);
        // Record h is hour h; hours with neither amount nor count are left out.
        Fill(*set, 83, {"0|0||0|0|", "1|0||0|0|", "2|0||0|0|", "3|0||0|0|", "4|0||0|0|", "5|0||0|0|",
                        "6|0||0|0|", "7|0||0|0|", "8|0||0|0|", "9|0||1250|3|", "10|0||0|2|", "11|0||0|0|",
                        "12|0||-500|1|"});
        // 1250 hundredths show as "12,50 Kč" but a zero amount shows as "0 Kč"; hour 10 stays in
        // on its count alone, and hour 12 keeps its minus sign.
        EXPECT_EQ(Build(*set, 83).GridRows(), Expected({
                                                  {" 9:00 -  9:59", "      3", "      12,50 Kč"},
                                                  {"10:00 - 10:59", "      2", "      0 Kč"},
                                                  {"12:00 - 12:59", "      1", "      -5,00 Kč"},
                                              }));

        Fill(*set, 83, {"0|0||0|0|", "1|0||0|0|"});
        // Only two all-zero hours remain, so the table is NoData with one no-data row padded to
        // three columns.
        const ReportTable zero = Build(*set, 83);
        EXPECT_TRUE(zero.NoData);
        EXPECT_EQ(zero.GridRows(), Expected({{"Zpráva neobsahuje žádné údaje", "", ""}}));
    }
}

TEST_F(ItemReports, DepartmentReport)
{
    for (const char *model : Models) {
        SCOPED_TRACE(model);
        auto set = MakeSet(model);
        Names(*set);
        // Cells: numbers, name, amount, count, quantity, main group.
        Fill(*set, 72, {
                           "1|0||1250|3|2.500|0|",
                           "2|0||0|0|0.000|1|", // nothing sold: left out
                           "3|0||4500|2|0.000|1|",
                           "4|0||0|1|0.000|0|", // a count alone is shown; no name in file 1
                           "5|0||0|0|0.500|2|", // a quantity alone is shown
                           "6|0||0|0|0.000|2|",
                           "7|0||0|0|0|0|", // quantity "0" is not the zero quantity "0.000"
                       });
        // The total sums the shown amounts, 12,50 + 45,00 = 57,50 Kč. Main group 0 follows with no
        // heading; each other group comes after a blank row, under a "~L" heading with its file 2
        // name and its own sum. Counts get an "x", and quantities keep their text.
        EXPECT_EQ(Build(*set, 72).GridRows(), Expected({
                                                  {"ZS CELKEM", "", "", "      57,50 Kč"},
                                                  {"", "", "", ""},
                                                  {"Pečivo", "      3x", "      2.500", "      12,50 Kč"},
                                                  {"ZS 4", "      1x", "      0.000", "      0 Kč"},
                                                  {"ZS 7", "      0x", "      0", "      0 Kč"},
                                                  {"", "", "", ""},
                                                  {"~LPotraviny", "", "", "      45,00 Kč"},
                                                  {"Maso", "      2x", "      0.000", "      45,00 Kč"},
                                                  {"", "", "", ""},
                                                  {"~LNápoje", "", "", "      0 Kč"},
                                                  {"ZS 5", "      0x", "      0.500", "      0 Kč"},
                                              }));

        // All zero: the total and the blank row, no "no data" line.
        Fill(*set, 73, {"1|0||0|0|0.000|0|", "2|0||0|0|0.000|1|"});
        const ReportTable zero = Build(*set, 73);
        EXPECT_FALSE(zero.NoData);
        EXPECT_EQ(zero.Columns, 4);
        EXPECT_EQ(zero.GridRows(), Expected({{"ZS CELKEM", "", "", "      0 Kč"}, {"", "", "", ""}}));
    }
}

TEST_F(ItemReports, PluAndLinkPluReports)
{
    for (const char *model : Models) {
        SCOPED_TRACE(model);
        auto set = MakeSet(model);
        Names(*set);
        // Cells: number, name, amount, PLU code, quantity.
        Fill(*set, 74, {"1||1250|123|2.000|0|", "2||0|456|0.000|0|", "3||0|789|1.000|0|"});
        // Names follow the PLU code in the fourth cell, not the record number: code 789 is absent
        // from file 3 and shows as "PLU 789". With no count the table has three columns.
        EXPECT_EQ(Build(*set, 74).GridRows(), Expected({
                                                  {"PLU CELKEM", "", "      12,50 Kč"},
                                                  {"", "", ""},
                                                  {"Houska", "      2.000", "      12,50 Kč"}, // last row of code 123
                                                  {"PLU 789", "      1.000", "      0 Kč"},
                                              }));
        // Cells: numbers, name, amount, quantity.
        Fill(*set, 77, {"1|0||1000|1.000|", "2|0||0|0.000|", "3|0||500|0.000|"});
        // Record 3 has no row in file 4 and shows as "Link PLU 3"; its zero quantity stays because
        // its amount is not zero, and the total is 10,00 + 5,00 Kč.
        EXPECT_EQ(Build(*set, 77).GridRows(), Expected({
                                                  {"LINK PLU CELKEM", "", "      15,00 Kč"},
                                                  {"", "", ""},
                                                  {"Menu A", "      1.000", "      10,00 Kč"},
                                                  {"Link PLU 3", "      0.000", "      5,00 Kč"},
                                              }));
        Fill(*set, 75, {});
        EXPECT_EQ(Build(*set, 75).GridRows(), Expected({{"Zpráva neobsahuje žádné údaje", "", ""}}));
    }
}

TEST_F(ItemReports, ClerkPluReport)
{
    for (const char *model : Models) {
        SCOPED_TRACE(model);
        auto set = MakeSet(model);
        Names(*set);
        // Cells: clerk, position in file 20, name, amount, count, quantity.
        Fill(*set, 76, {"1|1||1250|0|2.000|", "1|2||0|0|0.000|", "2|2||300|0|1.000|", "2|1||200|0|0.000|",
                        "3|1||0|0|0.000|", "9|1||100|0|1.000|"});
        // Each clerk gets a blank row and a "~L" heading with its sum, 3,00 + 2,00 for clerk 2,
        // and its lines keep file order. Clerk 3 has only zero lines and clerk 9 has no record in
        // file 6, so both are left out; there is no total row.
        EXPECT_EQ(Build(*set, 76).GridRows(), Expected({
                                                  {"", "", ""},
                                                  {"~LJana", "", "      12,50 Kč"},
                                                  {"Houska", "      2.000", "      12,50 Kč"},
                                                  {"", "", ""},
                                                  {"~LPetr", "", "      5,00 Kč"},
                                                  {"PLU 456", "      1.000", "      3,00 Kč"},
                                                  {"Houska", "      0.000", "      2,00 Kč"},
                                              }));
    }
}

TEST_F(ItemReports, ClerkAndHeadWaiterReports)
{
    for (const char *model : Models) {
        SCOPED_TRACE(model);
        auto set = MakeSet(model);
        Names(*set);
        // Cells: clerk, line, line name, amount, count, second amount; the register leaves the
        // amount of line 7, the count of line 2 and the second amount below line 9 out.
        const auto records = {"1|1|PRODEJ|5000|3||",   "1|2|STORNO|0|||",      "1|9|VRACENI|100|1|200|",
                              "1|12|PLATBA|E0000000|2||", "2|1|PRODEJ|0|0||",   "3|7|SLEVA||1||",
                              "4|1|PRODEJ|100|1||"};
        Fill(*set, 79, records);
        const Grid expected = Expected({
            {"", "", ""},
            {"~LJana", "", ""},
            {"PRODEJ", "      3x", "      50,00 Kč"},
            {"VRACENI", "      1x", "      1,00 Kč"},
            {"", "", "2,00 Kč"},
            {"KARTA", "      2x", "      ZDARMA"}, // line 12: payment 2
            {"", "", ""},
            {"~LEva", "", ""},
            {"SLEVA", "      1x", ""},
        });
        EXPECT_EQ(Build(*set, 79).GridRows(), expected);

        // Payment 2 missing from file 8: the generic name.
        Fill(*set, 8, {"1|HOTOVOST|"});
        Grid generic = expected;
        generic[5][0] = Cp("PLATBA 2");
        EXPECT_EQ(Build(*set, 79).GridRows(), generic);

        // File 81 names lines by head waiter from file 7, which has only record 1, so the second
        // line is left out.
        Fill(*set, 81, {"1|1|PRODEJ|100|1||", "2|1|PRODEJ|100|1||"});
        EXPECT_EQ(Build(*set, 81).GridRows(), Expected({
                                                  {"", "", ""},
                                                  {"~LVrchní", "", ""},
                                                  {"PRODEJ", "      1x", "      1,00 Kč"},
                                              }));
        Fill(*set, 80, {"1|1|PRODEJ|0|0||", "1|2|STORNO|0|||"});
        EXPECT_TRUE(Build(*set, 80).NoData);
    }
}

TEST_F(ItemReports, DrawerReport)
{
    for (const char *model : Models) {
        SCOPED_TRACE(model);
        auto set = MakeSet(model);
        Names(*set);
        // Record 2 is zero and left out; record 3 has no payment in file 8 and shows as "PLATBA
        // 3".
        Fill(*set, 84, {"1|0||9000|", "2|0||0|", "3|0||E0000000|"});
        const ReportTable table = Build(*set, 84);
        EXPECT_EQ(table.Columns, 2);
        EXPECT_EQ(table.GridRows(), Expected({{"HOTOVOST", "      90,00 Kč"}, {"PLATBA 3", "      ZDARMA"}}));
        Fill(*set, 84, {"1|0||0|"});
        EXPECT_EQ(Build(*set, 84).GridRows(), Expected({{"Zpráva neobsahuje žádné údaje", ""}}));
    }
}

TEST_F(ItemReports, ShortFinancialReport)
{
    for (const char *model : Models) {
        SCOPED_TRACE(model);
        auto set = MakeSet(model);
        // Names is not called because this report uses fixed labels. Its single record is read
        // cell by cell, with amounts such as 7000 shown as 70,00 Kč and counts such as 9 shown as
        // "9x"; the last cell is only a count.
        Fill(*set, 85, {"10000|200|300|4|500|6|7000|800|9|1000|11|12|"});
        EXPECT_EQ(Build(*set, 85).GridRows(), Expected({
                                                  {"Celkový prodej", "       100,00 Kč", ""}, // five digits: the money text leads with a blank
                                                  {"Saldo otevřených účtů", "      2,00 Kč", ""},
                                                  {"Storno, Zrušení  x  Počet", "      3,00 Kč", "      4x"},
                                                  {"Záloha, Vrácení  x  Počet", "      5,00 Kč", "      6x"},
                                                  {"Pokladna – Hotovost", "      70,00 Kč", ""},
                                                  {"Vklad do pokladny  x  Počet", "      8,00 Kč", "      9x"},
                                                  {"Výběr z pokladny  x  Počet", "      10,00 Kč", "      11x"},
                                                  {"Bezprodej", "", "      12x"},
                                              }));
        // An empty file 85 says so instead of reading a record that is not there.
        Fill(*set, 85, {});
        EXPECT_EQ(Build(*set, 85).GridRows(), Expected({{"Zpráva neobsahuje žádné údaje", "", ""}}));
    }
}
