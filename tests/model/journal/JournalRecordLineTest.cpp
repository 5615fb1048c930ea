/*
 * Tests the journal record decoder, which turns one record string from the register's journal into
 * up to three printable lines in Czech or English, using names from a data set when asked. Before
 * each test the fixture loads the label tables for both language bases into the global string
 * table, and it removes them afterwards. A fake name source stands in for the data set's name
 * files, PLU names, descriptive texts and model name. A table of cases runs each record through
 * Decode under its own language, model and names setting. Separate tests call the static field
 * renderers, the receipt counter text, the VAT mark for each language, decoding with no data set,
 * the built-in label texts and the reuse of one JournalLines object.
 */
#include "model/journal/JournalRecordLine.h"
#include "model/text/LangStrings.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The journal labels in Czech and English as the register prints them.
const char kCzechLabels[] =
    "283\tT ON\n284\tT OFF\n285\tPRODEJ\n286\tÚČET#\n287\tR\n288\tX\n289\tZ\n290\tKÚ\n"
    "291\tVKLAD\n292\tVÝBĚR\n294\tZR\n295\tST\n296\tVR\n297\tZS\n298\tSTORNO ÚČET\n"
    "299\tM-SOUČET\n300\t(-)/(+)\n301\tPLU\n302\tLink PLU\n303\t-%/+%\n304\tDPH\n"
    "305\tPLATBA\n306\tNAZPĚT\n307\tMĚNA\n308\tCELKEM\n525\tDOKLAD\n526\tPŘIHLÁŠEN\n"
    "527\tODHLÁŠEN\n624\tKARTA1\n625\tKARTA2\n626\tZDARMA\n630\tWARM RESET\n"
    "631\tWARM RESETJRNL CHECK\n632\tPOWER FAIL RETURN\n634\tBEZPRODEJ\n639\tRAM ERROR\n"
    "649\tOBRAT\n650\tBODY\n865\tPŘEPIS PLU Z PC\n870\tDTX Z PC    SOUBOR\n887\tSUMA\n"
    "990\tKARTAB\n1033\tZA\n1039\tPOJIŠŤOVNA:\n1040\tRČ:\n";
// 649, 650, 1039 and 1040 have no English text.
const char kEnglishLabels[] =
    "283\tT ON\n284\tT OFF\n285\tSALE\n286\tTRACK#\n287\tR\n288\tX\n289\tZ\n290\tCOPY\n"
    "291\tRA\n292\tPO\n294\tCR\n295\tVD\n296\tRT\n297\tDP\n298\tINV. STORNO\n"
    "299\tSUBTOTAL\n300\t(-)/(+)\n301\tPLU\n302\tLink PLU\n303\t-%/+%\n304\tVAT\n"
    "305\tPAYMENT\n306\tCHANGE\n307\tFC\n308\tTOTAL\n525\tABR\n526\tLOG IN\n"
    "527\tLOG OUT\n624\tKARTA1\n625\tKARTA2\n626\tFREE\n630\tWARM RESET\n"
    "631\tWARM RESETJRNL CHECK\n632\tPOWER FAIL RETURN\n634\tNO SALE\n639\tRAM ERROR\n"
    "865\tREWRITE PLU Z PC\n870\tDTX  PC    FILE\n887\tTOTAL\n990\tKARTAB\n1033\tZA\n";

// The data set's copies as the online journal would have them after its first poll.
class FakeJournalNames : public IJournalNames {
public:
    // Fills each name file with rows that the cases address by number. Literals with accented
    // letters go through Cp so the stored names have the same encoding as the decoder's output,
    // which the tests also compare in Cp form.
    FakeJournalNames()
    {
        // Department 3 and clerk 3 are longer than any field, so the cases show how each layout
        // cuts them. The clerk is cut to 17 characters on the track line, 14 on the no-sale line
        // and 18 on the hand-over line. The department is cut to 18 characters on a department
        // line. Clerk 4 starts with a caret, which the decoder prints as a blank (" BOSS").
        m_rows[JournalNameFile::Departments] = {Cp("Pečivo"), Cp("Nápoje"), "DLOUHY NAZEV ODDELENI X"};
        m_rows[JournalNameFile::Clerks] = {"Jana", Cp("Petr Novák"), "ABCDEFGHIJKLMNOPQRSTUV", "^BOSS"};
        m_rows[JournalNameFile::Tenders] = {"HOTOVOST", "KARTA"};
        m_rows[JournalNameFile::Currencies] = {"EURO", "DOLAR USA AMERICKY X"};
        // Link PLU rows 2 to 4 are empty strings, so RowName still returns true for them.
        // LinkPlu_cs reaches row 5 through the number 05.
        m_rows[JournalNameFile::LinkPlu] = {"OBAL", "", "", "", Cp("ZÁLOHA LAHEV")};
        m_rows[JournalNameFile::VatRates] = {"2100", "1500", "0500"};
        // PLU 4006381333931 has thirteen digits, which is why the keys are 64-bit. PLU 777 starts
        // with a caret, so its main line is blanked while its long name is printed unchanged.
        m_plu = {{123, "ROHLIK"}, {4006381333931, "PIVO 0.5L"}, {777, "^MAXI"}};
        m_longNames = {{123, "ROHLIK TUKOVY 43G"}, {777, "^MAXI BAGETA"}};
        // Each entry is a (text, kind) pair addressed from index 0. The report-line cases pick
        // entries by index, and the kind changes how some models print the text.
        m_texts = {{"POKLADNA", ""}, {"MEZISOUCET", ""}, {"OPEN", "O"}, {"CENA \x80", "E"}};
    }

    // Rows are addressed from 1, so number n reads element n-1. For example, clerk 02 gives "Petr
    // Novák". An unknown file or a number outside 1..size returns false and leaves name unchanged,
    // which makes the decoder fall back to printing the number.
    bool RowName(JournalNameFile file, int number, std::string &name) const override
    {
        const auto it = m_rows.find(file);
        if (it == m_rows.end() || number < 1 || number > static_cast<int>(it->second.size()))
            return false;
        name = it->second[static_cast<size_t>(number - 1)];
        return true;
    }
    // Both PLU lookups need an exact key match. A PLU missing from the map makes the decoder print
    // "PLU" followed by the number padded to 14 digits, and a missing long name means no second
    // line.
    bool PluName(std::int64_t plu, std::string &name) const override { return Find(m_plu, plu, name); }
    bool LongPluName(std::int64_t plu, std::string &name) const override
    {
        return Find(m_longNames, plu, name);
    }
    // Any index outside the vector returns false. KxMissingText_threeLines relies on this: index
    // 05 prints as "#24.05".
    bool DescriptiveText(int index, std::string &text, std::string &kind) const override
    {
        if (index < 0 || index >= static_cast<int>(m_texts.size()))
            return false;
        text = m_texts[static_cast<size_t>(index)].first;
        kind = m_texts[static_cast<size_t>(index)].second;
        return true;
    }
    // Returns the model the current test set, so each case can switch the report layout of type 2C
    // records without building a new fake.
    const std::string &ModelName() const override { return m_model; }

    // This member is public because the tests assign it directly. It starts empty, which selects
    // no model-specific layout.
    std::string m_model;

private:
    // Shared by both PLU maps. On a miss it returns false without touching name.
    static bool Find(const std::map<std::int64_t, std::string> &table, std::int64_t plu, std::string &name)
    {
        const auto it = table.find(plu);
        if (it == table.end())
            return false;
        name = it->second;
        return true;
    }

    std::map<JournalNameFile, std::vector<std::string>> m_rows;
    std::map<std::int64_t, std::string> m_plu;
    std::map<std::int64_t, std::string> m_longNames;
    std::vector<std::pair<std::string, std::string>> m_texts;
};

// These values are the language bases under which SetUp adds the Czech and English labels. A
// label's key is its base plus its id.
enum Lang { Cs = 12000, En = 27000 };
// Converted to the bool that Decode takes as its use-names flag. With Off, every name prints as
// its number.
enum Names { Off = 0, On = 1 };

// One row of the decode table. Its name becomes the gtest test name, so each name must be unique
// and made of identifier characters only.
struct DecodeCase {
    const char *name;
    Lang lang;
    Names names;
    const char *model;
    // The record text exactly as it is stored. Its first two characters are the record type.
    const char *record;
    const char *main; // UTF-8; every expected line in full
    // The expected second and third lines. An empty string means the decoder must leave that line
    // empty.
    const char *second;
    const char *third;
};

// Makes gtest print only the case name when a parameterised test fails, instead of dumping the
// struct's pointers.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class JournalRecordLineTest : public ::testing::Test {
protected:
    // AddTsv returns 0 when the whole text is added. A failed ASSERT stops the test before any
    // lookup can use a half-filled table.
    void SetUp() override
    {
        auto table = std::make_shared<TsvStringTable>();
        ASSERT_EQ(table->AddTsv(kCzechLabels, 12000), 0);
        ASSERT_EQ(table->AddTsv(kEnglishLabels, 27000), 0);
        SetStringTable(table);
    }
    void TearDown() override
    {
        // Clearing the global table means that a later test which sets no table reads the texts
        // LoadLangString gives with no table, as BuiltInTablesHoldTheLabels relies on.
        SetStringTable(nullptr);
    }

    // A fresh fake for each test, with an empty model name unless the test sets one.
    FakeJournalNames m_names;
};

class JournalDecodeTest : public JournalRecordLineTest, public ::testing::WithParamInterface<DecodeCase> {};

// JournalDate prints day.month.year hour:minute and skips the weekday pair. A shorter string
// leaves the missing pairs empty, as the last FieldRenderers check shows.
const char kDate[] = "240315050930"; // 15.03.24 09:30, weekday 05

// clang-format off
const DecodeCase kCases[] = {
    // Receipt headers, reports and events.
    {"Sale_cs", Cs, On, "", "4002000000001234",
     "PRODEJ        00001234         Petr Novák", "", ""},
    {"Sale_en_noNames", En, Off, "", "4002000000001234",
     "SALE          00001234         02", "", ""},
    {"Sale_shortRecordReadsEmpty", Cs, On, "", "4002",
     "PRODEJ                 Petr Novák", "", ""},
    {"Sale_caretInNameBlanked", En, On, "", "4004000000001234",
     "SALE          00001234          BOSS", "", ""},
    {"Track_counterPastSixteenBits_longClerkCutTo17", Cs, On, "",
     "4103001200069999000000000000000001234567",
     "ÚČET#   012/00070000   12345.67 ABCDEFGHIJKLMNOPQ", "", ""},
    {"Track_ninthCounterDigitKept", En, Off, "", "4103001299999999000000000000000001234567",
     "TRACK#  012/100000000   12345.67 03", "", ""},
    {"Track_counterNotANumber", En, Off, "", "410300120000000A000000000000000001234567",
     "TRACK#  012/00000001   12345.67 03", "", ""},
    {"ReportSum_cs", Cs, On, "", "42FF0000001000000080000000015000",
     "SUMA           100000.00        -150.00", "", ""},
    {"ReportZ_cs", Cs, On, "", "4205FFFF00000000000000240315050930000042",
     "RZ     05     000042              15.03.24 09:30", "", ""},
    {"ReportX_en", En, On, "", "4205000000000000000000240315050930000042",
     "RX     05     000042              15.03.24 09:30", "", ""},
    {"ReportOtherKind", Cs, On, "", "4205123400000000000000240315050930000042",
     "R      05     000042              15.03.24 09:30", "", ""},
    {"ReceiptStorno_en", En, On, "", "4301000000001234",
     "INV. STORNO   00001234         Jana", "", ""},
    {"ReceiptStorno_cs", Cs, Off, "", "4301000000001234",
     "STORNO ÚČET   00001234         01", "", ""},
    {"Copy_cs", Cs, On, "", "4403000000000077000000240315050930",
     "KÚ    03     00000077            15.03.24 09:30", "", ""},
    {"Copy_en", En, On, "", "4403000000000077000000240315050930",
     "COPY  03     00000077            15.03.24 09:30", "", ""},
    {"ReceivedOnAccount_cs", Cs, On, "", "450100000000000500000000000005000000",
     "VKLAD  01     00000005                 50000.00", "", ""},
    {"PaidOut_en_negative", En, On, "", "460100000000000500000080000000050000",
     "PO     01     00000005                  -500.00", "", ""},
    {"PaidOut_cs", Cs, On, "", "460100000000000500000080000000050000",
     "VÝBĚR  01     00000005                  -500.00", "", ""},
    {"TrainingOn_cs", Cs, On, "", "4701000000000009000000240315050930",
     "T ON   01     00000009            15.03.24 09:30", "", ""},
    {"TrainingOff_en", En, On, "", "4801000000000009000000240315050930",
     "T OFF  01     00000009            15.03.24 09:30", "", ""},
    {"IrcError", Cs, On, "", "4A02010000000000000000240315050930",
     "IRC_ERROR Petr Novák              15.03.24 09:30", "", ""},
    {"NoSale_en_noNames", En, Off, "", "4A01000000001111000000240315050930",
     "NO SALE 01               00001111 15.03.24 09:30", "", ""},
    {"NoSale_cs_longClerk", Cs, On, "", "4A03000000001111000000240315050930",
     "BEZPRODEJ ABCDEFGHIJKLMN 00001111 15.03.24 09:30", "", ""},
    {"WarmReset", En, On, "", "4B00000000000000000000240315050930",
     "WARM RESET                        15.03.24 09:30", "", ""},
    {"PowerFailReturn", Cs, On, "", "4D00000000000000000000240315050930",
     "POWER FAIL RETURN                 15.03.24 09:30", "", ""},
    {"WarmResetJournalCheck", Cs, On, "", "4C00120000000000000000240315050930",
     "WARM RESETJRNL CHECK           12 15.03.24 09:30", "", ""},
    {"RamError", En, On, "", "4E00120000000000000000240315050930",
     "RAM ERROR                      12 15.03.24 09:30", "", ""},
    {"FileFromPc_cs", Cs, On, "", "4F00070000000000000000240315050930",
     "DTX Z PC    SOUBOR 07             15.03.24 09:30", "", ""},
    {"FileFromPc_en", En, On, "", "4F00070000000000000000240315050930",
     "DTX  PC    FILE 07                15.03.24 09:30", "", ""},
    {"RewritePlu_cs", Cs, On, "", "4F00000000000000000000240315050930",
     "PŘEPIS PLU Z PC                   15.03.24 09:30", "", ""},
    {"RewritePlu_en", En, On, "", "4F00000000000000000000240315050930",
     "REWRITE PLU Z PC                  15.03.24 09:30", "", ""},
    {"ReceiptEnd_cs", Cs, On, "", "80240315050930010700002500",
     "DOKLAD 07          2.500          15.03.24 09:30", "", ""},
    {"ReceiptEnd_en_negativeQuantity", En, On, "", "80240315050930000780002500",
     "       07         -2.500          15.03.24 09:30", "", ""},
    {"TrackEnd_en", En, On, "", "8124031505093001230000000000000001234567",
     "TRACK#  123       12345.67        15.03.24 09:30", "", ""},
    // Department sales 01..04: mark, name, amount, VAT mark.
    {"Department_cs", Cs, On, "", "01000000001990000101",
     "    Pečivo                             1990.00 A", "", ""},
    {"Department_en_noNames", En, Off, "", "01000000001990000101",
     "    DP 01                              1990.00T1", "", ""},
    {"DepartmentVoid_cs_negative", Cs, On, "", "03800000000250500202",
     " ST Nápoje                             -250.50 B", "", ""},
    {"DepartmentRefund_en_longName", En, On, "", "04800000000250500302",
     " RT DLOUHY NAZEV ODDEL                 -250.50T2", "", ""},
    {"DepartmentCorrection_outsideCopy_noVat", Cs, On, "", "02000000001990009900",
     " ZR ZS 99                              1990.00  ", "", ""},
    // PLU sales 05..08, with the long name under the short one.
    {"Plu_cs_longName", Cs, On, "", "0500000000125000000010000000000000012302",
     "    ROHLIK                 1.000       1250.00 B", "    ROHLIK TUKOVY 43G", ""},
    {"Plu_en_noNames", En, Off, "", "0500000000125000000010000000000000012302",
     "    PLU 00000000000123     1.000       1250.00T2", "", ""},
    {"PluCorrection_cs_free", Cs, On, "", "06E0000000000000800015000400638133393101",
     " ZR PIVO 0.5L             -1.500        ZDARMA A", "", ""},
    {"PluCorrection_en_free", En, On, "", "06E0000000000000800015000400638133393101",
     " CR PIVO 0.5L             -1.500          FREET1", "", ""},
    {"PluVoid_unknownPlu", Cs, On, "", "0700000000125000000010000000000000099902",
     " ST PLU 00000000000999     1.000       1250.00 B", "", ""},
    {"PluRefund_en", En, On, "", "0800000000125000000010000000000000099902",
     " RT PLU 00000000000999     1.000       1250.00T2", "", ""},
    {"Plu_caretsBlankedOnlyInMainLine", En, On, "", "0500000000125000000010000000000000077700",
     "     MAXI                  1.000       1250.00  ", "    ^MAXI BAGETA", ""},
    // Link PLU 09..0B: the number is a hex pair.
    {"LinkPlu_cs", Cs, On, "", "0900000000030000000000000000000500000001",
     "      ZÁLOHA LAHEV                      300.00 A", "", ""},
    {"LinkPlu_en_noNames_hexNumber", En, Off, "", "0A00000000030000000000000000000F00000001",
     "      Link PLU 15                       300.00T1", "", ""},
    {"LinkPlu_0B_outsideCopy", En, On, "", "0B00000000030000000000000000000700000001",
     "      Link PLU 7                        300.00T1", "", ""},
    // Discounts, VAT, totals and payments.
    {"Percent_cs", Cs, On, "", "0C8000000001500000010000000123",
     "  -%/+% 000123           10%           -150.00  ", "", ""},
    {"Percent_en_noCode", En, On, "", "0C8000000001500000010000000000",
     "  -%/+%                  10%           -150.00  ", "", ""},
    {"PlusMinus", Cs, On, "", "0D00000000010000",
     "  (-)/(+)                               100.00  ", "", ""},
    {"Vat_cs", Cs, On, "", "10000000002100000000000003644602",
     "       DPH B  15%      2100.00    364.46", "", ""},
    {"Vat_en", En, On, "", "10000000002100000000000003644602",
     "       VAT 2  15%      2100.00    364.46", "", ""},
    {"Vat_cs_rateBelowTen", Cs, On, "", "10000000002100000000000003644603",
     "       DPH C   5%      2100.00    364.46", "", ""},
    {"Vat_en_noNames", En, Off, "", "10000000002100000000000003644602",
     "       VAT 2  ??%      2100.00    364.46", "", ""},
    {"Vat_cs_rateOutsideCopy", Cs, On, "", "10000000002100000000000003644609",
     "       DPH I  ??%      2100.00    364.46", "", ""},
    {"Total_cs_insurer", Cs, On, "", "200000000123456702117801011234",
     "           CELKEM                     12345.67  ",
     "           POJIŠŤOVNA:  211    RČ: 780101/1234", ""},
    {"Total_en_personalNumberEndsInF", En, On, "", "20000000012345671211780101123F",
     "           TOTAL                      12345.67  ", "            1211     780101/123", ""},
    {"Total_allF_noSecondLine", Cs, On, "", "2000000001234567FFFFFFFFFFFFFF",
     "           CELKEM                     12345.67  ", "", ""},
    {"Total_allZero_noSecondLine", Cs, On, "", "200000000123456700000000000000",
     "           CELKEM                     12345.67  ", "", ""},
    {"Payment_cs_cash", Cs, On, "", "2100000001000000010000000000000000",
     "           HOTOVOST                   10000.00  ", "", ""},
    {"Payment_cs_card", Cs, On, "", "2100000001000000024111111111111111",
     "KARTA         4111111111111111        10000.00  ", "", ""},
    {"Payment_en_noNames", En, Off, "", "2100000001000000010000000000000000",
     "           PAYMENT 01                 10000.00  ", "", ""},
    {"Change_cs", Cs, On, "", "2200000000000500",
     "           NAZPĚT                         5.00  ", "", ""},
    {"Subtotal_en", En, On, "", "2500000000000500",
     "           SUBTOTAL                       5.00  ", "", ""},
    {"Subtotal_cs", Cs, On, "", "2500000000000500",
     "           M-SOUČET                       5.00  ", "", ""},
    {"ForeignCurrency_cs", Cs, On, "", "2300000000250000000000253501",
     "EURO                     25.35         2500.00  ", "", ""},
    {"ForeignCurrency_en_noNames_smallRate", En, Off, "", "2300000000250000000000001201",
     "FC 01                     0.12         2500.00  ", "", ""},
    {"TenderInCurrency_cs", Cs, On, "", "2400000000250000020000000002",
     "KARTA              DOLAR USA A         2500.00  ", "", ""},
    {"TenderInCurrency_cs_noNames", Cs, Off, "", "2400000000250000020000000002",
     "PLATBA 02          MĚNA 02             2500.00  ", "", ""},
    {"ClerkHandOver_cs", Cs, On, "", "260103",
     "Jana               ZA ABCDEFGHIJKLMNOPQR", "", ""},
    {"ClerkHandOver_en_noNames", En, Off, "", "260103",
     "01                 ZA 03", "", ""},
    {"LogIn_cs", Cs, On, "", "3024031505093002",
     "PŘIHLÁŠEN      Petr Novák 15.03.24 09:30", "", ""},
    {"LogOut_en_noNames", En, Off, "", "3124031505093002",
     "LOG OUT        02 15.03.24 09:30", "", ""},
    {"LogOut_cs", Cs, On, "", "3124031505093002",
     "ODHLÁŠEN       Petr Novák 15.03.24 09:30", "", ""},
    // Card and bonus reports.
    {"CardB", Cs, On, "", "490112345600000000199000000000000015000101",
     "KARTAB 01 123456        1990.00          15.00  ", "", ""},
    {"Card1", En, On, "", "490112345600000000199000000000000015000000",
     "KARTA1 01 123456        1990.00          15.00  ", "", ""},
    {"Card2", Cs, On, "", "27011234560000000019900000000000001500",
     "KARTA2 01 123456        1990.00          15.00  ", "", ""},
    {"Points_cs", Cs, On, "", "28011234560000000019900000000000001500",
     "BODY   01 123456        1990.00          15.00  ", "", ""},
    {"Points_en_noText", En, On, "", "28011234560000000019900000000000001500",
     "       01 123456        1990.00          15.00  ", "", ""},
    {"Turnover_cs", Cs, On, "", "29011234560000000019900000000000001500",
     "OBRAT  01 123456        1990.00          15.00  ", "", ""},
    // Identification text from hex pairs.
    {"Id", En, On, "", "2B5A4546412D323032342D30303031323334",
     "ID: ZEFA-2024-0001234", "", ""},
    {"Id_shortAndCaret", Cs, On, "", "2B415E42",
     "ID: A B", "", ""},
    // Report lines of the KX-620/622: names by hex number, descriptive texts of file 24.
    {"KxDepartmentAmount", Cs, On, "KX-620/622", "2C02010200000001234567",
     "Pečivo                                12345.67  ", "", ""},
    {"KxDepartmentAmount_noNames", Cs, Off, "KX-620/622", "2C02010200000001234567",
     "ZS 01                                 12345.67  ", "", ""},
    {"KxPaymentHeadingOnly", Cs, On, "KX-620/622", "2C000100",
     "HOTOVOST                                        ", "", ""},
    {"KxCurrencyWithDigits", En, On, "KX-620/622", "2C0102010042",
     "DOLAR USA AMERICKY  0042                        ", "", ""},
    {"KxEuroText", Cs, On, "KX-620/622", "2C04000321",
     "CENA EUR                                     21%", "", ""},
    {"KxFramedText_twoLines", En, On, "KX-620/622", "2C030004004200000001234567",
     "|PE|                                        0042",
     "                                      12345.67  ", ""},
    {"KxMissingText_threeLines", Cs, On, "KX-620/622", "2C05000500420000000123456780000000015000",
     "#24.05                                      0042",
     "                                      12345.67  ",
     "                                       -150.00  "},
    {"KxCurrencyDefault_quantityLine", Cs, On, "KX-620/622", "2C01050700428000150000000001234567",
     "MĚNA 05                                     0042",
     "       -1.500                         12345.67  ", ""},
    {"KxWideAmount", Cs, On, "KX-620/622", "2C0001080000000123456789",
     "HOTOVOST                            1234567.89  ", "", ""},
    {"KxUnknownFormat_headingUnchanged", Cs, On, "KX-620/622", "2C000109",
     "HOTOVOST ", "", ""},
    {"KxFreeAmount", Cs, On, "KX-620/622", "2C020102E0000000000000",
     "Pečivo                                  ZDARMA  ", "", ""},
    // Report lines of the Swedish models.
    {"SwedishPayment", Cs, On, "ECR 707T/707TF", "2CFC010200000001234567",
     "HOTOVOST                              12345.67  ", "", ""},
    {"SwedishTitle707", En, On, "ECR 707T/707TF", "2C160000",
     "MOMS RAPPORT                                    ", "", ""},
    {"SwedishTitle708", En, On, "ECR 708T/708TF", "2C180000",
     "BETALSÄTT                                       ", "", ""},
    {"SwedishTextWithoutKindTreatment", Cs, On, "ECR 702T/702TF", "2C030000",
     "OPEN                                            ", "", ""},
    {"SwedishDepartment_noNames", En, Off, "ECR 702T/702TF", "2CFE010200000001234567",
     "DP 01                                 12345.67  ", "", ""},
    {"SwedishKxSubCodeIsAText", En, On, "ECR 707T/707TF", "2C010000",
     "POKLADNA                                        ", "", ""},
    {"OtherModelNoHeading", Cs, On, "ECR 511", "2C02010200000001234567",
     "                                      12345.67  ", "", ""},
    // Unknown types and records that do not decode.
    {"UnknownType", Cs, On, "", "99000000", "??? (99)", "", ""},
    {"UnknownLowerCaseType", Cs, On, "", "0a0000", "??? (0a)", "", ""},
    {"EmptyRecord", En, On, "", "", "??? ()", "", ""},
    {"OneCharacter", En, On, "", "4", "??? (4)", "", ""},
    {"ClerkNotDecimal", Cs, On, "", "410A001200069999000000000000000001234567",
     "ERROR: '0A' is not a valid integer value (410A001200069999000000000000000001234567)", "", ""},
    {"ClerkMissing", En, Off, "", "41", "ERROR: '' is not a valid integer value (41)", "", ""},
    {"DepartmentNotDecimal", En, Off, "", "01000000001990000A01",
     "ERROR: '0A' is not a valid integer value (01000000001990000A01)", "", ""},
    {"PluNotDecimal", En, Off, "", "050000000012500000001000000000000001F302",
     "ERROR: '000000000001F3' is not a valid integer value (050000000012500000001000000000000001F302)", "",
     ""},
    {"VatNotDecimal_longNameKept", Cs, On, "", "050000000012500000001000000000000001230A",
     "ERROR: '0A' is not a valid integer value (050000000012500000001000000000000001230A)",
     "    ROHLIK TUKOVY 43G", ""},
    {"CaretsInErrorLine", Cs, On, "", "41^A", "ERROR: ' A' is not a valid integer value (41 A)", "", ""},
};
// clang-format on

TEST_P(JournalDecodeTest, Lines)
{
    const DecodeCase &c = GetParam();
    // Selects the case's language base, which decides both the labels and the VAT mark style.
    LanguageScope language(c.lang);
    // An empty model gives the generic layout. "KX-620/622", the ECR 70x names and others each
    // choose a different layout for type 2C records.
    m_names.m_model = c.model;
    // Example: "4002000000001234" with names on gives the SALE label, receipt 00001234 and clerk
    // row 02 ("Petr Novák"). With names off, the clerk prints as "02".
    const JournalLines lines = JournalRecordLine(&m_names).Decode(c.record, c.names == On);
    // Expected lines are converted with Cp because the decoder returns text in that encoding, not
    // UTF-8.
    EXPECT_EQ(lines.main, Cp(c.main));
    EXPECT_EQ(lines.second, Cp(c.second));
    EXPECT_EQ(lines.third, Cp(c.third));
}

// The name generator turns each case's name field into its test name, for example
// AllTypes/JournalDecodeTest.Lines/Sale_cs.
INSTANTIATE_TEST_SUITE_P(AllTypes, JournalDecodeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecodeCase> &info) { return info.param.name; });

// Calls the static renderers directly, without a data set. Positions are counted from 1.
TEST_F(JournalRecordLineTest, FieldRenderers)
{
    LanguageScope language(Cs);
    // Each row gives a record, the 1-based position of the sign pair, the output width (0 for
    // none), the number of digits after the sign, and the expected text.
    const struct {
        const char *record;
        int position, width, digits;
        const char *amount;
    } amounts[] = {
        // clang-format off
        {"00000000001234", 1, 15, 12, "          12.34"},
        {"80000000001234", 1, 15, 12, "         -12.34"},
        {"00000001234567", 1, 14, 12, "      12345.67"},
        {"xx00000001234567", 3, 0, 12, "       12345.67"}, // width 0 keeps the whole text
        {"00000000000005", 1, 15, 12, "           0.05"}, // the last integer digit stays
        {"01000000000005", 1, 15, 12, "          -0.05"}, // any sign pair but 00 is negative
        {"00100000000005", 1, 15, 12, "  1000000000.05"}, // zeros after the first digit stay
        {"80123456789012", 1, 15, 12, " -1234567890.12"}, // the sign takes the sign pair's place
        {"99123456789012", 1, 5, 12, "90.12"}, // cut to the last width characters
        {"E0000000000000", 1, 10, 12, "    ZDARMA"},
        {"E0000000000000", 1, 0, 12, "ZDARMA"},
        {"E0000000000000", 1, 3, 12, "ZDARMA"}, // the free word is never cut
        {"0000000012345678", 1, 0, 14, "        123456.78"}, // the 14-character field of report values
        {"0000001", 1, 15, 12, "      1."}, // a short record reads as far as it goes
        {"12", 5, 15, 12, "-."},
        // clang-format on
    };
    // Amounts have two decimals, and the sign pair is 00 for positive and any other value for
    // negative. For example, "80000000001234" reads sign 80 and digits 000000001234, which gives
    // "-12.34" right-aligned in 15 characters. E0 prints the free word.
    for (const auto &a : amounts)
        EXPECT_EQ(JournalRecordLine::JournalAmount(a.record, a.position, a.width, a.digits), Cp(a.amount))
            << a.record << " " << a.width;

    // Quantities have three decimals. With isSigned set, "81234567" gives "-1234.567". Without it,
    // every digit belongs to the number and the same text gives "81234.567".
    const struct {
        const char *record;
        bool isSigned;
        const char *quantity;
    } quantities[] = {
        {"80001500", true, "   -1.500"},  {"00000000", true, "    0.000"}, {"81234567", true, "-1234.567"},
        {"81234567", false, "81234.567"}, {"10000000", true, "10000.000"}, {"00001", true, "    1."},
    };
    // A failed check streams the record so the failing row can be seen.
    for (const auto &q : quantities)
        EXPECT_EQ(JournalRecordLine::JournalQuantity(q.record, 1, q.isSigned), q.quantity) << q.record;
    // Two leading zeros only; the zero inside the number stays.
    EXPECT_EQ(JournalRecordLine::JournalQuantity("00120500", 1, true), "  120.500");

    // Rates are six digits with two decimals, right-aligned in 7 characters. Leading zeros become
    // blanks, but the digit before the point stays ("   0.12").
    const struct {
        const char *record, *rate;
    } rates[] = {{"002535", "  25.35"}, {"000012", "   0.12"}, {"123456", "1234.56"}, {"000000", "   0.00"}};
    for (const auto &r : rates)
        EXPECT_EQ(JournalRecordLine::JournalNumber(r.record, 1), r.rate) << r.record;

    // Position 3 skips the two leading filler characters.
    EXPECT_EQ(JournalRecordLine::JournalDate(std::string("xx") + kDate, 3), "15.03.24 09:30");
    EXPECT_EQ(JournalRecordLine::JournalDate("2403", 1), ".03.24 :");
}

// The counter text is the stored value plus one, padded to 8 digits. It grows to 9 digits past
// 99999999 and never wraps at 65536. Non-numeric or empty digits give 00000001.
TEST_F(JournalRecordLineTest, ReceiptCounterNeverWraps)
{
    const struct {
        const char *digits, *text;
    } cases[] = {{"00000000", "00000001"}, {"00065535", "00065536"},  {"00069999", "00070000"},
                 {"00070000", "00070001"}, {"99999999", "100000000"}, {"0000000A", "00000001"},
                 {"", "00000001"}};
    for (const auto &c : cases)
        EXPECT_EQ(JournalRecordLine::ReceiptCounterText(c.digits), c.text) << c.digits;
}

TEST_F(JournalRecordLineTest, VatMarkFollowsLanguage)
{
    // Created without a base because the loop sets the base for each case.
    LanguageScope language;
    // German marks like English, Slovak like Czech; the labels of those languages are not loaded here.
    const struct {
        int base;
        const char *mark;
    } cases[] = {{12000, " C"}, {39000, " C"}, {27000, "T3"}, {51000, "T3"}};
    for (const auto &c : cases) {
        // Bases whose labels are not loaded still decide the mark style. Bases 12000 and 39000
        // print VAT index 3 as " C"; bases 27000 and 51000 print it as "T3".
        Language::Current().SetBase(c.base);
        // The record is department 01 with VAT index 03. The mark always takes the last two
        // characters of the main line.
        const std::string main = JournalRecordLine(&m_names).Decode("01000000001990000103", true).main;
        EXPECT_EQ(main.substr(main.size() - 2), c.mark) << c.base;
    }
}

// With a null name source, even a use-names value of true prints clerks and PLUs as numbers. There
// is no long-name line, and a type 2C record gets no heading because no model is known.
TEST_F(JournalRecordLineTest, WithoutDataSetEveryNameIsItsNumber)
{
    LanguageScope language(Cs);
    const JournalRecordLine decoder(nullptr);
    EXPECT_EQ(decoder.Decode("4002000000001234", true).main, "PRODEJ        00001234         02");
    const JournalLines plu = decoder.Decode("0500000000125000000010000000000000012302", true);
    EXPECT_EQ(plu.main, "    PLU 00000000000123     1.000       1250.00 B");
    EXPECT_EQ(plu.second, "");
    EXPECT_EQ(decoder
                  .Decode("2C0201020000000123456"
                          "7",
                          true)
                  .main,
              "                                      12345.67  ");
}

// With no table set, LoadLangString must return the same text as the test tables for each id. Ids
// that have no English row (649, 650, 1039, 1040) must return an empty string.
TEST_F(JournalRecordLineTest, BuiltInTablesHoldTheLabels)
{
    TsvStringTable expected;
    ASSERT_EQ(expected.AddTsv(kCzechLabels, 12000), 0);
    ASSERT_EQ(expected.AddTsv(kEnglishLabels, 27000), 0);
    // Clears the table the fixture loaded so the lookups below use the texts available without a
    // table.
    SetStringTable(nullptr);
    for (int id : {283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 294, 295, 296,  297,  298,
                   299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 525, 526, 527,  624,  625,
                   626, 630, 631, 632, 634, 639, 649, 650, 865, 870, 887, 990, 1033, 1039, 1040})
        for (int base : {12000, 27000}) {
            const std::string *text = expected.Find(base + id);
            // Find returns null for an id the tables lack, and the expected value is then an empty
            // string.
            EXPECT_EQ(LoadLangString(id, base), text ? *text : std::string()) << base + id;
        }
}

// The overload that fills a caller's JournalLines must reset all three lines. Otherwise the
// three-line report text below would leave stale second and third lines.
TEST_F(JournalRecordLineTest, ReusedLinesStartEmpty)
{
    LanguageScope language(Cs);
    m_names.m_model = "KX-620/622";
    const JournalRecordLine decoder(&m_names);
    JournalLines lines;
    // The same record as KxMissingText_threeLines, which fills all three lines under the
    // KX-620/622 model.
    decoder.Decode("2C0500050042000000012345678000000001500"
                   "0",
                   true, lines);
    ASSERT_FALSE(lines.third.empty());
    // A sale record produces only a main line, so any text left in second or third could only come
    // from the previous decode.
    decoder.Decode("4002000000001234", true, lines);
    EXPECT_EQ(lines.main, Cp("PRODEJ        00001234         Petr Novák"));
    EXPECT_EQ(lines.second, "");
    EXPECT_EQ(lines.third, "");
}

} // namespace
