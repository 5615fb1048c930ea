/*
 * Checks TPort's serial side against a pseudo-terminal pair registered as COM 51. It covers the
 * mode value built from data bits, stop bits and parity, how Open picks each port kind's settings
 * and flow control, the error texts of failed opens, and the timing and result codes of Write,
 * Read, WriteRead and SendCommand. Most timed cases run a device thread that waits for the frame
 * on the pty's far end with Receive, then answers with Send, and is joined before the next case
 * starts. The TPortOnPty fixture owns one PtyPair and one TPort per test, and looping tests call
 * Close or Flush between cases so bytes from one case cannot reach the next. The last test pins
 * the exact communication log lines.
 */
#include "link/PortTestSupport.h"
#include "link/TPort.h"
#include "platform/PtyPair.h"
#include "platform/Sio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using port_test::CommLogCapture;
using port_test::MsSince;
using port_test::SerialSettings;
using testing_env::PtyPair;

namespace {

using Clock = std::chrono::steady_clock;

// COM number every test here opens; both the PtyPair and the direct sio_open calls below address
// the pty through it, while COM 52 is only reached through an environment variable.
constexpr int kPortCom = 51;

// The last two rows hold inputs outside the usual ranges (9 data bits, 0 stop bits, an unknown
// parity letter), pinning the value PortMode returns for them rather than an error. On failure the
// streamed message prints the three inputs run together, e.g. 81N.
TEST(TPortSerial, PortModeOfDataStopAndParity)
{
    const struct {
        int datBit, stopBit;
        char parity;
        int mode;
    } cases[] = {
        {8, 1, 'N', 0x03}, {7, 2, 'E', 0x1E}, {7, 1, 'S', 0x3A}, {5, 1, 'O', 0x08},
        {6, 2, 'M', 0x2D}, {9, 1, 'N', 0x03}, {8, 0, 'x', 0x07},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TPort::PortMode(c.datBit, c.stopBit, c.parity), c.mode)
            << c.datBit << c.stopBit << c.parity;
}

TEST(TPortSerial, OpenTakesTheKindsParametersAndFlowControl)
{
    // Creating the pair binds COM 51 to the pty for the whole test; each case below builds its own
    // TPort on it.
    PtyPair pty(kPortCom);
    // flow is passed to Open as given, and it is -1 in all but one case; handshake is whether the
    // slave ends up with CRTSCTS. With flow -1 the kind decides: register, modem and service get
    // hardware handshake, and the barcode reader gets it only when BCRRTS is set. An explicit flow
    // of 0 turns it off even for a register link.
    const struct {
        const char *name;
        int kind;
        bool bcrRts;
        int flow;
        bool handshake;
    } cases[] = {
        {"register link", PortKindRegister, false, -1, true},
        {"modem", PortKindModem, false, -1, true},
        {"service link", PortKindService, false, -1, true},
        {"reader without RTS", PortKindBarcode, false, -1, false},
        {"reader with RTS", PortKindBarcode, true, -1, true},
        {"flow given", PortKindRegister, false, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the kind under test gets 19200 baud and two stop bits, so seeing both on the slave
        // shows Open used that kind's entries and not a default.
        TNastaveni s = SerialSettings(c.kind, kPortCom);
        s.Baud[c.kind] = 19200;
        s.StopBit[c.kind] = 2;
        s.BCRRTS = c.bcrRts;
        // The other kinds point elsewhere, so that a mix-up of kinds fails to open.
        for (int k = 1; k <= 4; ++k)
            if (k != c.kind) {
                s.Port[k] = 99;
                // Should a wrong kind's entries still reach the pty, 1200 baud would fail the
                // speed check below.
                s.Baud[k] = 1200;
            }
        TPort port;
        // The fourth argument is 1 for the barcode reader and -1 otherwise, and the fifth is true
        // only for the service kind; the test needs only that Open accepts them and applies the
        // kind's line settings.
        ASSERT_NO_THROW(
            port.Open(s, c.kind, c.flow, c.kind == PortKindBarcode ? 1 : -1, c.kind == PortKindService));
        EXPECT_TRUE(port.IsOpen());
        EXPECT_FALSE(port.IsTcp());
        // SlaveSettings reads the termios of the pty's other end, where the settings TPort applied
        // become visible.
        const termios t = pty.SlaveSettings();
        EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
        EXPECT_NE(t.c_cflag & CSTOPB, 0u);
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.handshake);
    }
}

TEST(TPortSerial, OpenFailuresNameCallCodeAndCause)
{
    PtyPair pty(kPortCom);
    TNastaveni s = SerialSettings(PortKindRegister, kPortCom);

    // An unknown rate is refused before the port is touched.
    s.Baud[PortKindRegister] = 14400;
    // One TPort object goes through the first two failures and then a successful open, so a failed
    // Open must leave it closed and reusable.
    TPort port;
    try {
        port.Open(s, PortKindRegister);
        FAIL() << "opened at 14400 baud";
    } catch (const EPortError &e) {
        EXPECT_STREQ(e.what(), "Unknown baud rate.");
    }
    EXPECT_FALSE(port.IsOpen());
    ASSERT_EQ(platform::sio_open(kPortCom), platform::SioOk); // nobody holds it
    platform::sio_close(kPortCom);

    // The port is held by another user.
    s.Baud[PortKindRegister] = 9600;
    TPort first;
    // first keeps COM 51 open, so the second Open on the same number is refused by sio_open with
    // code -4.
    first.Open(s, PortKindRegister);
    try {
        port.Open(s, PortKindRegister);
        FAIL() << "opened twice";
    } catch (const EPortError &e) {
        // rfind with position 0 is a prefix test: the message must start with the call name and
        // its code, then carry the cause text.
        EXPECT_EQ(std::string(e.what()).rfind("sio_open: -4 (", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("already open"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(port.IsOpen());
    first.Close();
    EXPECT_FALSE(first.IsOpen());
    // Once first is closed the same object opens at once, so the refused open left nothing half
    // open.
    EXPECT_NO_THROW(port.Open(s, PortKindRegister));

    // No device behind the COM port.
    setenv("VITM_COM52", "/nonexistent/ttyUSB0", 1);
    s.Port[PortKindRegister] = 52;
    TPort missing;
    try {
        missing.Open(s, PortKindRegister);
        FAIL() << "opened a missing device";
    } catch (const EPortError &e) {
        EXPECT_EQ(std::string(e.what()).rfind("sio_open: -2 (", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("/nonexistent/ttyUSB0: no such device"), std::string::npos)
            << e.what();
    }
    // Removed so that later tests in the process do not see COM 52 redirected.
    unsetenv("VITM_COM52");
}

// Fixture holding one pty and one port; Open takes the kind's settings with a read time-out in ms
// (100 by default), then sets an answer gap of 30 for every fixture test.
class TPortOnPty : public ::testing::Test {
protected:
    void Open(int kind, int timeOutMs = 100)
    {
        port.Open(SerialSettings(kind, kPortCom, timeOutMs), kind);
        port.SetAnswerGap(30);
    }

    // Declared before port, so the pty exists when the port opens and, as members are destroyed in
    // reverse order, outlives the port.
    PtyPair pty{kPortCom};
    TPort port;
};

TEST_F(TPortOnPty, WriteReadTakesWhatCameAndLeavesTheLengthToTheCaller)
{
    Open(PortKindRegister);
    // On a serial port WriteRead returns 0 whenever something came back, even 2 of the 4 bytes
    // asked for, and 2 only when nothing arrived at all. Checking the length is left to the
    // caller, which is why frame must hold exactly the bytes that came.
    const struct {
        const char *name;
        std::string answer;
        int result;
    } cases[] = {
        {"whole answer", std::string("\xD9\x06\xDF\x21", 4), 0},
        {"short answer", "\xD9\x06", 0},
        {"no answer", "", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The device answers only after all 5 bytes of the frame reached it, so an answer can
        // never overtake the write.
        std::thread device([&] {
            if (pty.Receive(5, 1000).size() == 5)
                pty.Send(c.answer);
        });
        std::string frame("\xD9\x00\x03\xDA\x24", 5);
        // WriteRead sends frame and replaces it with what was read, 4 bytes at most.
        EXPECT_EQ(port.WriteRead(frame, 4), c.result);
        EXPECT_EQ(frame, c.answer);
        // Joined inside the loop, so each case's device thread has finished before the next frame
        // goes out.
        device.join();
    }
}

TEST_F(TPortOnPty, EveryWriteWaitsThePauseFirst)
{
    // The pause runs from the call, so the device sees nothing earlier; without one the
    // bytes go out at once. A pause that ran short would let a slow register miss a frame.
    const struct {
        const char *name;
        int pauseMs;
        bool writeRead;
    } cases[] = {
        {"write, 40 ms", 40, false}, {"write and read, 40 ms", 40, true}, {"no pause", 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the fixture's port afresh with its own PortWritePause and closes it at
        // the end, so one case's pause never carries into the next.
        TNastaveni settings = SerialSettings(PortKindRegister, kPortCom, 100);
        settings.PortWritePause = c.pauseMs;
        port.Open(settings, PortKindRegister);
        // Stays -1 if the device never got the 3 bytes within a second, which also fails the check
        // against the pause below, even for a pause of 0.
        std::atomic<long long> arrivedAfter{-1};
        // Taken before the thread starts and before the call, so arrivedAfter counts from the call
        // and includes the whole pause.
        const auto start = Clock::now();
        std::thread device([&] {
            if (pty.Receive(3, 1000).size() == 3)
                arrivedAfter = MsSince(start);
        });
        std::string frame = "abc";
        if (c.writeRead)
            port.WriteRead(frame, 1, 1);
        else
            EXPECT_EQ(port.Write(frame), 0);
        device.join();
        EXPECT_GE(arrivedAfter.load(), c.pauseMs);
        if (c.pauseMs == 0) {
            EXPECT_LT(arrivedAfter.load(), 30);
        }
        port.Close();
    }
}

TEST_F(TPortOnPty, RestOfARecordReadWithItsHeadIsWaitingInThePort)
{
    // A record comes whole; the transfer reads its head, then the rest. The rest is taken
    // with the head and must still show as waiting, or a window that waits for the line
    // would wait for bytes it already has.
    Open(PortKindRegister, 500);
    pty.Send("HEADrest of the record");
    std::string head;
    // Asking for 4 bytes returns the head only, although all 22 bytes are already in the pty.
    EXPECT_EQ(port.Read(head, 4), 0);
    EXPECT_EQ(head, "HEAD");
    EXPECT_TRUE(port.InputWaiting());
    std::string rest;
    const auto start = Clock::now();
    // Even with a 1 ms time-out all 18 bytes come back complete, because they were taken with the
    // head and are served from the port.
    EXPECT_EQ(port.Read(rest, 18, 1), 0);
    EXPECT_EQ(rest, "rest of the record");
    EXPECT_LT(MsSince(start), 100);
    EXPECT_FALSE(port.InputWaiting());
}

TEST_F(TPortOnPty, WriteThatCannotGoOutInTimeIsResultTwo)
{
    Open(PortKindRegister);
    // 200000 bytes with nobody reading fill the pty's buffers, so the write cannot finish; Write
    // must give up with 2 inside the 2 s bound instead of blocking.
    const std::string big(200000, 'x'); // more than the line takes while nobody reads
    const auto start = Clock::now();
    EXPECT_EQ(port.Write(big), 2);
    EXPECT_LT(MsSince(start), 2000);
    std::string frame = "abc";
    // The pty is still full from the previous write, so WriteRead fails in its write part and
    // returns the same 2.
    EXPECT_EQ(port.WriteRead(frame, 4), 2);
    EXPECT_EQ(frame, "abc"); // nothing was read into it
}

TEST_F(TPortOnPty, ModemPortReadsFurtherForWhatIsMissing)
{
    // Only a modem-kind port with the fourth Read argument set keeps reading after a time-out and
    // collects all 6 bytes. A plain read on the modem port, or the flag on a register port, stops
    // at the 2 bytes that came first and still returns 0.
    const struct {
        const char *name;
        int kind;
        bool modemFlag;
        std::string expected;
    } cases[] = {
        {"modem port, modem read", PortKindModem, true, "ABCDEF"},
        {"modem port, plain read", PortKindModem, false, "AB"},
        {"register port", PortKindRegister, true, "AB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs on the first case too, before the port was ever opened, so each case starts from a
        // closed port.
        port.Close();
        // With an 80 ms time-out, the device's 130 ms gap outlasts one read time-out.
        Open(c.kind, 80);
        std::thread device([&] {
            pty.Send("AB");
            std::this_thread::sleep_for(std::chrono::milliseconds(130)); // past one read time-out
            pty.Send("CDEF");
        });
        std::string answer;
        EXPECT_EQ(port.Read(answer, 6, -1, c.modemFlag), 0);
        EXPECT_EQ(answer, c.expected);
        device.join();
        // Flush drops the CDEF that a short read left behind, so it cannot open the next case's
        // answer.
        port.Flush();
    }
}

TEST_F(TPortOnPty, SendCommandChecksTheEchoAndCollectsTheAnswer)
{
    Open(PortKindModem);
    // With the echo check on, SendCommand first expects the command's own echo: a wrong echo gives
    // 3 and an empty answer, silence gives 2, and an echo with nothing after it still gives 0.
    // With the check off the echo becomes part of the answer. CR and LF do not reach the answer,
    // e.g. echo AT\r plus \r\nOK\r\n with the check off gives ATOK.
    const struct {
        const char *name;
        std::string echo;
        std::string reply;
        bool echoCheck;
        int result;
        std::string answer;
    } cases[] = {
        {"echo and OK", "AT\r", "\r\nOK\r\n", true, 0, "OK"},
        {"wrong echo", "ATE", "\r\nOK\r\n", true, 3, ""},
        {"echo starts the answer", "AT\r", "\r\nOK\r\n", false, 0, "ATOK"},
        {"echo only", "AT\r", "", true, 0, ""},
        {"silent modem", "", "", true, 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::thread modem([&] {
            if (pty.Receive(3, 1000) == "AT\r") {
                pty.Send(c.echo);
                // The 10 ms gap sends the echo and the reply as two separate bursts.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                pty.Send(c.reply);
            }
        });
        std::vector<std::string> memo;
        int pumps = 0;
        std::string answer;
        // After the command come a 300 ms time-out, a callback that gets each log line, a callback
        // pumped while waiting, the echo-check flag and the answer out-parameter.
        EXPECT_EQ(port.SendCommand(
                      "AT\r", 300, [&](const std::string &l) { memo.push_back(l); }, [&] { ++pumps; },
                      c.echoCheck, answer),
                  c.result);
        EXPECT_EQ(answer, c.answer);
        // The log callback gets exactly two lines: the command after '> ' without its CR, and the
        // answer after '< ', even when the answer is empty.
        EXPECT_EQ(memo, (std::vector<std::string>{"> AT", "< " + c.answer}));
        if (c.result == 0) {
            // Only successful cases are required to have pumped at least once.
            EXPECT_GT(pumps, 0);
        }
        modem.join();
        port.Flush();
    }
}

TEST_F(TPortOnPty, SendCommandStopsWaitingWhenCancelled)
{
    Open(PortKindModem);
    std::thread modem([&] {
        if (pty.Receive(10, 1000).size() == 10)
            pty.Send("ATDT12345\r"); // the echo, then the dial goes on and on
    });
    int pumps = 0;
    bool storno = false;
    // SetCancelFlag hands the port a pointer to storno; the pump sets it on its third call, and
    // SendCommand must then return 0 long before its 60 s time-out.
    port.SetCancelFlag(&storno);
    std::string answer;
    const auto start = Clock::now();
    EXPECT_EQ(port.SendCommand(
                  "ATDT12345\r", 60000, {},
                  [&] {
                      // Exactly three pumps are expected, so SendCommand must look at the flag
                      // after each pump and stop at the first true value.
                      if (++pumps == 3)
                          storno = true;
                  },
                  true, answer),
              0);
    EXPECT_LT(MsSince(start), 2000);
    EXPECT_EQ(pumps, 3);
    modem.join();
}

// A line that never falls quiet after the echo (noise, or the register still in data mode
// during a recovery, where nothing pumps and Storno cannot reach the flag) must not hold the
// program beyond the command's time-out.
TEST_F(TPortOnPty, SendCommandAnswerThatNeverEndsStopsAtTheTimeOut)
{
    Open(PortKindModem);
    std::atomic<bool> stop{false};
    std::thread line([&] {
        if (pty.Receive(5, 1000) != "ATO1\r")
            return;
        pty.Send("ATO1\r");
        // After the echo the line sends one byte every 5 ms for up to 1.5 s, so it never falls
        // quiet within the 200 ms time-out.
        const auto until = Clock::now() + std::chrono::milliseconds(1500);
        while (!stop && Clock::now() < until) {
            pty.Send("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::string answer;
    const auto start = Clock::now();
    // No log callback and no pump, so only the 200 ms time-out can end the wait; it still returns
    // 0, with the noise gathered as the answer.
    EXPECT_EQ(port.SendCommand("ATO1\r", 200, {}, {}, true, answer), 0);
    const long long took = MsSince(start);
    // stop ends the sender early, so join does not wait out the full 1.5 s.
    stop = true;
    line.join();
    // 800 ms leaves room above the 200 ms time-out yet stays well under the 1.5 s of noise.
    EXPECT_LT(took, 800);
    EXPECT_FALSE(answer.empty());
}

TEST_F(TPortOnPty, CommunicationLogLines)
{
    CommLogCapture log("port-serial.log");
    // 38400 baud and odd parity on the modem kind produce the rate and ioctl lines below; their
    // numbers are pinned as TPort logs them.
    TNastaveni s = SerialSettings(PortKindModem, kPortCom, 80);
    s.Baud[PortKindModem] = 38400;
    s.Parity[PortKindModem] = 'O';
    port.Open(s, PortKindModem);
    std::thread device([&] {
        pty.Receive(3, 1000);
        pty.Send("\x06\x07");
        // The 130 ms gap outlasts the 80 ms read time-out, so the third byte comes in a further
        // read, logged as its own step before the total of all 3 bytes.
        std::this_thread::sleep_for(std::chrono::milliseconds(130));
        pty.Send("\x08");
    });
    std::string frame("\x01\xFF\x03", 3);
    // Over the gap WriteRead on the modem port still collects all 3 bytes and returns 0.
    EXPECT_EQ(port.WriteRead(frame, 3), 0);
    device.join();
    EXPECT_EQ(log.TakeLines(), (std::vector<std::string>{
                                   "Otevreni portu 3",
                                   "rychlost 38400 = 14",
                                   "sio_open: 51",
                                   "sio_ioctl: 14 11",
                                   "sio_flowctrl 3",
                                   "01 FF 03 write: ",
                                   "cteni 3 bytu",
                                   "06 07 nacteno    2 bytu: ",
                                   "1. dodatecne cteni 1 bytu",
                                   "08 nacteno    1 bytu: ",
                                   "06 07 08 celk.nact. 3 bytu: ",
                               }));
}

} // namespace
