// Rules of the register and connection windows: port texts and arrows, the closure time, both
// OK checks in their order, the probe and its answers, the modem search item and the modem
// set-up script.

#include "link/FourByteAnswer.h"
#include "link/LinkDialogRules.h"
#include "link/TMoneyPokladna.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"
#include "support/SettingsSamples.h"

#include <gtest/gtest.h>

using namespace LinkDialogRules;

namespace {

// Czech texts for the messages that come from the string tables.
class DialogRules : public testing::Test {
protected:
    // The fixture's LanguageScope is constructed for each test. That keeps LoadLangString and the
    // expected messages in the same language throughout.
    LanguageScope m_czech{12000};
};

} // namespace

TEST_F(DialogRules, PortTextsAndArrows)
{
    // Only an uppercase COM followed by 1 to 255, with nothing after it, is a port. Lowercase,
    // zero, 256, trailing text or another prefix all give -1.
    EXPECT_EQ(GetComPort("COM3"), 3);
    EXPECT_EQ(GetComPort("COM255"), 255);
    for (const char *bad : {"COM", "COM0", "COM256", "com3", "COM3x", "", "LPT1"})
        EXPECT_EQ(GetComPort(bad), -1) << bad;
    // The arrows step the port number by one and stop at COM1 and COM255. Text that is not a port
    // comes back unchanged.
    EXPECT_EQ(ComEditArrow("COM1", false), "COM1");
    EXPECT_EQ(ComEditArrow("COM2", false), "COM1");
    EXPECT_EQ(ComEditArrow("COM1", true), "COM2");
    EXPECT_EQ(ComEditArrow("COM255", true), "COM255");
    EXPECT_EQ(ComEditArrow("xyz", true), "xyz");
}

TEST_F(DialogRules, ClosureTimes)
{
    // The result is minutes since midnight, so 7:30 gives 7*60+30 = 450. The hour must fill two
    // places with a leading space or zero; "7:30" without one is rejected.
    EXPECT_EQ(ClosureMinutes(" 7:30"), 450);
    EXPECT_EQ(ClosureMinutes("07:30"), 450);
    EXPECT_EQ(ClosureMinutes("23:59"), 23 * 60 + 59);
    EXPECT_EQ(ClosureMinutes("00:00"), 0);
    // 24:00 and 12:60 are out of range. An empty or blank field, a letter in the hour, or a
    // separator other than ':' also gives no value.
    for (const char *bad : {"24:00", "12:60", "", "  :  ", "x7:30", "7:30", "07-30"})
        EXPECT_FALSE(ClosureMinutes(bad)) << bad;
}

TEST_F(DialogRules, AddressesAndPhoneNumbers)
{
    // An address needs four dot-separated parts, each 0 to 255. A part of 999 or 256, or only
    // three parts, is rejected.
    EXPECT_TRUE(IsValidIPv4("192.168.1.10"));
    EXPECT_TRUE(IsValidIPv4("255.0.0.255"));
    EXPECT_FALSE(IsValidIPv4("999.1.1.1"));
    EXPECT_FALSE(IsValidIPv4("1.1.1.256"));
    EXPECT_FALSE(IsValidIPv4("1.1.1"));
    // An address of only dots, or of nothing, counts as blank. One digit in any part makes it not
    // blank.
    EXPECT_TRUE(IsBlankIPAddress("..."));
    EXPECT_TRUE(IsBlankIPAddress(""));
    EXPECT_FALSE(IsBlankIPAddress("1..."));
    // Digits, spaces, commas and the characters * # ; W P ! @ pass. "123&ATH" fails, and so does a
    // number of spaces only.
    EXPECT_TRUE(IsValidPhoneNumber("0,602 123*#;WP!@"));
    EXPECT_FALSE(IsValidPhoneNumber("123&ATH"));
    EXPECT_FALSE(IsValidPhoneNumber("  "));
}

// Each row breaks one field of an otherwise good entry; the first failing check wins, so the
// rows also pin the order.
TEST_F(DialogRules, RegisterChecksInOrder)
{
    // Rows with link 1 reach the modem number check and rows with link 2 the IP fields. Most
    // breakIt functions spoil two fields and expect the first to be reported, which proves that
    // field is checked before the second. The IRC text is handed to breakIt so a row can clear it.
    struct Row {
        int link;
        std::function<void(RegisterFields &, std::string &)> breakIt;
        const char *message;
        Field field;
    };
    // Two rows share the time-out message for different controls (TimeOut and IPTimeOut). A blank
    // address ("...") and an invalid one get different messages on the same control. A modem
    // number containing "ATZ" fails like an empty one. A folder path of spaces counts as not
    // chosen.
    const std::vector<Row> rows{
        {0, [](RegisterFields &f, std::string &) { f.TimeText = "x7:30"; f.Name.clear(); },
         "Musíte správně vyplnit čas spuštění uzávěrky.", Field::Cas},
        {0, [](RegisterFields &f, std::string &) { f.NumberText.clear(); f.Name.clear(); },
         "Musíte vyplnit číslo pokladny.", Field::Cislo},
        {0, [](RegisterFields &f, std::string &) { f.Name.clear(); f.ModelIndex = -1; },
         "Musíte vyplnit název pokladny.", Field::Nazev},
        {0, [](RegisterFields &f, std::string &irc) { f.ModelIndex = -1; irc.clear(); },
         "Musíte zadat typ pokladny.", Field::Typ},
        {0, [](RegisterFields &f, std::string &irc) { irc.clear(); f.PortText = "COM0"; },
         "Musíte vyplnit IRC pokladny.", Field::IRC},
        {1, [](RegisterFields &f, std::string &) { f.PortText = "COM0"; f.TimeOutText.clear(); },
         "Musíte vyplnit sériový port.", Field::Port},
        {0, [](RegisterFields &f, std::string &) { f.TimeOutText.clear(); f.ExportFolder = {}; },
         "Musíte správně vyplnit dobu čekání.", Field::TimeOut},
        {2, [](RegisterFields &f, std::string &) { f.IPTimeOutText.clear(); f.IPAddress.clear(); },
         "Musíte správně vyplnit dobu čekání.", Field::IPTimeOut},
        {1, [](RegisterFields &f, std::string &) { f.ModemNumber.clear(); },
         "Musíte vyplnit telefonní číslo.", Field::ModemCislo},
        {1, [](RegisterFields &f, std::string &) { f.ModemNumber = "12;ATZ"; },
         "Musíte vyplnit telefonní číslo.", Field::ModemCislo},
        {2, [](RegisterFields &f, std::string &) { f.IPAddress = "..."; f.IPPortText.clear(); },
         "Musíte vyplnit IP adresu.", Field::IPAdresa},
        {2, [](RegisterFields &f, std::string &) { f.IPAddress = "999.1.1.1"; f.IPPortText.clear(); },
         "IP adresa není správně vyplněna.", Field::IPAdresa},
        {2, [](RegisterFields &f, std::string &) { f.IPPortText.clear(); f.ExportFolder = platform::Path(" "); },
         "Musíte vyplnit číslo IP portu.", Field::IPPort},
        {0, [](RegisterFields &f, std::string &) { f.ExportFolder = platform::Path("  "); f.ImportFolder = {}; },
         "Musíte určit složku s exportovanými soubory z Money.", Field::ExportMoney},
        {0, [](RegisterFields &f, std::string &) { f.ImportFolder = {}; },
         "Musíte určit složku k importovaným souborům z Money.", Field::ImportMoney},
    };
    // The three good entries pass with IRC "0", so any finding in a row below comes from its
    // breakIt alone and not from the starting entry.
    for (int link : {0, 1, 2})
        EXPECT_FALSE(ValidateRegister(GoodRegisterFields(link), "0")) << link;
    for (size_t i = 0; i < rows.size(); ++i) {
        RegisterFields f = GoodRegisterFields(rows[i].link);
        std::string irc = "1";
        rows[i].breakIt(f, irc);
        const auto finding = ValidateRegister(f, irc);
        ASSERT_TRUE(finding) << "row " << i;
        // The literal goes through Cp() before being compared with the message ValidateRegister
        // returns.
        EXPECT_EQ(finding->Message, Cp(rows[i].message)) << "row " << i;
        EXPECT_EQ(finding->Control, rows[i].field) << "row " << i;
    }
    // Fields of the other link types are not checked: a TCP/IP entry with no port text.
    RegisterFields tcp = GoodRegisterFields(2);
    tcp.PortText.clear();
    tcp.TimeOutText.clear();
    tcp.ModemNumber.clear();
    EXPECT_FALSE(ValidateRegister(tcp, "0"));
}

TEST_F(DialogRules, ConnectionChecksInOrder)
{
    struct Row {
        int link;
        std::function<void(LinkFields &, std::string &)> breakIt;
        int id;
        Field field;
    };
    // Here the expected message is a string-table id, compared through LoadLangString. A port text
    // of "COM" without a number fails the port check (208). For link 2, a cleared address (672)
    // and an address with a part of 300 (674) give different messages.
    const std::vector<Row> rows{
        {0, [](LinkFields &f, std::string &irc) { f.Name.clear(); irc.clear(); }, 669, Field::Nazev},
        {0, [](LinkFields &f, std::string &irc) { irc.clear(); f.PortText = "x"; }, 670, Field::IRC},
        {0, [](LinkFields &f, std::string &) { f.PortText = "COM"; f.TimeOutText.clear(); }, 208, Field::Port},
        {1, [](LinkFields &f, std::string &) { f.TimeOutText.clear(); f.ModemNumber.clear(); }, 213, Field::TimeOut},
        {2, [](LinkFields &f, std::string &) { f.IPTimeOutText.clear(); f.IPAddress.clear(); }, 213, Field::IPTimeOut},
        {1, [](LinkFields &f, std::string &) { f.ModemNumber.clear(); }, 671, Field::ModemCislo},
        {2, [](LinkFields &f, std::string &) { f.IPAddress.clear(); f.IPPortText.clear(); }, 672, Field::IPAdresa},
        {2, [](LinkFields &f, std::string &) { f.IPAddress = "1.2.3.300"; f.IPPortText.clear(); }, 674, Field::IPAdresa},
        {2, [](LinkFields &f, std::string &) { f.IPPortText.clear(); }, 673, Field::IPPort},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        LinkFields f = GoodRegisterFields(rows[i].link);
        std::string irc = "3";
        // Each good entry must pass before it is broken, so the finding after breakIt is due to
        // that row alone.
        EXPECT_FALSE(ValidateConnection(f, irc)) << "row " << i;
        rows[i].breakIt(f, irc);
        const auto finding = ValidateConnection(f, irc);
        ASSERT_TRUE(finding) << "row " << i;
        EXPECT_EQ(finding->Message, LoadLangString(rows[i].id)) << "row " << i;
        EXPECT_EQ(finding->Control, rows[i].field) << "row " << i;
    }
    // The search checks only IRC, port and time-out, whatever the link type.
    LinkFields f = GoodRegisterFields(2);
    // With COM0, a link-2 entry still fails the search. The message depends on the window: string
    // 208 in the connection window, the literal text in the register window.
    f.PortText = "COM0";
    EXPECT_EQ(CheckSearch(f, "1", Window::Connection)->Message, LoadLangString(208));
    EXPECT_EQ(CheckSearch(f, "1", Window::Register)->Message, Cp("Musíte vyplnit sériový port."));
}

TEST_F(DialogRules, ProbeAndAnswers)
{
    // With the first flag set the probe starts with 0xE9, and without it with 0xE8. The second
    // argument is the IRC number, as LinkTest passes it. Every frame carries valid check bytes.
    EXPECT_EQ(ProbeFrame(true, 0), std::string("\xE9\x00\x01\xE8\x16", 5));
    EXPECT_TRUE(CheckFrameChecksums(ProbeFrame(false, 7)));
    EXPECT_EQ(static_cast<unsigned char>(ProbeFrame(false, 7)[0]), 0xE8);

    // Model code 18 decodes as "ECR 707T" with version byte 65 shown as 2.65, and version byte 7
    // shows as " 2.07". The search item and the test answer space the same designation
    // differently; the expected texts pin that spacing as it stands. Version byte 81 reads as not
    // fiscal.
    const ProbeAnswer ecr = DecodeProbeAnswer(true, 0, Answer(18, 65));
    ASSERT_EQ(ecr.kind, ProbeAnswer::Recognised);
    EXPECT_EQ(ecr.Designation, "ECR 707T");
    EXPECT_EQ(SearchItemText(ecr, 3),
              Cp("Na COM3 nalezena pokladna ECR  707T (BIOS 2.65 FISKÁLNÍ VERZE)"));
    EXPECT_EQ(TestAnswerText(ecr), Cp("ECR 707T   BIOS 2.65  FISKÁLNÍ VERZE"));
    EXPECT_EQ(DecodeProbeAnswer(true, 0, Answer(18, 7)).Version, " 2.07");
    EXPECT_FALSE(DecodeProbeAnswer(true, 0, Answer(18, 81)).Fiscal);

    // Under the probe without the first flag, code 2 is KX-2736F with version 1.05, and the item
    // text uses no code-page conversion. Code 6 is not recognised and gives WrongAnswer.
    const ProbeAnswer kx = DecodeProbeAnswer(false, 0, Answer(2, 5));
    ASSERT_EQ(kx.kind, ProbeAnswer::Recognised);
    EXPECT_EQ(kx.Designation, "KX-2736F");
    EXPECT_EQ(kx.Version, " 1.05");
    EXPECT_EQ(SearchItemText(kx, 12), "Na COM12 nalezena pokladna ECR KX-2736F (BIOS 1.05)");
    EXPECT_EQ(DecodeProbeAnswer(false, 0, Answer(6, 1)).kind, ProbeAnswer::WrongAnswer);
    // An own-brand model code asked with the co-brand probe is no answer either.
    EXPECT_EQ(DecodeProbeAnswer(false, 0, Answer(18, 1)).kind, ProbeAnswer::WrongAnswer);

    // The probe command echoed with 0Bh: busy in an IRC network, a wrong answer without one.
    const ProbeAnswer irc0 = DecodeProbeAnswer(true, 0, Answer(0xE9, 0x0B));
    // The same 0x0B echo gives string 262 with IRC 1 and 263 with IRC 0. Only the busy case
    // produces a search item; the wrong answer yields an empty text, so the search lists nothing.
    // With the 0xE8 probe echo and IRC 1, the kind is Busy as well.
    const ProbeAnswer irc1 = DecodeProbeAnswer(true, 1, Answer(0xE9, 0x0B));
    EXPECT_EQ(TestErrorId(irc0), 263);
    EXPECT_EQ(TestErrorId(irc1), 262);
    EXPECT_EQ(SearchItemText(irc0, 3), "");
    EXPECT_EQ(SearchItemText(irc1, 3), "Na COM3 nalezena pokladna, ale nen\xED p\xF8ipravena komunikovat.");
    EXPECT_EQ(DecodeProbeAnswer(false, 1, Answer(0xE8, 0x0B)).kind, ProbeAnswer::Busy);

    // Raising byte 3, the NEG checksum, by one gives string 264. An answer of only two bytes gives
    // 265.
    std::string bad = Answer(18, 65);
    bad[3] = static_cast<char>(bad[3] + 1);
    EXPECT_EQ(TestErrorId(DecodeProbeAnswer(true, 0, bad)), 264);
    EXPECT_EQ(TestErrorId(DecodeProbeAnswer(true, 0, "\x12\x41")), 265);
}

TEST_F(DialogRules, ModemSearchItems)
{
    // The port is read from the [COMn] bracket that closes the item, so an earlier bracket in the
    // modem name does not count. A missing number, a non-numeric number, a non-COM port or an
    // unclosed bracket gives -1.
    EXPECT_EQ(SelectedComPort("U.S. Robotics 56K [COM4]"), 4);
    EXPECT_EQ(SelectedComPort("a [b] [COM17]"), 17);
    for (const char *bad : {"modem", "modem [LPT1]", "modem [COM]", "modem [COM4", "[COMx]"})
        EXPECT_EQ(SelectedComPort(bad), -1) << bad;
}

TEST_F(DialogRules, ModemSetupScript)
{
    // The fake modem answers OK to every command. Only the fourth of the five commands depends on
    // the side: ATS00=2 when registerSide is true, ATS00=0 otherwise.
    for (bool registerSide : {true, false}) {
        std::vector<std::string> sent;
        std::string protocol;
        const int result = RunModemSetup(registerSide, [&](const std::string &cmd, std::string &answer) {
            sent.push_back(cmd);
            answer = "OK";
            return 0;
        }, protocol);
        EXPECT_EQ(result, 0);
        const std::string autoAnswer = registerSide ? "ATS00=2\r" : "ATS00=0\r";
        EXPECT_EQ(sent, (std::vector<std::string>{"AT&F&W\r", "AT&B1\r", "AT&D0\r", autoAnswer, "AT&W\r"}));
        EXPECT_EQ(protocol.substr(0, 20), "-> AT&F&W\r<- OK\r-> A");
        // The protocol logs each command as "-> cmd\r" and each answer as "<- answer\r", which is
        // 10 bytes of framing per command. The command texts without their \r are 6, 5, 5, 7 and 4
        // characters long, so the total is 5*10 + 27 = 77 bytes.
        EXPECT_EQ(protocol.size(), 5 * std::string("-> \r<- OK\r").size() + 6 + 5 + 5 + 7 + 4);
    }
    // Stops at the first command without an answer.
    std::string protocol;
    int calls = 0;
    // The first call returns 0 but never fills answer, so its answer line is logged empty. The
    // second call returns 2, which RunModemSetup passes straight back. That command is logged
    // without an answer line, and the three later commands are never sent.
    EXPECT_EQ(RunModemSetup(true, [&](const std::string &, std::string &) { return ++calls == 2 ? 2 : 0; },
                            protocol), 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(protocol, "-> AT&F&W\r<- \r-> AT&B1\r");
}

TEST_F(DialogRules, OldFifthModelCodeSelectsThe514AndIsSavedCorrected)
{
    // The old type text ending in 512TF selects model index 4. Writing the fields back stores the
    // 514T/514TF name in its place.
    TMoneyPokladna entry;
    entry.Type = "ECR 514T/512TF";
    RegisterFields f = RegisterFields::FromRegister(entry);
    EXPECT_EQ(f.ModelIndex, 4);
    f.ToRegister(entry);
    EXPECT_EQ(entry.Type, "ECR 514T/514TF");
}
