#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_env {

// A TCP peer on 127.0.0.1 standing in for a register: it listens on a chosen or any free
// port and serves one connection on its own thread with the handler the test gives.
class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer()
    {
        Join();
        for (int fd : m_parked)
            close(fd);
        if (m_listen >= 0)
            close(m_listen);
    }
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    // port 0: any free port. False when the port is taken (another program uses it).
    bool Listen(int port, int backlog = 4)
    {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
            listen(m_listen, backlog) != 0) {
            close(m_listen);
            m_listen = -1;
            return false;
        }
        socklen_t len = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        return true;
    }
    // The first free port of [first, last], 0 when all are taken.
    int ListenInRange(int first, int last)
    {
        for (int p = first; p <= last; ++p)
            if (Listen(p))
                return p;
        return 0;
    }
    int Port() const { return m_port; }

    // A loopback port where nothing listens any more: a connect there is refused.
    static int UnusedPort()
    {
        LoopbackServer gone;
        return gone.Listen(0) ? gone.Port() : 0;
    }

    // Accepts one connection on a thread and runs handler(fd) there; the fd is closed after.
    void Serve(std::function<void(int fd)> handler)
    {
        m_thread = std::thread([this, handler = std::move(handler)] {
            pollfd p{m_listen, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                return;
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                return;
            handler(fd);
            close(fd);
        });
    }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Fills the accept queue with connections that are never accepted, so that the next
    // connection attempt hangs until its time-out.
    void FillAcceptQueue()
    {
        for (int i = 0; i < 16; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(m_port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
            m_parked.push_back(fd);
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 200) == 0)
                return; // this one hangs: the queue is full
        }
        ADD_FAILURE() << "the accept queue never filled";
    }

    // Helpers for handlers.
    static std::string ReadExactly(int fd, size_t count, int timeoutMs)
    {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, std::min(sizeof buffer, count - got.size()), 0);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }
    static void WriteAll(int fd, const std::string &bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += static_cast<size_t>(n);
        }
    }

private:
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::vector<int> m_parked;
};

} // namespace testing_env
