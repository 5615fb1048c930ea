/*
 * Checks that ReportNames takes names from the set's files, looking up PLUs by code and everything
 * else by record number. A missing payment, currency, department, PLU or link PLU gets a generic
 * word and the number, even for number 0, while a missing clerk gives an empty text.
 */
#include "model/reports/ReportFixture.h"
#include "model/reports/ReportNames.h"

using namespace report_fixture;

TEST_F(ReportTest, NamesOfNumberedThingsFallBackToTheGenericWord)
{
    auto set = MakeSet("ECR 906F");
    Fill(*set, 1, {"1|Pečivo|"});
    Fill(*set, 3, {"1|123|Rohlík|", "2|77|Sýr|", "3|123|Houska|"});
    Fill(*set, 4, {"1|Menu A|", "2||"});
    Fill(*set, 6, {"1|Jana|"});
    Fill(*set, 7, {"1|Vrchní|"});
    Fill(*set, 8, {"1|HOTOVOST|", "2|KARTA|"});
    Fill(*set, 16, {"1|EUR|"});
    const ReportNames names(*set);
    const struct {
        std::string name;
        const char *expected;
    } cases[] = {
        {names.Payment(2), "KARTA"},
        {names.Payment(3), "PLATBA 3"},
        {names.Payment(0), "PLATBA 0"},
        {names.Currency(1), "EUR"},
        {names.Currency(2), "MĚNA 2"},
        {names.Department(1), "Pečivo"},
        {names.Department(5), "ZS 5"},
        {names.Plu("123"), "Houska"}, // the last row with the code
        {names.Plu("77"), "Sýr"},
        {names.Plu("0123"), "PLU 0123"}, // codes are compared as the register writes them
        {names.LinkPlu(1), "Menu A"},
        {names.LinkPlu(2), ""}, // the record is there, its name empty
        {names.LinkPlu(4), "Link PLU 4"},
        {names.Clerk(1), "Jana"},
        {names.Clerk(2), ""},
        {names.HeadWaiter(1), "Vrchní"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.name, Cp(c.expected)) << c.expected;

    // A set without the named files still names everything.
    TSoubory bare;
    // The function given here supplies the generic word by id, so the results show which id each
    // kind asks for; a clerk still stays empty.
    const ReportNames generic(bare, [](int id) { return "#" + std::to_string(id); });
    EXPECT_EQ(generic.Payment(2), "#305 2");
    EXPECT_EQ(generic.Plu("5"), "#301 5");
    EXPECT_EQ(generic.Clerk(1), "");
}
