#include "model/RegisterFileFixture.h"

#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/interpreters/TTlumocnikReport70.h"
#include "model/interpreters/TTlumocnikReport70ECR22.h"
#include "model/interpreters/TTlumocnikReport72.h"
#include "model/interpreters/TTlumocnikReport72a.h"
#include "model/interpreters/TTlumocnikReport74.h"
#include "model/interpreters/TTlumocnikReport77.h"
#include "model/interpreters/TTlumocnikReport79.h"
#include "model/interpreters/TTlumocnikReport83.h"
#include "model/interpreters/TTlumocnikReport84.h"
#include "model/interpreters/TTlumocnikReport85.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <map>

using register_file_fixture::Bytes;
using register_file_fixture::MakeFile;

namespace {

// A 49-byte report record: the two record numbers, the given fields at their offsets,
// zeros elsewhere and the two check bytes.
std::string Record(int b0, int b1, const std::map<int, std::string> &fields)
{
    std::string body(47, '\0');
    body[0] = static_cast<char>(b0);
    body[1] = static_cast<char>(b1);
    for (const auto &[offset, bytes] : fields)
        body.replace(static_cast<size_t>(offset), bytes.size(), bytes);
    return WithChecksums(body);
}

// Fields of the financial report: A 12345 (bytes 2-9; with byte 10 the 16-digit form reads
// 1234567), B 42 (17-18), C -999 (29-36).
std::string Financial(int b0, int b1)
{
    return Record(b0, b1,
                  {{2, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x23, 0x45, 0x67})},
                   {17, Bytes({0x00, 0x42})},
                   {29, Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x99})}});
}

class TTlumocnikReportCheck : public ::testing::Test {
protected:
    LanguageScope m_language{27000};
    void SetUp() override
    {
        auto table = std::make_shared<TsvStringTable>();
        table->Set(27000 + 991, "Error in ECR data:");
        SetStringTable(table);
    }
    void TearDown() override
    {
        SetStringTable(nullptr);
    }

private:
};

} // namespace

TEST(TTlumocnikReport, LineNamesByRecordNumbers)
{
    TTlumocnikReport70 report;
    EXPECT_EQ(report.AddLineName("01 01 - 01 05 X"), 1);
    EXPECT_EQ(report.AddLineName("00 01 - 00 09 Y"), 2);
    EXPECT_EQ(report.AddLineName("00 00 Celkem"), 2); // all four numbers 0: the default name
    EXPECT_EQ(report.LineName(1, 3), "X");
    EXPECT_EQ(report.LineName(2, 3), "Y"); // only the y range of a rule with x 0..0
    EXPECT_EQ(report.LineName(2, 10), "Celkem");
    EXPECT_EQ(report.DefaultLineName(), "Celkem");

    // A later rule wins; a rule without "-" covers one line.
    report.AddLineName("01 03 Z");
    EXPECT_EQ(report.LineName(1, 3), "Z");
    EXPECT_EQ(report.LineName(1, 4), "X");
    const TNazevRadku &z = report.LineNames().back();
    EXPECT_EQ(z.FromA, 1);
    EXPECT_EQ(z.FromB, 3);
    EXPECT_EQ(z.ToA, 1);
    EXPECT_EQ(z.ToB, 3);

    // Names are kept in the register code page, as the records carry them.
    report.AddLineName("02 01 " + Cp("Tržba"));
    EXPECT_EQ(report.LineName(2, 1), WinToRegisterStr(Cp("Tržba")));
    EXPECT_NE(report.LineName(2, 1), Cp("Tržba"));

    // Only rules for x 0..0 serve as the fallback by y.
    report.AddLineName("00 01 - 05 02 W");
    EXPECT_EQ(report.LineName(4, 2), "W");
    EXPECT_EQ(report.LineName(7, 1), "Y");
    EXPECT_EQ(report.LineName(7, 10), "Celkem");

    report.ClearLineNames();
    EXPECT_TRUE(report.LineNames().empty());
    EXPECT_EQ(report.LineName(1, 3), "Celkem");
}

TEST(TTlumocnikReport, FinancialReportCellsDependOnTheLine)
{
    TTlumocnikReport70 standard;
    TTlumocnikReport70ECR22 ecr22;
    for (TTlumocnikReport *r :
         {static_cast<TTlumocnikReport *>(&standard), static_cast<TTlumocnikReport *>(&ecr22)}) {
        r->AddLineName("03 07 " + Cp("Hotovost v zásuvce"));
        r->AddLineName("00 00 *");
    }
    const std::string cash = Cp("Hotovost v zásuvce");
    const struct {
        int b0, b1;
        std::string standard, ecr22;
    } cases[] = {
        {2, 1, "2|1|*|1234567|||", "2|1|*|1234567|||"}, // b0 2: sixteen digits
        {1, 1, "1|1|*|12345|||", "1|1|*|12345|||"},
        {3, 5, "3|5|*|12345|42||", "3|5|*|12345|42||"},
        {3, 7, "3|7|" + cash + "|12345|42|-999|", "3|7|" + cash + "|12345|42|-999|"},
        {3, 12, "3|12|*|12345|42||", "3|12|*|12345|42|-999|"},
        {4, 20, "4|20|*|||-999|", "4|20|*|||-999|"}, // counts only
        {4, 73, "4|73|*||42||", "4|73|*|12345|42||"},
        {4, 75, "4|75|*|12345|42||", "4|75|*||42||"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(standard.RecordToRow(Financial(c.b0, c.b1)), c.standard) << c.b0 << "-" << c.b1;
        EXPECT_EQ(ecr22.RecordToRow(Financial(c.b0, c.b1)), c.ecr22) << c.b0 << "-" << c.b1;
    }
    EXPECT_EQ(standard.RecordSize(), 49);
}

TEST(TTlumocnikReport, ReportRecordsToRows)
{
    const std::map<int, std::string> sales = {
        {2, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x99, 0x90})},  // 9990
        {13, Bytes({0x08, 0x59, 0x00, 0x00, 0x00, 0x00, 0x01})},       // EAN
        {17, Bytes({0x00, 0x12})},                                     // 12 (overlaps the EAN's end)
        {20, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x50, 0x00})}, // 15.000
        {29, Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x77})}, // -77
        {37, Bytes({0x03})},
        {38, Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05})}, // -0.005
    };
    const std::string dept = Cp("Oddělení");
    TTlumocnikReport72 r72;
    TTlumocnikReport72a r72a;
    TTlumocnikReport74 r74;
    TTlumocnikReport77 r77;
    TTlumocnikReport79 r79;
    TTlumocnikReport83 r83;
    TTlumocnikReport84 r84;
    for (TTlumocnik *r : std::initializer_list<TTlumocnik *>{&r72, &r72a, &r74, &r77, &r79, &r83, &r84})
        r->AddLineName("00 00 " + dept);

    // Bytes 17-18 hold 12 here, inside the EAN field: it reads 8590000001201.
    EXPECT_EQ(r72.RecordToRow(Record(5, 0, sales)), "5|0|" + dept + "|9990|12|15.000|3|");
    EXPECT_EQ(r72a.RecordToRow(Record(5, 0, sales)), "5|0|" + dept + "|9990|12|15.000|3|-0.005|");
    EXPECT_EQ(r74.RecordToRow(Record(0x39, 0x30, sales)),
              "12345|" + dept + "|9990|8590000001201|15.000|3|-0.005|");
    EXPECT_EQ(r77.RecordToRow(Record(2, 0, sales)), "2|0|" + dept + "|9990|15.000|3|-0.005|");
    EXPECT_EQ(r83.RecordToRow(Record(14, 0, sales)), "14|0|" + dept + "|9990|12|");
    EXPECT_EQ(r84.RecordToRow(Record(1, 3, sales)), "1|3|" + dept + "|-77|");
    // The clerk report leaves out A on line 7, B on line 2 and has C from line 9 on.
    EXPECT_EQ(r79.RecordToRow(Record(3, 1, sales)), "3|1|" + dept + "|9990|12||");
    EXPECT_EQ(r79.RecordToRow(Record(3, 2, sales)), "3|2|" + dept + "|9990|||");
    EXPECT_EQ(r79.RecordToRow(Record(3, 7, sales)), "3|7|" + dept + "||12||");
    EXPECT_EQ(r79.RecordToRow(Record(3, 9, sales)), "3|9|" + dept + "|9990|12|-77|");

    // The short financial report: twelve values, the record numbers are not read.
    const std::string shortReport = Record(0xAB, 0xCD,
                                           {{2, Bytes({0x00, 0x00, 0x01, 0x23, 0x45})},
                                            {7, Bytes({0x01, 0x00, 0x00, 0x00, 0x99})},
                                            {17, Bytes({0x00, 0x07})},
                                            {19, Bytes({0x00, 0x00, 0x00, 0x10, 0x00})},
                                            {24, Bytes({0x12, 0x34})},
                                            {26, Bytes({0x80, 0x00, 0x00, 0x00, 0x01})},
                                            {31, Bytes({0x00, 0x99, 0x99, 0x99, 0x99})},
                                            {38, Bytes({0x00, 0x00, 0x00, 0x00, 0x50})},
                                            {43, Bytes({0x00, 0x01})},
                                            {45, Bytes({0x99, 0x99})}});
    TTlumocnikReport85 r85;
    EXPECT_EQ(r85.RecordToRow(shortReport), "12345|-99|0|7|1000|1234|-1|99999999|0|50|1|9999|");
}

TEST_F(TTlumocnikReportCheck, CheckRecordNamesFieldAndRecord)
{
    auto financial = MakeFile(70, "I2 I2 T15 B7 B4 B7");
    financial->Name = "Financial day (70)";
    TTlumocnikReport70 r70;
    r70.AddLineName("03 07 " + Cp("Hotovost v zásuvce"));
    std::string bad = Financial(3, 7);
    bad[30] = '\x0A'; // a nibble A in C
    EXPECT_EQ(r70.CheckRecord(*financial, bad), "Error in ECR data:Financial day (70) 3-7 (" +
                                                    Cp("Hotovost v zásuvce") +
                                                    ") C5: \"01 0A 00 00 00 00 09 99 \"\r");
    EXPECT_THROW(r70.RecordToRow(bad), EConvertError);
    EXPECT_EQ(r70.CheckRecord(*financial, Financial(3, 7)), "");
    // Garbage in a field the line does not carry is no fault.
    std::string unused = Financial(4, 20);
    unused[3] = '\xFF';
    EXPECT_EQ(r70.CheckRecord(*financial, unused), "");
    EXPECT_EQ(r70.RecordToRow(unused), "4|20||||-999|");

    auto plu = MakeFile(74, "I3 T5 B7 B7 B4 B1 B4");
    plu->Name = "PLU day (74)";
    plu->GetColumn(3)->Caption = "EAN";
    TTlumocnikReport74 r74;
    const std::string eanBad = Record(1, 0, {{13, Bytes({0x0A, 0x59, 0, 0, 0, 0, 0x01})}});
    EXPECT_EQ(r74.CheckRecord(*plu, eanBad),
              "Error in ECR data:PLU day (74) EAN Unknown EAN EAN: \"0A 59 00 00 00 00 01 \"\r");
    const std::string amountBad =
        Record(1, 0, {{13, Bytes({0x08, 0x59, 0, 0, 0, 0, 0x01})}, {5, Bytes({0xF0})}});
    EXPECT_EQ(r74.CheckRecord(*plu, amountBad),
              "Error in ECR data:PLU day (74) EAN 8590000000001 C2: \"00 00 00 F0 00 00 00 00 \"\r");

    auto departments = MakeFile(72, "I2 I2 T5 B7 B4 B4 B1");
    departments->Name = "Departments day (72)";
    TTlumocnikReport72 r72;
    // Two bad fields, two lines; the department report names the record by b0 only.
    const std::string twoBad = Record(5, 0, {{17, Bytes({0x0B, 0x00})}, {37, Bytes({0xC0})}});
    EXPECT_EQ(r72.CheckRecord(*departments, twoBad),
              "Error in ECR data:Departments day (72) 5 C4: \"0B 00 \"\rError in ECR data:Departments day "
              "(72) 5 C6: \"C0 \"\r");

    auto hourly = MakeFile(83, "I2 I2 T10 B7 B4");
    hourly->Name = "Hourly report (83)";
    TTlumocnikReport83 r83;
    r83.AddLineName("00 00 Hodina");
    EXPECT_EQ(r83.CheckRecord(*hourly, Record(14, 0, {{9, Bytes({0xEE})}})),
              "Error in ECR data:Hourly report (83) 14-0 (Hodina) C3: \"00 00 00 00 00 00 00 EE \"\r");

    auto drawer = MakeFile(84, "I2 I2 T10 B7");
    drawer->Name = "In-drawer report (84)";
    TTlumocnikReport84 r84;
    EXPECT_EQ(r84.CheckRecord(*drawer, Record(1, 3, {{36, Bytes({0xAA})}})),
              "Error in ECR data:In-drawer report (84) 1-3 C3: \"00 00 00 00 00 00 00 AA \"\r");

    auto shortFinancial = MakeFile(85, "B10 B10 B10 B4 B10 B4 B10 B10 B4 B10 B4 B4");
    shortFinancial->Name = "Short financial report (85)";
    TTlumocnikReport85 r85;
    EXPECT_EQ(r85.CheckRecord(*shortFinancial, Record(0, 0, {{46, Bytes({0x0F})}})),
              "Error in ECR data:Short financial report (85) C11: \"00 0F \"\r");
}
