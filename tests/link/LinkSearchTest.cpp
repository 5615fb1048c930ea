// The register search and the modem search as machines, and the link test's exchange with its
// counts: scripted ports stand in for the serial lines, so each case is one row.

#include "link/FourByteAnswer.h"
#include "link/LinkDialogRules.h"
#include "link/LinkTest.h"
#include "link/ModemSearch.h"
#include "link/RegisterSearch.h"
#include "model/files/ModelTypes.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// These are the register-port parameters of the first pass: 9600 baud, 7 data bits, even parity, 2
// stop bits and a 500 time-out. The second pass uses 38400 baud, 8 data bits, odd parity and 1
// stop bit, as the probed list and item 2 of the first search test show.
TNastaveni Base()
{
    TNastaveni s;
    s.Baud[PortKindRegister] = 9600;
    s.DatBit[PortKindRegister] = 7;
    s.Parity[PortKindRegister] = 'E';
    s.StopBit[PortKindRegister] = 2;
    s.TimeOut[PortKindRegister] = 500;
    return s;
}

// Serial ports of a test machine: which open, and what answers on them under which baud rate
// (0: under any).
struct Line {
    int baud = 0;
    std::string answer;
};

class ScriptedPorts {
public:
    std::map<int, std::vector<Line>> ports;
    // Every probe is recorded in call order, so a test can check which port and baud each step
    // tried, and that a finished search probes nothing more.
    std::vector<std::pair<int, int>> probed; // port, baud

    RegisterSearch::Probe operator()(const TNastaveni &s, const std::string &frame)
    {
        const int port = s.Port[PortKindRegister];
        probed.emplace_back(port, s.Baud[PortKindRegister]);
        // Every frame must be the probe built with the first flag set and IRC 1, which matches the
        // arguments each test passes to Start.
        EXPECT_EQ(frame, LinkDialogRules::ProbeFrame(true, 1));
        RegisterSearch::Probe probe;
        const auto it = ports.find(port);
        // A port missing from the map does not open: Opened stays false and the answer stays
        // empty.
        if (it == ports.end())
            return probe;
        probe.Opened = true;
        // The last line matching the baud wins. A port with no lines opens but stays silent.
        for (const Line &line : it->second)
            if (line.baud == 0 || line.baud == s.Baud[PortKindRegister])
                probe.Answer = line.answer;
        return probe;
    }
};

class LinkSearch : public testing::Test {
protected:
    LanguageScope m_czech{12000};
};

// Runs the search to its end; the number of steps.
int RunToEnd(RegisterSearch &search, ScriptedPorts &ports)
{
    int steps = 0;
    // The 1000-step cap stops a search that never finishes from hanging the test.
    while (!search.Finished() && steps < 1000) {
        search.Step(std::ref(ports));
        ++steps;
    }
    return steps;
}

} // namespace

TEST_F(LinkSearch, TwoPassesListEachPortOnce)
{
    ScriptedPorts ports;
    ports.ports[3] = {{0, Answer(18, 65)}};              // answers in both passes
    ports.ports[7] = {};                                  // opens, stays silent
    ports.ports[40] = {{38400, Answer(11, 20)}};          // only at the factory parameters
    ports.ports[200] = {{0, Answer(0xE9, 0x0B)}};         // busy in its IRC net
    RegisterSearch search;
    search.Start(Base(), 1, true);
    // The first pass probes all 255 ports at 9600. Port 200 is the highest that opened, so the
    // second pass runs from 1 to 200 at 38400, making 255 + 200 = 455 steps.
    const int steps = RunToEnd(search, ports);
    // The second pass stops at the highest port that opened in the first.
    EXPECT_EQ(steps, 255 + 200);
    EXPECT_EQ(search.Phase(), 2);
    EXPECT_EQ(search.HighestOpened(), 200);
    // probed[254] is the last probe of the first pass (port 255). probed[255] is the first of the
    // second pass (port 1 at 38400).
    EXPECT_EQ(ports.probed[254], std::make_pair(255, 9600));
    EXPECT_EQ(ports.probed[255], std::make_pair(1, 38400));
    EXPECT_EQ(ports.probed.back(), std::make_pair(200, 38400));

    const auto &items = search.Items();
    // Port 7 opens but lists nothing. Port 3 answers in both passes yet is listed once. Port 40
    // answers only in the second pass, so it comes after port 200, and the result is three items.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Text, Cp("Na COM3 nalezena pokladna ECR  707T (BIOS 2.65 FISKÁLNÍ VERZE)"));
    EXPECT_EQ(items[0].Port, 3);
    // Each item keeps the parameters it answered under.
    EXPECT_EQ(items[0].Settings.Baud[PortKindRegister], 9600);
    EXPECT_EQ(items[0].Settings.Parity[PortKindRegister], 'E');
    EXPECT_EQ(items[1].Text, Cp("Na COM200 nalezena pokladna, ale není připravena komunikovat."));
    EXPECT_EQ(items[2].Port, 40);
    // The name comes from ModelNameByType(11), and version byte 20 shows as BIOS 2.20.
    EXPECT_EQ(items[2].Text, "Na COM40 nalezena pokladna ECR " + ModelNameByType(11) + " (BIOS 2.20)");
    const TNastaveni &second = items[2].Settings;
    EXPECT_EQ(second.Baud[PortKindRegister], 38400);
    EXPECT_EQ(second.DatBit[PortKindRegister], 8);
    EXPECT_EQ(second.Parity[PortKindRegister], 'O');
    EXPECT_EQ(second.StopBit[PortKindRegister], 1);
    EXPECT_EQ(second.Port[PortKindRegister], 40);
}

TEST_F(LinkSearch, NoPortOpensNoSecondPass)
{
    ScriptedPorts ports;
    RegisterSearch search;
    search.Start(Base(), 1, true);
    EXPECT_EQ(RunToEnd(search, ports), 255);
    EXPECT_TRUE(search.Items().empty());
    // A finished search does nothing more.
    EXPECT_FALSE(search.Step(std::ref(ports)).Added);
    // The extra Step call after the end probed nothing, so the count stays at the 255 probes of
    // the first pass.
    EXPECT_EQ(ports.probed.size(), 255u);
}

TEST_F(LinkSearch, StepSaysWhatItAddedAndWhenItEnded)
{
    ScriptedPorts ports;
    ports.ports[1] = {{0, Answer(18, 65)}};
    RegisterSearch search;
    search.Start(Base(), 1, true);
    // Port 1 answers on the very first step, so Added is true while the search is still running.
    const RegisterSearch::StepResult first = search.Step(std::ref(ports));
    EXPECT_TRUE(first.Added);
    EXPECT_FALSE(first.Finished);
    for (int i = 2; i <= 255; ++i)
        EXPECT_FALSE(search.Step(std::ref(ports)).Added);
    // The second pass finds it again on the same port: not added, and that was the last one.
    const RegisterSearch::StepResult last = search.Step(std::ref(ports));
    EXPECT_FALSE(last.Added);
    EXPECT_TRUE(last.Finished);
    EXPECT_EQ(search.Items().size(), 1u);
}

TEST_F(LinkSearch, ModemSearchAsksEveryPortOnce)
{
    std::vector<int> asked;
    auto probe = [&asked](const TNastaveni &s, std::string &answer) {
        const int port = s.Port[PortKindModem];
        asked.push_back(port);
        EXPECT_EQ(s.Baud[PortKindModem], 19200);
        // Only ports 2 and 255 answer. Every other port reports false and adds no item.
        if (port != 2 && port != 255)
            return false;
        // The answer runs echo, modem name and OK together. ItemText keeps the text between the
        // "ATI3" echo and the "OK".
        answer = "ATI3U.S. Robotics 56KOK";
        return true;
    };
    TNastaveni settings;
    settings.Baud[PortKindModem] = 19200;
    ModemSearch search;
    search.Start(settings);
    int steps = 0;
    bool finished = false;
    while (!finished && steps < 300) {
        finished = search.Step(probe).Finished;
        ++steps;
    }
    // The modem search takes one step per port from 1 to 255. Unlike the register search, it has
    // no second pass.
    EXPECT_EQ(steps, 255);
    EXPECT_EQ(asked.front(), 1);
    EXPECT_EQ(asked.back(), 255);
    EXPECT_EQ(search.Items(), (std::vector<std::string>{"U.S. Robotics 56K [COM2]", "U.S. Robotics 56K [COM255]"}));
    EXPECT_EQ(LinkDialogRules::SelectedComPort(search.Items()[1]), 255);
    // An answer that is nothing but the echo and OK stays as it came.
    EXPECT_EQ(ModemSearch::ItemText("ATI3OK", 4), "ATI3OK [COM4]");
    // Surrounding spaces are trimmed before the port tag is appended.
    EXPECT_EQ(ModemSearch::ItemText(" 3Com ", 7), "3Com [COM7]");
}

TEST_F(LinkSearch, LinkTestExchanges)
{
    struct Case {
        const char *name;
        int writeResult;
        std::string answer;
        int irc;
        int errorId; // 0: good
        std::vector<int> states;
    };
    // The states show how far each exchange got: only 1 when the write fails, 1 and 2 when the
    // read brings fewer than four bytes, and all three once four bytes arrive, whatever they
    // contain. When the fake read reports 2, an empty answer gives 266 and a partial answer gives
    // 265.
    const std::vector<Case> cases{
        {"good", 0, Answer(18, 65), 0, 0, {1, 2, 3}},
        {"write failed", 1, {}, 0, 265, {1}},
        {"write timed out", 2, {}, 0, 266, {1}},
        {"silent", 0, {}, 0, 266, {1, 2}},
        {"short", 0, Answer(18, 65).substr(0, 3), 0, 265, {1, 2}},
        {"bad checksum", 0, Answer(18, 65).substr(0, 3) + "\x01", 0, 264, {1, 2, 3}},
        {"busy", 0, Answer(0xE9, 0x0B), 1, 262, {1, 2, 3}},
        {"busy at IRC 0 is wrong", 0, Answer(0xE9, 0x0B), 0, 263, {1, 2, 3}},
        {"unknown model", 0, Answer(99, 1), 0, 263, {1, 2, 3}},
    };
    LinkTest test;
    int failures = 0;
    for (const Case &c : cases) {
        std::vector<int> states;
        std::string written;
        const LinkTest::Outcome outcome = LinkTest::Exchange(
            [&](const std::string &bytes) {
                written = bytes;
                return c.writeResult;
            },
            [&](std::string &answer, int count) {
                // The exchange asks for exactly four bytes. The fake reports 2 whenever the
                // scripted answer is not four bytes long.
                EXPECT_EQ(count, 4);
                answer = c.answer;
                return c.answer.size() == 4 ? 0 : 2;
            },
            true, c.irc, [&](int state) { states.push_back(state); });
        EXPECT_EQ(written, LinkDialogRules::ProbeFrame(true, c.irc)) << c.name;
        EXPECT_EQ(states, c.states) << c.name;
        EXPECT_EQ(outcome.Ok, c.errorId == 0) << c.name;
        EXPECT_EQ(outcome.Error, c.errorId ? LoadLangString(c.errorId) : std::string()) << c.name;
        // One LinkTest object counts every case in turn. Count gives 4 after a failure and 0 after
        // the success.
        const int after = test.Count(outcome);
        EXPECT_EQ(after, c.errorId ? 4 : 0) << c.name;
        failures += c.errorId ? 1 : 0;
        // LastError puts string 267 before the failure's own message, separated by "\r".
        if (c.errorId)
            EXPECT_EQ(test.LastError(), LoadLangString(267) + "\r" + LoadLangString(c.errorId)) << c.name;
        else
            EXPECT_EQ(outcome.Register, Cp("ECR 707T   BIOS 2.65  FISKÁLNÍ VERZE"));
    }
    // Over the nine exchanges there is one success and eight failures. Reset then zeroes the
    // counts and clears the last error.
    EXPECT_EQ(test.Tests(), static_cast<int>(cases.size()));
    EXPECT_EQ(test.Failures(), failures);
    EXPECT_EQ(test.Successes(), 1);
    test.Reset();
    EXPECT_EQ(test.Tests(), 0);
    EXPECT_TRUE(test.LastError().empty());
}

TEST_F(LinkSearch, SettingsFromTheFieldsAndBack)
{
    LinkFields f = LinkFields::ForNewConnection();
    f.PortText = "COM4";
    f.TimeOutText = "1500";
    f.IPTimeOutText = "700";
    f.IPAddress = "127.0.0.1";
    f.IPPortText = "14001";
    f.ModemNumber = "123";
    f.Tone = true;
    f.Link = LinkFields::Serial;
    TNastaveni s = LinkDialogRules::LinkSettings(f);
    EXPECT_FALSE(s.TCPIP);
    EXPECT_FALSE(s.Modem);
    EXPECT_EQ(s.Port[PortKindRegister], 4);
    // The test never sets the serial baud or parity, so 38400 and 'O' come from
    // LinkFields::ForNewConnection.
    EXPECT_EQ(s.Baud[PortKindRegister], 38400);
    EXPECT_EQ(s.Parity[PortKindRegister], 'O');
    EXPECT_EQ(s.TimeOut[PortKindRegister], 1500);
    f.Link = LinkFields::Tcpip;
    s = LinkDialogRules::LinkSettings(f);
    EXPECT_TRUE(s.TCPIP);
    EXPECT_EQ(s.TCPIPAddr, "127.0.0.1");
    EXPECT_EQ(s.TCPIPPort, 14001);
    // For TCP/IP, IPTimeOutText (700) becomes the register time-out in place of TimeOutText.
    EXPECT_EQ(s.TimeOut[PortKindRegister], 700);
    EXPECT_EQ(s.Port[PortKindRegister], 4); // named in the messages of a failed open
    f.Link = LinkFields::Modem;
    s = LinkDialogRules::LinkSettings(f);
    EXPECT_TRUE(s.Modem);
    EXPECT_EQ(s.Port[PortKindModem], 4);
    EXPECT_EQ(s.ModemNumber, "123");
    EXPECT_TRUE(s.ModemTone);
    // The modem link places the port under PortKindModem and takes its time-out from TimeOutText
    // (1500). The dial number and tone flag are copied from the fields.
    EXPECT_EQ(s.TimeOut[PortKindModem], 1500);
    // The search always works on the register port, whatever the link.
    s = LinkDialogRules::SearchSettings(f);
    EXPECT_FALSE(s.Modem);
    EXPECT_FALSE(s.TCPIP);
    EXPECT_EQ(s.Port[PortKindRegister], 4);

    TNastaveni found;
    found.Port[PortKindRegister] = 12;
    found.Baud[PortKindRegister] = 9600;
    found.DatBit[PortKindRegister] = 7;
    found.Parity[PortKindRegister] = 'S';
    found.StopBit[PortKindRegister] = 2;
    // The found port is written back as "COM12" and parity 'S' maps to index 4. The modem link
    // then takes the found 9600 as its baud.
    LinkDialogRules::TakeSearchResult(f, found);
    EXPECT_EQ(f.PortText, "COM12");
    EXPECT_EQ(f.ParityIndex, 4);
    EXPECT_EQ(LinkDialogRules::LinkSettings(LinkFields(f)).Baud[PortKindModem], 9600);
    // A parity letter the fields do not know gives index -1.
    found.Parity[PortKindRegister] = 'x';
    LinkDialogRules::TakeSearchResult(f, found);
    EXPECT_EQ(f.ParityIndex, -1);
    LinkDialogRules::TakeModemResult(f, 9);
    EXPECT_EQ(f.PortText, "COM9");
    f.Link = LinkFields::Serial;
    s = LinkDialogRules::LinkSettings(f);
    // Back on the serial link, the register port gets 38400 baud, 8 data bits and 1 stop bit,
    // although the search found 9600, 7 and 2. With parity index -1, the parity is 'N'.
    EXPECT_EQ(s.Baud[PortKindRegister], 38400);
    EXPECT_EQ(s.DatBit[PortKindRegister], 8);
    EXPECT_EQ(s.Parity[PortKindRegister], 'N');
    EXPECT_EQ(s.StopBit[PortKindRegister], 1);
}
