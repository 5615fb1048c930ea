#include "link/PortTransferLink.h"
#include "link/PortTestSupport.h"
#include "platform/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>

using port_test::TcpSettings;
using testing_env::LoopbackServer;

TEST(PortTransferLink, ClosedConnectionReadsLikeASilentLine)
{
    LoopbackServer server;
    ASSERT_TRUE(server.Listen(0));
    server.Serve([](int) {}); // accepts and goes away at once
    ModemSession noModem;
    PortTransferLink link(TcpSettings(server.Port(), 3000), noModem);
    link.Open();
    server.Join();

    // Each read slice takes its time instead of coming back at once, so a transfer waiting
    // for an answer does not spin the processor until its time-out.
    const auto start = std::chrono::steady_clock::now();
    int reads = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200)) {
        EXPECT_EQ(link.Read(4, 50), "");
        ++reads;
    }
    EXPECT_LE(reads, 5);
    link.Close();
}
