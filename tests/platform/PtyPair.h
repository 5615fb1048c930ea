#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace testing_env {

// A pseudo-terminal pair standing in for a serial cable: VITM_COM<port> maps the COM port to
// the slave side, and the test plays the device on the master side. The test keeps a slave
// descriptor of its own, so the line settings can be read back and the pair stays up
// between openings of the port.
class PtyPair {
public:
    explicit PtyPair(int comPort) : m_comPort(comPort)
    {
        char name[128] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "openpty failed";
            return;
        }
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_slavePath = name;
        setenv(EnvName().c_str(), m_slavePath.c_str(), 1);
    }
    ~PtyPair()
    {
        unsetenv(EnvName().c_str());
        if (m_slave >= 0)
            close(m_slave);
        CloseMaster();
    }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    int ComPort() const { return m_comPort; }
    const std::string &SlavePath() const { return m_slavePath; }
    int Master() const { return m_master; }
    int Slave() const { return m_slave; }
    void CloseMaster()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }

    termios SlaveSettings() const
    {
        termios t{};
        EXPECT_EQ(tcgetattr(m_slave, &t), 0);
        return t;
    }

    // The device sends bytes to the program.
    void Send(const std::string &bytes) const
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else
                poll_for(POLLOUT, 10);
        }
    }

    // What the program sent: reads until count bytes came or timeoutMs passed.
    std::string Receive(size_t count, int timeoutMs) const
    {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            char buffer[4096];
            const ssize_t n = read(m_master, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0)
                got.append(buffer, static_cast<size_t>(n));
            else
                poll_for(POLLIN, 5);
        }
        return got;
    }

    // Everything the program sent until the line was quiet for quietMs.
    std::string ReceiveUntilQuiet(int quietMs) const
    {
        std::string got;
        for (;;) {
            std::string more = Receive(4096, quietMs);
            if (more.empty())
                return got;
            got += more;
        }
    }

private:
    std::string EnvName() const { return "VITM_COM" + std::to_string(m_comPort); }
    void poll_for(short events, int ms) const
    {
        pollfd p{m_master, events, 0};
        poll(&p, 1, ms);
    }

    int m_comPort;
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

} // namespace testing_env
