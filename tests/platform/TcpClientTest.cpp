/*
 * Tests TcpClient against a LoopbackServer on 127.0.0.1. The first test covers three failing
 * connects: a port nothing listens on, a server whose accept queue is full, and port 0. Each must
 * fail quickly with a message naming its cause. The second test runs a scripted server thread
 * through a request and reply, a read that times out, and the peer closing. Read's results are 0
 * for a time-out with no data, a positive count for data, and -1 once the peer has closed.
 */
#include "platform/TcpClient.h"
#include "platform/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>

using platform::TcpClient;
using testing_env::LoopbackServer;

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed milliseconds on the steady clock, used to bound how long a blocking call took.
long long MsSinceStart(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(TcpClient, ConnectFailuresNameTheCause)
{
    // A 0 here would fall into the separate "port 0" case below, so the test stops instead.
    const int closedPort = LoopbackServer::UnusedPort();
    ASSERT_NE(closedPort, 0);
    // A server whose queue is full never answers the handshake.
    LoopbackServer full;
    ASSERT_TRUE(full.Listen(0, 0));
    full.FillAcceptQueue();

    const struct {
        const char *name;
        int port;
        const char *cause;
    } cases[] = {
        {"refused", closedPort, "connection refused"},
        {"time-out", full.Port(), "no connection within 300 ms"},
        {"port 0", 0, "outside 1..65535"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TcpClient client;
        std::vector<TcpClient::Event> events;
        client.SetEventHandler([&](TcpClient::Event e, int) { events.push_back(e); });
        std::string error;
        const auto start = Clock::now();
        EXPECT_FALSE(client.Connect("127.0.0.1", c.port, 300, &error));
        // 2000 ms is far above the 300 ms time-out, so this only catches a call that hangs. It
        // does not check how precise the time-out is.
        EXPECT_LT(MsSinceStart(start), 2000);
        EXPECT_FALSE(client.IsConnected());
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        // Port 0 is checked only for its cause. The address text and the Error event are checked
        // for the two cases that reach a real port.
        if (c.port != 0) {
            EXPECT_NE(error.find("127.0.0.1:" + std::to_string(c.port)), std::string::npos) << error;
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back(), TcpClient::Event::Error);
        }
    }
}

TEST(TcpClient, ReadsWritesAndNoticesThePeerClosing)
{
    LoopbackServer server;
    ASSERT_TRUE(server.Listen(0));
    // Server script: read 5 bytes, answer "re:" plus them (8 bytes), wait for one byte from the
    // client, send "bye", then return so the connection closes.
    server.Serve([](int fd) {
        const std::string request = LoopbackServer::ReadExactly(fd, 5, 2000);
        LoopbackServer::WriteAll(fd, "re:" + request);
        // Quiet until the client has seen the silence, however late a busy machine runs it.
        LoopbackServer::ReadExactly(fd, 1, 5000);
        LoopbackServer::WriteAll(fd, "bye");
        // and closes
    });
    TcpClient client;
    std::string error;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), 1000, &error)) << error;
    ASSERT_TRUE(client.Write("hello", 5, 1000, &error)) << error;

    char buffer[64];
    std::string got;
    // TCP may deliver the 8 bytes of "re:hello" in several pieces, so reads are joined until all
    // have come.
    while (got.size() < 8) {
        const int n = client.Read(buffer, static_cast<int>(sizeof buffer), 1000, &error);
        ASSERT_GT(n, 0) << error;
        got.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, "re:hello");

    // Silence: the read gives up after its own time-out with nothing.
    auto start = Clock::now();
    EXPECT_EQ(client.Read(buffer, 64, 50, &error), 0);
    // 45 rather than 50 leaves room for clock granularity. The check shows the read really waited
    // instead of returning 0 at once.
    EXPECT_GE(MsSinceStart(start), 45);
    // This byte releases the server's one-byte wait, so "bye" and the close come only after the
    // silence was measured.
    ASSERT_TRUE(client.Write("k", 1, 1000, &error)) << error;

    // The last bytes still arrive, then the close shows at once instead of a time-out.
    got.clear();
    start = Clock::now();
    int n = 0;
    while ((n = client.Read(buffer, 64, 3000, &error)) > 0)
        got.append(buffer, static_cast<size_t>(n));
    EXPECT_EQ(got, "bye");
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(client.PeerClosed());
    EXPECT_FALSE(client.IsConnected());
    // The read time-out is 3000 ms, so finishing under 2000 shows the close was noticed, not
    // waited out.
    EXPECT_LT(MsSinceStart(start), 2000);
    EXPECT_NE(error.find("closed the connection"), std::string::npos) << error;

    EXPECT_FALSE(client.Write("more", 4, 500, &error));
    // Waits for the server thread to finish its script.
    server.Join();
}

} // namespace
