/*
 * Checks TPort over TCP against a LoopbackServer on 127.0.0.1. Each test listens, gives Serve a
 * function that answers on the accepted socket, opens a TPort with TcpSettings for that port and
 * joins the server at the end. It covers the doubling of FFh bytes on ports 14000 to 14009, result
 * codes and time-outs of short answers, the error texts of failed connects and of a peer that
 * leaves, and the exact log lines of an open, a transfer and a close. Most Serve functions end
 * with a read that lasts until the client goes, so the server stays connected until the port
 * closes.
 */
#include "link/PortTestSupport.h"
#include "link/TPort.h"
#include "platform/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using port_test::CommLogCapture;
using port_test::MsSince;
using port_test::TcpSettings;
using testing_env::LoopbackServer;

namespace {

using Clock = std::chrono::steady_clock;

// Builds a byte string from int values, each cast to char, so FFh and other high bytes can be
// written as plain numbers.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

TEST(TPortTcp, FFBytesAreDoubledOnTheRegistersPortsOnly)
{
    // Runs once on a doubling port and once on an ordinary one, each time with a fresh server.
    for (bool registerPort : {true, false}) {
        SCOPED_TRACE(registerPort ? "port 14000-14009" : "other port");
        LoopbackServer server;
        if (registerPort) {
            // ListenInRange returns 0 when no port in the range is free; the test is then skipped
            // rather than failed.
            if (server.ListenInRange(14000, 14009) == 0)
                GTEST_SKIP() << "ports 14000-14009 are all taken on this machine";
        } else {
            ASSERT_TRUE(server.Listen(0));
            // Port 0 lets the system choose, and the check makes sure the chosen port is not one
            // that doubles.
            ASSERT_TRUE(server.Port() < 14000 || server.Port() > 14009);
        }
        std::string received;
        server.Serve([&](int fd) {
            // The server expects 4 bytes on a doubling port, because the client's single FFh goes
            // out twice, and 3 bytes otherwise.
            received = LoopbackServer::ReadExactly(fd, registerPort ? 4 : 3, 2000);
            // A doubled FFh and 03h: a doubling port reads these 3 bytes as the 2 bytes FFh 03h.
            LoopbackServer::WriteAll(fd, Bytes({0xFF, 0xFF, 0x03}));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // A doubled FFh split between two packets, then one more byte.
            LoopbackServer::WriteAll(fd, Bytes({0xFF}));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            LoopbackServer::WriteAll(fd, Bytes({0xFF, 0x04}));
            LoopbackServer::ReadExactly(fd, 1, 2000); // until the client goes
        });
        TPort port;
        port.Open(TcpSettings(server.Port(), 1000), PortKindRegister);
        ASSERT_TRUE(port.IsOpen());
        ASSERT_TRUE(port.IsTcp());

        std::string frame = Bytes({0x01, 0xFF, 0x02});
        if (registerPort) {
            // 2 is the count after undoubling: FF FF 03 on the wire is read as FF 03.
            EXPECT_EQ(port.WriteRead(frame, 2), 0);
            EXPECT_EQ(frame, Bytes({0xFF, 0x03}));
            // The read takes the copy of a split pair and stops there.
            std::string answer;
            // Each read asks for 1 byte: the first returns FFh once both halves of the pair came,
            // 50 ms apart, and the second returns the 04h behind them.
            EXPECT_EQ(port.Read(answer, 1), 0);
            EXPECT_EQ(answer, Bytes({0xFF}));
            EXPECT_EQ(port.Read(answer, 1), 0);
            EXPECT_EQ(answer, Bytes({0x04}));
        } else {
            // On an ordinary port the bytes pass unchanged, so 3 are asked for and both FFh stay.
            EXPECT_EQ(port.WriteRead(frame, 3), 0);
            EXPECT_EQ(frame, Bytes({0xFF, 0xFF, 0x03}));
        }
        // Closing ends the server's last read, so Join can return.
        port.Close();
        server.Join();
        // Checked only after Join, when the server thread has finished writing received.
        EXPECT_EQ(received, registerPort ? Bytes({0x01, 0xFF, 0xFF, 0x02}) : Bytes({0x01, 0xFF, 0x02}));
    }
}

// Both ends of the range double, the ports just outside do not (the test above can only take
// the first free port of the range).
TEST(TPortTcp, FFDoublingPortsAre14000To14009)
{
    // Tests DoublesFF directly on both ends of the range, the neighbours just outside it and ports
    // far off, including 0 and 65535.
    const struct {
        int port;
        bool doubled;
    } cases[] = {{14000, true},  {14001, true}, {14005, true}, {14008, true}, {14009, true},
                 {13999, false}, {14010, false}, {0, false},   {1400, false}, {65535, false}};
    for (const auto &c : cases)
        EXPECT_EQ(TPort::DoublesFF(c.port), c.doubled) << c.port;
}

TEST(TPortTcp, ShortAnswerIsResultOneAndTheReadTimeOutIsTheCallers)
{
    LoopbackServer server;
    ASSERT_TRUE(server.Listen(0));
    // Reads the 5-byte frame, answers with only 2 bytes, then keeps the connection until the
    // client leaves.
    server.Serve([](int fd) {
        LoopbackServer::ReadExactly(fd, 5, 2000);
        LoopbackServer::WriteAll(fd, "\xD9\x06");
        LoopbackServer::ReadExactly(fd, 1, 3000);
    });
    TPort port;
    // 400 ms is the kind's read time-out in the settings.
    port.Open(TcpSettings(server.Port(), 400), PortKindRegister);
    std::string frame("\xD9\x00\x03\xDA\x24", 5);
    auto start = Clock::now();
    // Over TCP a short answer is result 1, unlike the serial port's 0, and the read waited the
    // kind's full time-out for the missing bytes.
    EXPECT_EQ(port.WriteRead(frame, 4), 1);
    EXPECT_EQ(frame, "\xD9\x06");
    EXPECT_GE(MsSince(start), 390); // the kind's time-out
    start = Clock::now();
    std::string answer;
    // With nothing more coming, a Read given its own 60 ms time-out returns 1 and an empty answer,
    // well before the kind's 400 ms.
    EXPECT_EQ(port.Read(answer, 4, 60), 1);
    EXPECT_EQ(answer, "");
    EXPECT_LT(MsSince(start), 300); // the caller's time-out
    // A modem command is no matter for a TCP link.
    EXPECT_EQ(port.SendCommand("AT\r", 1000, {}, {}, true, answer), 0);
    port.Close();
    server.Join();
}

TEST(TPortTcp, OpenWithoutALinkIsAnError)
{
    // A port nobody listens on, so a connect there is refused at once.
    const int closedPort = LoopbackServer::UnusedPort();
    ASSERT_NE(closedPort, 0);
    LoopbackServer full;
    // This server is filled so that a further connect does not complete, which gives the time-out
    // case.
    ASSERT_TRUE(full.Listen(0, 0));
    full.FillAcceptQueue();
    const struct {
        const char *name;
        int port;
        const char *cause;
    } cases[] = {
        {"refused", closedPort, "connection refused"},
        {"time-out", full.Port(), "no connection within 300 ms"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TPort port;
        const auto start = Clock::now();
        try {
            port.Open(TcpSettings(c.port, 300), PortKindRegister);
            FAIL() << "opened without a link";
        } catch (const EPortError &e) {
            const std::string text = e.what();
            // The message must start with the call, the address and the port, then name the cause.
            EXPECT_EQ(text.rfind("Open TCPIP: 127.0.0.1:" + std::to_string(c.port) + ": ", 0), 0u) << text;
            EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        }
        EXPECT_LT(MsSince(start), 2000);
        EXPECT_FALSE(port.IsOpen());
        std::string answer;
        // A failed open leaves the port closed, so Read throws rather than returning a result
        // code.
        EXPECT_THROW(port.Read(answer, 1), EPortError);
    }
}

TEST(TPortTcp, PeerThatClosesMidReadEndsTheReadAtOnce)
{
    LoopbackServer server;
    ASSERT_TRUE(server.Listen(0));
    // Sends 2 of the 4 bytes asked for and then returns; the read has to notice the peer is gone
    // instead of waiting out the 3 s time-out.
    server.Serve([](int fd) {
        LoopbackServer::ReadExactly(fd, 1, 2000);
        LoopbackServer::WriteAll(fd, "\xD9\x06");
        // and goes away
    });
    TPort port;
    port.Open(TcpSettings(server.Port(), 3000), PortKindRegister);
    std::string frame = "?";
    const auto start = Clock::now();
    // The short answer is still result 1, only it comes early.
    EXPECT_EQ(port.WriteRead(frame, 4), 1);
    EXPECT_EQ(frame, "\xD9\x06");
    EXPECT_LT(MsSince(start), 2000);
    // After Join the peer has closed, so the next Write throws with a message starting with
    // SocketWrite.
    server.Join();
    try {
        port.Write("x");
        FAIL() << "wrote to a closed connection";
    } catch (const EPortError &e) {
        EXPECT_EQ(std::string(e.what()).rfind("SocketWrite: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("closed the connection"), std::string::npos) << e.what();
    }
}

TEST(TPortTcp, CommunicationLogLines)
{
    LoopbackServer server;
    ASSERT_TRUE(server.Listen(0));
    server.Serve([](int fd) {
        LoopbackServer::ReadExactly(fd, 2, 2000);
        LoopbackServer::WriteAll(fd, "\x06");
        LoopbackServer::ReadExactly(fd, 1, 3000);
    });
    CommLogCapture log("port-tcp.log");
    const std::string port = std::to_string(server.Port());
    {
        TPort tcp;
        tcp.Open(TcpSettings(server.Port(), 1000, "127.000.000.001"), PortKindRegister);
        std::string frame("\x05\x10", 2);
        EXPECT_EQ(tcp.WriteRead(frame, 1), 0);
    }
    server.Join();
    EXPECT_EQ(log.TakeLines(), (std::vector<std::string>{
                                   "Otevreni portu 1",
                                   "TCPIP: 127.000.000.001 (127.0.0.1) " + port,
                                   "Set Address",
                                   "Set Port",
                                   "Set Blocking",
                                   "Set Active",
                                   "TCPIP Lookup",
                                   "TCPIP Connecting",
                                   "TCPIP Connect",
                                   "Test Active",
                                   "Create SocketStream",
                                   "Created SocketStream",
                                   "05 10 write: ",
                                   "cteni 1 bytu",
                                   "06 nacteno    1 bytu: ",
                                   "TCPIP closing - delay 2 ms",
                                   "SocketStream free",
                                   "ClientSocket Close",
                                   "TCPIP Disconnect",
                                   "ClientSocket closed",
                                   "ClientSocket free",
                                   "TCPIP closed - delay 2 ms",
                               }));

    // A failed open logs the cause before raising it.
    int closedPort = 0;
    {
        // The server is destroyed at the end of the block, leaving its port free, so a connect
        // there is refused.
        LoopbackServer gone;
        ASSERT_TRUE(gone.Listen(0));
        closedPort = gone.Port();
    }
    TPort refused;
    EXPECT_THROW(refused.Open(TcpSettings(closedPort, 300), PortKindRegister), EPortError);
    const auto lines = log.TakeLines();
    ASSERT_GE(lines.size(), 3u);
    // Only the last three lines are pinned: the socket error number, the active test and a final
    // line naming the cause.
    EXPECT_EQ(lines[lines.size() - 3], "TCPIP Error:111");
    EXPECT_EQ(lines[lines.size() - 2], "Test Active");
    EXPECT_NE(lines.back().find("connection refused"), std::string::npos) << lines.back();
}

} // namespace
