/*
 * Drives TModemLink against a ScriptedModem on a pseudo-terminal pair and records every call the
 * link makes to the window through RecordingServices. The fixture's sleep function logs each
 * requested pause but sleeps only an eighth of it, so tests check the exact pauses while runs stay
 * short. A ModemSession holds the state, open port and settings copy that a dial leaves behind, so
 * table tests build a fresh pty, modem, services and session for each case. The modem's replies
 * are set with On before Start, and Commands lists what the link sent. Tests assert on those
 * commands, the labels, the storno visibility, the suspend and resume counts, the sleeps and the
 * log lines.
 */
#include "link/TModemLink.h"
#include "link/PortTestSupport.h"
#include "link/PortTransferLink.h"
#include "link/ScriptedModem.h"
#include "link/TPort.h"
#include "model/text/LangStrings.h"
#include "platform/PtyPair.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using port_test::CommLogCapture;
using port_test::ScriptedModem;
using port_test::SerialSettings;
using testing_env::PtyPair;

namespace {

// The scripted modem's pty and the settings share this COM number; a second modem uses kModemCom +
// 3.
constexpr int kModemCom = 61;
// String ids are stored at kEnglishBase + id, the same base the LanguageScope sets, so id 472
// resolves to the text set for it here.
constexpr int kEnglishBase = 27000;
// The modem's guard time in these tests; the link's sleeps run at an eighth of what they
// ask, so its 1000 ms guard is 125 ms here: room enough for a loaded machine.
constexpr int kModemGuardMs = 40;

// The main window as the modem link sees it: everything recorded.
class RecordingServices : public IModemServices {
public:
    void SuspendAutoClosure() override { ++suspends; }
    void ResumeAutoClosure() override { ++resumes; }
    // ProcessEvents is where the link yields while it waits, so onPump runs in the middle of a
    // dial or hang-up.
    void ProcessEvents() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    // Only the label text is kept, so the enabling flags of each view are checked separately in
    // ModemPanel.
    void ShowModemState(const ModemStateView &view) override { labels.push_back(view.Text); }
    void SetStornoButtonVisible(bool visible) override { stornoVisible.push_back(visible); }
    void AddMemoLine(const std::string &line) override { memo.push_back(line); }
    void SetBusyCursor(bool busy) override { cursor.push_back(busy); }
    void ShowInformation(const std::string &text) override { information.push_back(text); }
    void ShowWarning(const std::string &text) override { warnings.push_back(text); }

    int suspends = 0, resumes = 0, pumps = 0;
    std::function<void()> onPump;
    std::vector<std::string> labels, memo, information, warnings;
    std::vector<bool> stornoVisible, cursor;
};

// Members are built in the order they are declared. pty comes before the modem built on it, and
// services, sleeps and session come before the link that refers to them.
class ModemLink : public ::testing::Test {
protected:
    LanguageScope m_language{kEnglishBase};
    void SetUp() override
    {
        // These are the texts the link shows. The tests expect them back exactly as written here.
        auto table = std::make_shared<TsvStringTable>();
        const std::pair<int, const char *> texts[] = {
            {472, "Modem terminated."},     {473, "Modem connecting..."}, {474, "Connect."},
            {475, "Line is Bussy."},        {476, "Error connect"},       {477, "Modem terminating..."},
            {480, "Modem without answear"}, {189, "Baud rate: "},         {1100, "Bad number"},
        };
        for (const auto &[id, text] : texts)
            table->Set(kEnglishBase + id, text);
        SetStringTable(table);

        // The fixture dials the modem on kModemCom with tone dialling to a plain ten-digit number.
        settings = SerialSettings(PortKindModem, kModemCom, 300);
        settings.Modem = true;
        settings.ModemNumber = "0123456789";
        settings.ModemTone = true;
        link.SetAnswerGap(30);
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the modem stops while its pty is
        // still open.
        modem.Stop();
        SetStringTable(nullptr);
    }
    // The usual modem: echo on, OK to everything, escape character 43.
    void ScriptBasics()
    {
        // The reply 043 gives the escape character '+' (ASCII 43). The ATS86? reply 004 is what
        // appears in the NO CARRIER label.
        modem.On("ATS2?", "\r\n043\r\n\r\nOK\r\n");
        modem.On("ATS86?", "\r\n004\r\n\r\nOK\r\n");
        modem.On("AT", "\r\nOK\r\n");
    }
    void Connect()
    {
        // An ASSERT inside this helper only leaves the helper, so a failed dial does not stop the
        // calling test by itself.
        modem.On("ATX3D", "\r\nCONNECT 9600\r\n", ScriptedModem::EchoCommand, 40);
        ScriptBasics();
        modem.Start();
        link.DialModem(settings, true, true);
        ASSERT_EQ(session.State, ModemConnected);
    }

    PtyPair pty{kModemCom};
    ScriptedModem modem{pty, kModemGuardMs};
    RecordingServices services;
    std::vector<int> sleeps;
    ModemSession session;
    // Each pause is recorded at its requested length but slept for ms / 8, so a requested 1000 ms
    // takes 125 ms.
    TModemLink link{session, services, [this](int ms) {
                        sleeps.push_back(ms);
                        std::this_thread::sleep_for(std::chrono::milliseconds(ms / 8));
                    }};
    TNastaveni settings;

private:
};

TEST_F(ModemLink, DialOutcomes)
{
    // Every dial that reaches the modem sends these three commands first.
    const std::vector<std::string> setup = {"AT", "AT&B1", "ATS2?"};
    const struct {
        const char *name;
        std::string dialReply;
        std::string dialEcho;
        bool tone;
        std::string s86Echo;
        int state;
        std::string label;
        // After NO CARRIER the link asks ATS86? and puts its reply lines, run together as "004OK",
        // into the label. When that echo is wrong, the reason is "?". NO DIALTONE sends no query.
        // A dial echo cut short is an error even if CONNECT follows.
        std::vector<std::string> commands; // after the set-up commands
    } cases[] = {
        {"connect",
         "\r\nCONNECT 9600\r\n",
         ScriptedModem::EchoCommand,
         true,
         ScriptedModem::EchoCommand,
         ModemConnected,
         "Connect.",
         {"ATX3DT0123456789"}},
        {"pulse dialling",
         "\r\nCONNECT 2400/REL\r\n",
         ScriptedModem::EchoCommand,
         false,
         ScriptedModem::EchoCommand,
         ModemConnected,
         "Connect.",
         {"ATX3DP0123456789"}},
        {"busy",
         "\r\nBUSY\r\n",
         ScriptedModem::EchoCommand,
         true,
         ScriptedModem::EchoCommand,
         ModemLineBusy,
         "Line is Bussy.",
         {"ATX3DT0123456789"}},
        {"no carrier",
         "\r\nNO CARRIER\r\n",
         ScriptedModem::EchoCommand,
         true,
         ScriptedModem::EchoCommand,
         ModemError,
         "Error connect: NO CARRIER - 004OK",
         {"ATX3DT0123456789", "ATS86?"}},
        {"no carrier, no reason",
         "\r\nNO CARRIER\r\n",
         ScriptedModem::EchoCommand,
         true,
         "garbage",
         ModemError,
         "Error connect: NO CARRIER - ?",
         {"ATX3DT0123456789", "ATS86?"}},
        {"no dial tone",
         "\r\nNO DIALTONE\r\n",
         ScriptedModem::EchoCommand,
         true,
         ScriptedModem::EchoCommand,
         ModemError,
         "Error connect: NO DIALTONE",
         {"ATX3DT0123456789"}},
        {"dial not echoed",
         "\r\nCONNECT 9600\r\n",
         "ATX3DT01234",
         true,
         ScriptedModem::EchoCommand,
         ModemError,
         "Error connect: Modem without answear",
         {"ATX3DT0123456789"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair casePty(kModemCom);
        ScriptedModem caseModem(casePty, kModemGuardMs);
        caseModem.On("ATX3D", c.dialReply, c.dialEcho, 40);
        caseModem.On("ATS86?", "\r\n004\r\n\r\nOK\r\n", c.s86Echo);
        caseModem.On("ATS2?", "\r\n043\r\n\r\nOK\r\n");
        caseModem.On("AT", "\r\nOK\r\n");
        caseModem.Start();
        RecordingServices seen;
        std::vector<int> slept;
        ModemSession caseSession;
        // This sleep only records and never sleeps, which keeps the table fast.
        TModemLink dialer(caseSession, seen, [&](int ms) { slept.push_back(ms); });
        dialer.SetAnswerGap(30);
        settings.ModemTone = c.tone;

        // The second argument shows the storno button during the dial (stornoVisible goes true
        // then false), and the third is the silent flag.
        dialer.DialModem(settings, true, false);

        EXPECT_EQ(caseSession.State, c.state);
        ASSERT_FALSE(seen.labels.empty());
        EXPECT_EQ(seen.labels.front(), "Modem connecting...");
        EXPECT_EQ(seen.labels.back(), c.label);
        std::vector<std::string> expected = setup;
        expected.insert(expected.end(), c.commands.begin(), c.commands.end());
        EXPECT_EQ(caseModem.Commands(), expected);
        EXPECT_EQ(seen.stornoVisible, (std::vector<bool>{true, false}));
        EXPECT_EQ(seen.suspends, 1);
        EXPECT_EQ(seen.resumes, 1);
        EXPECT_TRUE(seen.warnings.empty());
        if (c.state == ModemConnected) {
            // The connection stays for the transfers.
            ASSERT_TRUE(caseSession.Port);
            EXPECT_TRUE(caseSession.Port->IsOpen());
            ASSERT_TRUE(caseSession.Settings);
            EXPECT_EQ(caseSession.Settings->ModemNumber, "0123456789");
            // A connected dial asks for a single 2000 ms pause and leaves a guard time of 1000 in
            // the session.
            EXPECT_EQ(slept, (std::vector<int>{2000}));
            EXPECT_EQ(caseSession.GuardTime, 1000);
            const std::string speed = c.tone ? " 9600" : " 2400/REL";
            // The speed is the rest of the CONNECT line, so the same reply text shows up after the
            // baud label.
            EXPECT_EQ(seen.information, (std::vector<std::string>{"Connect.\n\nBaud rate: " + speed}));
        } else {
            // Anything but a connection ends hung up: port and settings copy are gone.
            EXPECT_FALSE(caseSession.Port);
            EXPECT_FALSE(caseSession.Settings);
            EXPECT_TRUE(seen.information.empty());
        }
        caseModem.Stop();
    }
}

TEST_F(ModemLink, TheConnectionBelongsToItsSessionAlone)
{
    Connect();
    ModemSession other;
    // A fresh session starts terminated with no port, so a connection lives only in the session
    // that dialled.
    EXPECT_TRUE(session.DataLinkUp());
    EXPECT_FALSE(other.DataLinkUp());
    EXPECT_EQ(other.State, ModemTerminated);
    EXPECT_FALSE(other.Port);
    {
        // A transfer given the connected session goes over its modem; one given another
        // session opens a port of its own.
        PortTransferLink overModem(settings, session);
        // PortTransferLink chooses its port from the session it is given: the modem's port when
        // the data link is up, otherwise a port of its own.
        EXPECT_FALSE(overModem.IsOwnPort());
        EXPECT_EQ(overModem.Kind(), LinkKind::Modem);
        PortTransferLink ownPort(settings, other);
        EXPECT_TRUE(ownPort.IsOwnPort());
        EXPECT_EQ(ownPort.Kind(), LinkKind::Serial);
    }

    // A second link over its own session dials and hangs up without touching this one.
    PtyPair otherPty(kModemCom + 3);
    ScriptedModem otherModem(otherPty, kModemGuardMs);
    otherModem.On("ATX3D", "\r\nBUSY\r\n");
    otherModem.On("ATS2?", "\r\n043\r\n\r\nOK\r\n");
    otherModem.On("AT", "\r\nOK\r\n");
    otherModem.Start();
    TNastaveni otherSettings = settings;
    otherSettings.Port[PortKindModem] = kModemCom + 3;
    RecordingServices seen;
    TModemLink otherLink(other, seen, [](int) {});
    otherLink.SetAnswerGap(30);
    // This dial is silent and hides the storno button, and its BUSY reply must leave the first
    // session connected.
    otherLink.DialModem(otherSettings, false, true);
    EXPECT_EQ(other.State, ModemLineBusy);
    EXPECT_EQ(session.State, ModemConnected);
    ASSERT_TRUE(session.Port);
    EXPECT_TRUE(session.Port->IsOpen());
    otherModem.Stop();

    link.HangUpModem();
    EXPECT_EQ(session.State, ModemTerminated);
    EXPECT_FALSE(session.DataLinkUp());
    // Once the modem has hung up, a transfer opens its own port again.
    PortTransferLink afterHangUp(settings, session);
    EXPECT_TRUE(afterHangUp.IsOwnPort());
}

TEST_F(ModemLink, ModemThatDoesNotAnswerTheFirstCommand)
{
    const struct {
        const char *name;
        std::string echo;
        std::string reply;
    } cases[] = {
        {"echo differs", "ATE", "\r\nOK\r\n"},
        {"error", ScriptedModem::EchoCommand, "\r\nERROR\r\n"},
        {"silent", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair casePty(kModemCom);
        ScriptedModem caseModem(casePty, kModemGuardMs);
        caseModem.On("AT", c.reply, c.echo);
        caseModem.Start();
        RecordingServices seen;
        ModemSession caseSession;
        TModemLink dialer(caseSession, seen, [](int) {});
        dialer.SetAnswerGap(30);
        dialer.DialModem(settings, false, false);
        EXPECT_EQ(caseSession.State, ModemError);
        EXPECT_EQ(seen.labels.back(), "Error connect: Modem without answear");
        EXPECT_EQ(caseModem.Commands(), (std::vector<std::string>{"AT"}));
        // The dial was started with the storno button hidden, so both recorded values are false.
        EXPECT_EQ(seen.stornoVisible, (std::vector<bool>{false, false}));
        EXPECT_FALSE(caseSession.Port);
        EXPECT_EQ(seen.resumes, seen.suspends);
        caseModem.Stop();
    }
}

TEST_F(ModemLink, HangUpEscapesBetweenTwoSilencesAndHangsUp)
{
    Connect();
    // The escape character is read from the ATS2? reply, 043 in this fixture.
    EXPECT_EQ(session.EscapeChar, "+");
    sleeps.clear();
    services.labels.clear();
    services.memo.clear();
    // A transfer has just sent data: the escape must not stick to it.
    session.Port->Write("DATA");

    // Escape characters written straight after data are taken as data. EscapesTaken of 1, with
    // "DATA" kept apart, shows that the silence before the escape was kept.
    link.ZavesitButtonClick();

    EXPECT_EQ(modem.EscapesTaken(), 1);
    EXPECT_EQ(modem.Data(), "DATA");
    const auto commands = modem.Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "ATH0");
    // The two requested pauses are the silences before and after the escape.
    EXPECT_EQ(sleeps, (std::vector<int>{1000, 3000}));
    EXPECT_EQ(services.labels, (std::vector<std::string>{"Modem terminating...", "Modem terminated."}));
    EXPECT_EQ(services.cursor, (std::vector<bool>{true, false}));
    ASSERT_GE(services.memo.size(), 2u);
    EXPECT_EQ(services.memo[0], "> +++");
    EXPECT_EQ(services.memo[1], "> ATH0");
    EXPECT_EQ(session.State, ModemTerminated);
    EXPECT_FALSE(session.Port);
    EXPECT_FALSE(session.Settings);
}

TEST_F(ModemLink, HangUpOfAModemThatWentAwayStillFreesThePort)
{
    Connect();
    // CommLogCapture collects the link's log lines for the check at the end.
    CommLogCapture log("modem-gone.log");
    // The cable is pulled: every write to the port fails from now on.
    modem.Stop();
    pty.CloseMaster();
    sleeps.clear();
    services.labels.clear();

    // The hang-up must not throw when every write fails, and must still close the port and reset
    // the session.
    EXPECT_NO_THROW(link.ZavesitButtonClick());

    EXPECT_EQ(session.State, ModemTerminated);
    EXPECT_FALSE(session.Port);
    EXPECT_FALSE(session.Settings);
    EXPECT_EQ(services.labels, (std::vector<std::string>{"Modem terminating...", "Modem terminated."}));
    EXPECT_EQ(services.cursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(sleeps, (std::vector<int>{1000})); // no pause after an escape that did not go out
    const std::vector<std::string> lines = log.TakeLines();
    // The failed write must appear in the log as a line starting "Modem: sio_write: ".
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string &line) { return line.rfind("Modem: sio_write: ", 0) == 0; }),
              lines.end());
    // The panel can dial again.
    EXPECT_TRUE(TModemLink::StateView(session.State).DialEnabled);
}

TEST_F(ModemLink, EscapeCharacterComesFromTheModem)
{
    PtyPair starPty(kModemCom);
    // This modem answers ATS2? with 042 and expects '*' (ASCII 42) as its escape, so the hang-up
    // only works if the link uses the value it read.
    ScriptedModem starModem(starPty, kModemGuardMs, '*');
    starModem.On("ATX3D", "\r\nCONNECT 9600\r\n");
    starModem.On("ATS2?", "\r\n042\r\n\r\nOK\r\n");
    starModem.On("AT", "\r\nOK\r\n");
    starModem.Start();
    link.DialModem(settings, false, true);
    ASSERT_EQ(session.State, ModemConnected);
    EXPECT_EQ(session.EscapeChar, "*");
    // The dial was silent, so no connect message is shown.
    EXPECT_TRUE(services.information.empty()); // silent
    link.HangUpModem();
    EXPECT_EQ(starModem.EscapesTaken(), 1);
    EXPECT_EQ(starModem.Commands().back(), "ATH0");
    starModem.Stop();
}

TEST_F(ModemLink, StornoDuringTheDialHangsUp)
{
    // The dial's answer is scripted with 5000, so finishing within the 3 seconds checked below is
    // only possible if the wait is cut short.
    modem.On("ATX3D", "\r\nCONNECT 9600\r\n", ScriptedModem::EchoCommand, 5000);
    ScriptBasics();
    modem.Start();
    // The user presses Storno while the modem dials.
    services.onPump = [&] {
        if (!services.memo.empty() && services.memo.back().rfind("> ATX3D", 0) == 0)
            link.ModemStornoButtonClick();
    };
    const auto start = std::chrono::steady_clock::now();
    // The dial started by VolatButtonClick shows the storno button, as stornoVisible confirms
    // afterwards.
    link.VolatButtonClick(settings);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    EXPECT_EQ(session.State, ModemTerminated);
    EXPECT_EQ(services.labels.back(), "Modem terminated.");
    // The pause gives the modem time to record ATH0 before Commands is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto commands = modem.Commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[commands.size() - 2], "ATX3DT0123456789");
    EXPECT_EQ(commands.back(), "ATH0");
    EXPECT_FALSE(session.Port);
    EXPECT_FALSE(session.Settings);
    EXPECT_EQ(services.stornoVisible, (std::vector<bool>{true, false}));
    EXPECT_EQ(services.suspends, 1);
    EXPECT_EQ(services.resumes, 1);
}

TEST(ModemDialString, OrdinaryNumbersPassAndControlCharactersAreRefused)
{
    const struct {
        std::string number;
        bool diallable;
    } cases[] = {
        {"0123456789", true},
        {"0 800 123 456", true},
        {"0-602-123 456", true},
        {"+420 (602) 123/456", true},
        {"*31#,0W123P4!@;", true},
        {"T0w123p4", true},
        {"0,,602 123 456", true},
        {"12a3", true}, // the modem decides what it dials
        {"123\rATZ", false},
        {"123\r", false},
        {"123\nATH", false},
        {"12\t3", false},
        {"12\x1B"
         "3",
         false},
        {"12\x7F"
         "3",
         false},
        {std::string("12\0"
                     "3",
                     4),
         false},
        {"", false},
        {"   ", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TModemLink::IsDiallableNumber(c.number), c.diallable) << c.number;
}

TEST_F(ModemLink, NumberWithDashesDialsAsWritten)
{
    // Dashes and spaces reach the dial command unchanged.
    settings.ModemNumber = "0-602-123 456";
    Connect();
    const auto commands = modem.Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "ATX3DT0-602-123 456"), commands.end());
}

TEST_F(ModemLink, NothingToDialWithIsRefusedBeforeThePortOpens)
{
    // The modem is running, so the empty command list proves the refusal happened before the port
    // was opened.
    modem.Start();
    settings.ModemNumber = "0123\rATDT0900999999";
    link.DialModem(settings, true, false);
    EXPECT_EQ(session.State, ModemError);
    EXPECT_EQ(services.labels, (std::vector<std::string>{"Error connect: Bad number"}));
    EXPECT_FALSE(session.Port);
    EXPECT_EQ(services.suspends, 1);
    EXPECT_EQ(services.resumes, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(modem.Commands().empty());
}

TEST_F(ModemLink, ClosuresResumeOnEveryWayOut)
{
    // Already connected: the dial does nothing else, but the closures come back.
    Connect();
    // Dialling again while connected sends nothing, but it still pairs a suspend with a resume.
    const auto commands = modem.Commands().size();
    link.DialModem(settings, true, false);
    EXPECT_EQ(session.State, ModemConnected);
    EXPECT_EQ(modem.Commands().size(), commands);
    EXPECT_EQ(services.suspends, 2);
    EXPECT_EQ(services.resumes, 2);
    link.HangUpModem();

    // The port cannot be opened: a warning unless silent, and back to terminated; the session
    // keeps the cause either way, for the silent dial's caller to say.
    settings.Port[PortKindModem] = 62;
    // The environment variable points COM 62 at a path that does not exist, so opening the port
    // fails and the error text includes that path.
    setenv("VITM_COM62", "/nonexistent/ttyACM0", 1);
    for (bool silent : {false, true}) {
        RecordingServices seen;
        ModemSession caseSession;
        TModemLink dialer(caseSession, seen, [](int) {});
        dialer.DialModem(settings, true, silent);
        EXPECT_EQ(caseSession.State, ModemTerminated);
        EXPECT_EQ(seen.labels.back(), "Modem terminated.");
        EXPECT_EQ(seen.suspends, 1);
        EXPECT_EQ(seen.resumes, 1);
        EXPECT_FALSE(caseSession.Port);
        EXPECT_EQ(caseSession.DialFailure.rfind("sio_open: -2 (", 0), 0u) << caseSession.DialFailure;
        if (silent) {
            EXPECT_TRUE(seen.warnings.empty());
        } else {
            ASSERT_EQ(seen.warnings.size(), 1u);
            EXPECT_EQ(seen.warnings[0].rfind("sio_open: -2 (/nonexistent/ttyACM0: no such device", 0), 0u)
                << seen.warnings[0];
        }
    }
    // Removing the variable keeps it from affecting later tests.
    unsetenv("VITM_COM62");
}

TEST(ModemPanel, StateTextsEnablingAndVisibility)
{
    LanguageScope language(kEnglishBase);
    auto table = std::make_shared<TsvStringTable>();
    // Each state's text is "text" plus its string id, so the result shows which id a state uses.
    // An unknown state (7) gets an empty text.
    for (int id = 472; id <= 477; ++id)
        table->Set(kEnglishBase + id, "text" + std::to_string(id));
    SetStringTable(table);

    const struct {
        int state;
        std::string text;
        bool dial, hangUp, popis;
    } cases[] = {
        {ModemTerminated, "text472", true, false, false},
        {ModemConnecting, "text473", false, false, true},
        {ModemConnected, "text474", false, true, true},
        {ModemLineBusy, "text475", true, false, true},
        {ModemError, "text476: why", true, false, true},
        {ModemTerminating, "text477", false, false, true},
        {7, "", false, false, true},
    };
    {
        CommLogCapture log("modem-state.log");
        RecordingServices services;
        ModemSession session;
        TModemLink link(session, services);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.state);
            const ModemStateView view = TModemLink::StateView(c.state, "why");
            EXPECT_EQ(view.Text, c.text);
            EXPECT_EQ(view.DialEnabled, c.dial);
            EXPECT_EQ(view.HangUpEnabled, c.hangUp);
            EXPECT_EQ(view.PopisVisible, c.popis);
            // ShowModemState also stores the state in the session. Only the error call, flagged by
            // the second argument, is written to the log with its reason.
            link.ShowModemState(c.state, c.state == ModemError, "why");
            EXPECT_EQ(session.State, c.state);
            EXPECT_EQ(services.labels.back(), c.text);
        }
        EXPECT_EQ(log.TakeLines(), (std::vector<std::string>{"Modem: text476: why"}));
    }

    const struct {
        // The modem controls show only when Modem is set and TCPIP is not.
        bool modem, tcpip, visible;
    } links[] = {{true, false, true}, {true, true, false}, {false, true, false}, {false, false, false}};
    for (const auto &l : links) {
        TNastaveni s;
        s.Modem = l.modem;
        s.TCPIP = l.tcpip;
        EXPECT_EQ(TModemLink::ModemControlsVisible(s), l.visible) << l.modem << l.tcpip;
    }
    // Clearing the table keeps these texts out of later tests.
    SetStringTable(nullptr);
}

} // namespace
