// Rules of the settings window without a window: the COM port text, the reader page's checks
// in their order, the accounting folders of the register entries, the fields of the
// connection and register windows, and the reader's bursts.

#include "link/BarcodeBurst.h"
#include "link/LinkFields.h"
#include "link/SettingsRules.h"
#include "link/TMoneyPokladna.h"
#include "link/TPripojeni.h"

#include <gtest/gtest.h>

#include <deque>

using namespace SettingsRules;

// Checks the settings-window rules as plain functions, with no window involved. The field structs
// are built from model objects with FromConnection or FromRegister, or from the ForNew factories.
// They are then edited the way a window would edit them and written back with ToConnection or
// ToRegister, so the round-trip tests compare the result with the starting object.
// BarcodeBurst::Read takes its bytes from a callback that returns false when no byte is waiting,
// and that false marks a quiet line. The remaining tests pin the lists, indexes and messages the
// window relies on.
TEST(SettingsRules, ComPortTextIsComAndAWholeNumberFrom1To255)
{
    // port is the number ComPortFromText must return, and -1 marks a text it must reject.
    struct Case {
        const char *text;
        int port;
    };
    // The cases cover both bounds (0 and 256 rejected, 1 and 255 accepted) and the lowercase
    // prefix, which is rejected, so the "COM" match is case-sensitive. Inner spaces, signs,
    // leading or trailing letters and a bare "COM" are also rejected. An overlong digit string
    // must give -1 rather than a wrapped number.
    for (const Case &c : {Case{"COM0", -1}, Case{"COM256", -1}, Case{"com3", -1}, Case{"COM", -1},
                          Case{"COM12", 12}, Case{"COM1", 1}, Case{"COM255", 255}, Case{"COM 5", -1},
                          Case{"COM+5", -1}, Case{"COM-1", -1}, Case{"COM5x", -1}, Case{"XCOM5", -1},
                          Case{"COM99999999999", -1}, Case{"", -1}})
        EXPECT_EQ(ComPortFromText(c.text), c.port) << c.text;
}

TEST(SettingsRules, ReaderChecksStopAtTheFirstFailureInTheirOrder)
{
    // After the port text come the list selections for baud, data bits, parity and stop bits, with
    // -1 meaning nothing selected; no finding means the input is accepted.
    const BcrFields good{"COM4", 2, 3, 2, 0};
    ASSERT_FALSE(ValidateInput(good).has_value());
    struct Case {
        const char *name;
        BcrFields fields;
        int id;
        BcrControl control;
    };
    // In every case all fields after the one that fails are -1 too, so the expected id and control
    // prove that checking stops at the first failure. The order is port, baud, data bits, parity,
    // then stop bits, giving ids 208 to 212.
    const Case cases[] = {
        {"bad port before everything", {"COM0", -1, -1, -1, -1}, 208, BcrControl::ComEdit},
        {"no baud (1200 is not in the list)", {"COM4", -1, -1, -1, -1}, 209, BcrControl::BaudCombo},
        {"no data bits", {"COM4", 2, -1, -1, -1}, 210, BcrControl::DatBitCombo},
        {"no parity", {"COM4", 2, 3, -1, -1}, 211, BcrControl::ParityCombo},
        {"no stop bits", {"COM4", 2, 3, 2, -1}, 212, BcrControl::StopBitCombo},
    };
    for (const Case &c : cases) {
        const auto finding = ValidateInput(c.fields);
        ASSERT_TRUE(finding.has_value()) << c.name;
        EXPECT_EQ(finding->MessageId, c.id) << c.name;
        EXPECT_EQ(finding->Control, c.control) << c.name;
    }
    // The baud of the settings picks its list item, or none.
    EXPECT_EQ(ItemIndex(BaudItems(), 1200), -1);
    // ItemIndex searches the list by value, so 921600 is found at index 9 and 7 data bits at index
    // 2.
    EXPECT_EQ(ItemIndex(BaudItems(), 921600), 9);
    EXPECT_EQ(ItemIndex(DatBitItems(), 7), 2);
}

TEST(SettingsRules, ParityByIndex)
{
    // Index i and letter i must map both ways, so ParityLetter and ParityIndex are inverse on 0 to
    // 4.
    const char letters[] = {'E', 'O', 'N', 'M', 'S'};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ParityLetter(i), letters[i]);
        EXPECT_EQ(ParityIndex(letters[i]), i);
    }
    // An index outside the table gives a blank, and a letter outside it, including NUL, gives -1.
    EXPECT_EQ(ParityLetter(-1), ' ');
    EXPECT_EQ(ParityIndex('X'), -1);
    EXPECT_EQ(ParityIndex(0), -1);
}

TEST(SettingsRules, MoneyFoldersOfTwoEntriesMustDifferWhenSet)
{
    // Only the name and the two folders are set, because those are all that CheckMoneyFolders
    // reads in these cases.
    auto entry = [](const char *name, const char *exportFolder, const char *importFolder) {
        TMoneyPokladna e;
        e.Name = name;
        e.Export = platform::Path(exportFolder);
        e.Import = platform::Path(importFolder);
        return e;
    };
    // The two tails are fixed byte strings compared byte for byte, so any change of encoding or
    // wording in the message breaks these cases.
    const std::string exportTail =
        " maj\xED shodn\xEC nastavenou slo\x9Eku k exportovan\xFDm soubor\xF9m z Money.";
    const std::string importTail =
        " maj\xED shodn\xEC nastavenou slo\x9Eku k importovan\xFDm soubor\xF9m z Money.";
    struct Case {
        const char *name;
        std::vector<TMoneyPokladna> entries;
        std::string message;
    };
    // Pairs are tried in list order, and the first clash found is reported. In the three-entry
    // case, (A,B) differ in both folders; (A,C) differ in export (/a vs /b) but share import /1,
    // so A and C are reported before the shared export /b of (B,C) is reached.
    const Case cases[] = {
        {"equal export", {entry("A", "/x", "/i1"), entry("B", "/x", "/i2")},
         "Pokladny \"A\" a \"B\"" + exportTail},
        {"equal import", {entry("A", "/e1", "/i"), entry("B", "/e2", "/i")},
         "Pokladny \"A\" a \"B\"" + importTail},
        {"export before import of one pair", {entry("A", "/x", "/i"), entry("B", "/x", "/i")},
         "Pokladny \"A\" a \"B\"" + exportTail},
        {"first pair in list order", {entry("A", "/a", "/1"), entry("B", "/b", "/2"), entry("C", "/b", "/1")},
         "Pokladny \"A\" a \"C\"" + importTail},
        // The entries the migration makes have no folders: they must not block OK for ever.
        {"empty folders pass", {entry("A", "", ""), entry("B", "", ""), entry("C", "/c", "")}, ""},
        {"different folders pass", {entry("A", "/a", "/1"), entry("B", "/b", "/2")}, ""},
        {"folders differing in case are different", {entry("A", "/a", ""), entry("B", "/A", "")}, ""},
    };
    // An empty message means that no pair clashes.
    for (const Case &c : cases)
        EXPECT_EQ(CheckMoneyFolders(c.entries), c.message) << c.name;
}

TEST(LinkFields, NewConnectionDefaults)
{
    // The lists are read through their items, so the test checks the chosen values and does not
    // depend on list positions.
    const LinkFields f = LinkFields::ForNewConnection();
    EXPECT_EQ(f.Name, "");
    EXPECT_EQ(f.IRC, 0);
    EXPECT_EQ(f.Link, LinkFields::Serial);
    EXPECT_EQ(f.PortText, "COM1");
    EXPECT_EQ(BaudItems()[static_cast<size_t>(f.BaudIndex)], "38400");
    EXPECT_EQ(DatBitItems()[static_cast<size_t>(f.DatBitIndex)], "8");
    // Parity index 1 is 'O', as the letter table in ParityByIndex shows.
    EXPECT_EQ(f.ParityIndex, 1);
    EXPECT_EQ(StopBitItems()[static_cast<size_t>(f.StopBitIndex)], "1");
    EXPECT_EQ(f.TimeOutText, "4000");
    EXPECT_EQ(f.IPTimeOutText, "4000");
    EXPECT_EQ(f.OnlineDelayText, "2");
    EXPECT_FALSE(f.Tone || f.Pulse);
    EXPECT_EQ(f.IPAddress + f.IPPortText + f.ModemNumber, "");

    TPripojeni c;
    // "COM1" becomes port 1, and the selected items become numbers.
    f.ToConnection(c);
    EXPECT_EQ(c.Port, 1);
    EXPECT_EQ(c.BaudRate, 38400);
    EXPECT_EQ(c.DatBit, 8);
    EXPECT_EQ(c.Parity, 'O');
    EXPECT_EQ(c.StopBit, 1);
    EXPECT_EQ(c.TimeOut, 4000);
    EXPECT_EQ(c.TCPIPOnlineProdleva, 2);
    EXPECT_EQ(c.TCPIPPort, 0); // an empty number field is 0
    EXPECT_FALSE(c.Modem || c.TCPIP || c.ModemTone);
}

TEST(LinkFields, ConnectionsComeBackAsTheyWentForEveryLinkType)
{
    // modem and tcp start as copies of serial and change only their link fields. The round trip
    // therefore also carries the serial settings through the other two link types.
    TPripojeni serial;
    serial.Name = "Pokladna \xE8. 1";
    serial.IRC = 7;
    serial.Port = 12;
    serial.BaudRate = 115200;
    serial.DatBit = 7;
    serial.Parity = 'M';
    serial.StopBit = 2;
    serial.TimeOut = 1500;
    TPripojeni modem = serial;
    modem.Name = "modem";
    modem.Modem = true;
    modem.ModemNumber = "0,221 333 444";
    modem.ModemTone = true;
    TPripojeni tcp = serial;
    tcp.Name = "tcp";
    tcp.TCPIP = true;
    tcp.TCPIPAddr = "192.168.1.20";
    tcp.TCPIPPort = 14001;
    tcp.TCPIPOnlineProdleva = 300;
    tcp.TimeOut = 9000;
    struct Case {
        const TPripojeni *connection;
        int link;
    };
    // FromConnection picks Link from the Modem and TCPIP flags, copies the one TimeOut into both
    // timeout texts, and sets Tone and Pulse as opposites. ToConnection must then rebuild an equal
    // object.
    for (const Case &c : {Case{&serial, LinkFields::Serial}, Case{&modem, LinkFields::Modem}, Case{&tcp, LinkFields::Tcpip}}) {
        const LinkFields f = LinkFields::FromConnection(*c.connection);
        EXPECT_EQ(f.Link, c.link) << c.connection->Name;
        EXPECT_EQ(f.TimeOutText, std::to_string(c.connection->TimeOut));
        EXPECT_EQ(f.IPTimeOutText, std::to_string(c.connection->TimeOut));
        EXPECT_EQ(f.Tone, c.connection->ModemTone);
        EXPECT_EQ(f.Pulse, !c.connection->ModemTone);
        TPripojeni back;
        f.ToConnection(back);
        EXPECT_EQ(back, *c.connection) << c.connection->Name;
    }
}

TEST(LinkFields, TimeOutComesFromTheFieldOfTheLinkType)
{
    LinkFields f = LinkFields::ForNewConnection();
    // The two texts differ, so the result shows which field ToConnection reads for each link type.
    f.TimeOutText = "111";
    f.IPTimeOutText = "222";
    TPripojeni c;
    for (int link : {LinkFields::Serial, LinkFields::Modem}) {
        f.Link = link;
        f.ToConnection(c);
        EXPECT_EQ(c.TimeOut, 111);
    }
    f.Link = LinkFields::Tcpip;
    f.ToConnection(c);
    EXPECT_EQ(c.TimeOut, 222);
    EXPECT_TRUE(c.TCPIP);
    EXPECT_FALSE(c.Modem);
    // A value not in a list leaves the list without a selection, and none gives 0 or a blank.
    c.BaudRate = 1200;
    c.Parity = 'x';
    f = LinkFields::FromConnection(c);
    EXPECT_EQ(f.BaudIndex, -1);
    EXPECT_EQ(f.ParityIndex, -1);
    f.ToConnection(c);
    // A -1 selection writes 0 baud and a blank parity.
    EXPECT_EQ(c.BaudRate, 0);
    EXPECT_EQ(c.Parity, ' ');
    // "12a" gives 0 and not 12, so the whole text has to be a number.
    f.IPPortText = "12a";
    f.ToConnection(c);
    EXPECT_EQ(c.TCPIPPort, 0);
}

TEST(LinkFields, RegisterEntriesComeBackAsTheyWent)
{
    TMoneyPokladna e;
    e.Number = 42;
    e.Name = "Bar";
    e.Type = "ECR 841F";
    e.Fiskal = true;
    e.IRC = 3;
    e.Port = 2;
    e.BaudRate = 9600;
    e.DatBit = 8;
    e.Parity = 'N';
    e.StopBit = 1;
    e.TimeOut = 3000;
    e.TCPIP = true;
    e.TCPIPAddr = "10.0.0.9";
    e.TCPIPPort = 14000;
    e.TCPIPOnlineProdleva = 2;
    e.AutoDays = "ANANANN";
    // 9 * 60 + 5 = 545 minutes, which the register window shows as " 9:05", with the hour padded
    // by a space.
    e.AutoTime = TMoneyPokladna::MinutesToAutoTime(9 * 60 + 5);
    e.Export = platform::Path("/money/exp");
    e.Import = platform::Path("/money/imp");
    e.LongNames = e.NotRewrite = e.StockActualPLU = true;

    const RegisterFields f = RegisterFields::FromRegister(e);
    EXPECT_EQ(f.NumberText, "42");
    // The number of an existing entry is shown but cannot be edited.
    EXPECT_FALSE(f.NumberEditable);
    EXPECT_EQ(RegisterFields::ModelNames()[static_cast<size_t>(f.ModelIndex)], "ECR 841 (FLASH)");
    EXPECT_EQ(f.TimeText, " 9:05");
    EXPECT_EQ(f.Link, LinkFields::Tcpip);
    TMoneyPokladna back;
    back.Number = 42; // the number of an existing entry does not change
    f.ToRegister(back);
    EXPECT_EQ(back, e);
}

TEST(LinkFields, NewRegisterEntry)
{
    // The proposed number is one past the given one, 6 + 1 = 7, and stays editable; no model is
    // chosen yet.
    RegisterFields f = RegisterFields::ForNewRegister(6);
    EXPECT_EQ(f.NumberText, "7");
    EXPECT_TRUE(f.NumberEditable);
    EXPECT_EQ(f.ModelIndex, -1);
    EXPECT_EQ(f.TimeText, "00:00");
    EXPECT_EQ(f.PortText, "COM1");
    EXPECT_EQ(f.ParityIndex, 1);
    f.ModelIndex = 4;
    // Days[0] and Days[6] become the first and last letters of AutoDays, 'A' when set and 'N' when
    // not, giving "ANNNNNA".
    f.Days[0] = f.Days[6] = true;
    f.TimeText = "23:59";
    TMoneyPokladna e;
    f.ToRegister(e);
    EXPECT_EQ(e.Number, 7);
    EXPECT_EQ(e.Type, "ECR 514T/514TF");
    EXPECT_EQ(e.AutoDays, "ANNNNNA");
    // "23:59" must come back as 23 * 60 + 59 = 1439 minutes.
    EXPECT_EQ(TMoneyPokladna::AutoTimeToMinutes(e.AutoTime), 23 * 60 + 59);
    int number = 0;
    // Number returns false for empty, negative, partly numeric or overflowing text.
    for (const char *bad : {"", "-1", "12x", "99999999999"}) {
        f.NumberText = bad;
        EXPECT_FALSE(f.Number(&number)) << bad;
    }
}

TEST(BarcodeBurst, ControlCharactersAreDroppedAndTheBurstEndsWhenTheLineIsQuiet)
{
    // The deque is shared so that each copy of the lambda Read makes still consumes the same
    // bytes. Returning false once it is empty ends the burst as a quiet line would.
    auto from = [](std::string bytes) {
        auto queue = std::make_shared<std::deque<char>>(bytes.begin(), bytes.end());
        return [queue](char &byte) {
            if (queue->empty())
                return false;
            byte = queue->front();
            queue->pop_front();
            return true;
        };
    };
    // Control bytes, CR, LF and tab are dropped, so a burst of only those reads as empty.
    EXPECT_EQ(BarcodeBurst::Read(from(std::string("\x01\x02\r\n", 4))), "");
    EXPECT_EQ(BarcodeBurst::Read(from("12\r\n")), "12");
    EXPECT_EQ(BarcodeBurst::Read(from("")), "");
    EXPECT_EQ(BarcodeBurst::Read(from("\t0001234\r\n")), "0001234");
    // Only leading zeros go: all zeros becomes empty and "10" keeps its trailing zero.
    for (auto [code, stripped] : {std::pair{"0001234", "1234"}, std::pair{"1234", "1234"},
                                  std::pair{"000", ""}, std::pair{"", ""}, std::pair{"10", "10"}})
        EXPECT_EQ(BarcodeBurst::StripLeadingZeros(code), stripped) << code;
}

TEST(BarcodeBurst, AReaderThatNeverPausesIsReadInSlices)
{
    int reads = 0;
    // This source never reports a quiet line, so only MaxBytes can end a burst. The cycling digits
    // show where each slice starts.
    auto endless = [&reads](char &byte) {
        byte = static_cast<char>('0' + reads % 10);
        ++reads;
        return true;
    };
    const std::string first = BarcodeBurst::Read(endless);
    EXPECT_EQ(reads, BarcodeBurst::MaxBytes);
    EXPECT_EQ(first.size(), static_cast<size_t>(BarcodeBurst::MaxBytes));
    // reads is not reset, so the second slice starts right after the first.
    const std::string second = BarcodeBurst::Read(endless);
    EXPECT_EQ(reads, 2 * BarcodeBurst::MaxBytes);
    EXPECT_EQ(second.front(), '6'); // 256 % 10: the next slice goes on where the first ended
}
