#include "platform/TcpClient.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the socket to become ready; false when the time ran out.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd pfd{fd, events, 0};
        const int n = poll(&pfd, 1, MsLeft(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return n < 0; // an error of poll shows up again in the call that follows
    }
}

} // namespace

TcpClient::~TcpClient()
{
    Close();
}

void TcpClient::Notify(Event event, int code) const
{
    if (m_onEvent)
        m_onEvent(event, code);
}

int TcpClient::Fail(int err, std::string *error, const std::string &what)
{
    std::string text;
    if (err == ECONNRESET || err == EPIPE) {
        m_peerClosed = true;
        text = m_peer + ": the connection was reset by the other side";
        Notify(Event::Disconnected);
    } else {
        text = m_peer + ": " + what + ": " + std::strerror(err);
        Notify(Event::Error, err);
    }
    if (error)
        *error = text;
    return -1;
}

bool TcpClient::Connect(const std::string &host, int port, int timeoutMs, std::string *error)
{
    Close();
    m_peerClosed = false;
    m_peer = host + ":" + std::to_string(port);
    auto fail = [&](const std::string &text) {
        if (error)
            *error = text;
        return false;
    };
    if (port < 1 || port > 65535)
        return fail("TCP port " + std::to_string(port) + " outside 1..65535");

    Notify(Event::Lookup);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
        Notify(Event::Error, rc);
        return fail("cannot find the address " + host + ": " + gai_strerror(rc));
    }

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    std::string lastError = m_peer + ": no address to connect to";
    for (addrinfo *a = found; a && m_fd < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = m_peer + ": " + std::strerror(errno);
            continue;
        }
        Notify(Event::Connecting);
        int err = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            err = errno;
            if (err == EINPROGRESS) {
                if (!WaitFor(fd, POLLOUT, deadline)) {
                    err = ETIMEDOUT;
                } else {
                    socklen_t len = sizeof err;
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                }
            }
        }
        if (err == 0) {
            m_fd = fd;
            break;
        }
        ::close(fd);
        Notify(Event::Error, err);
        if (err == ETIMEDOUT)
            lastError = m_peer + ": no connection within " + std::to_string(timeoutMs) + " ms";
        else if (err == ECONNREFUSED)
            lastError = m_peer + ": connection refused (nothing listens on that port)";
        else
            lastError = m_peer + ": " + std::strerror(err);
    }
    freeaddrinfo(found);
    if (m_fd < 0)
        return fail(lastError);
    // The register talks in short frames, each waiting for its answer.
    const int one = 1;
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Notify(Event::Connected);
    return true;
}

int TcpClient::Read(char *buffer, int maxBytes, int timeoutMs, std::string *error)
{
    if (m_fd < 0 || m_peerClosed) {
        if (error)
            *error = m_peer + (m_peerClosed ? ": the other side closed the connection" : ": not connected");
        return -1;
    }
    if (maxBytes <= 0)
        return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    // Wait first, then take what is there: a register answers after the request, so a receive
    // tried before the wait would only fail.
    for (;;) {
        if (!WaitFor(m_fd, POLLIN, deadline))
            return 0;
        const ssize_t n = recv(m_fd, buffer, static_cast<size_t>(maxBytes), 0);
        if (n > 0)
            return static_cast<int>(n);
        if (n == 0) {
            m_peerClosed = true;
            Notify(Event::Disconnected);
            if (error)
                *error = m_peer + ": the other side closed the connection";
            return -1;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Fail(errno, error, "read");
        if (MsLeft(deadline) == 0)
            return 0;
    }
}

bool TcpClient::Write(const char *data, int length, int timeoutMs, std::string *error)
{
    if (m_fd < 0 || m_peerClosed) {
        if (error)
            *error = m_peer + (m_peerClosed ? ": the other side closed the connection" : ": not connected");
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    int done = 0;
    while (done < length) {
        const ssize_t n = send(m_fd, data + done, static_cast<size_t>(length - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            Fail(errno, error, "write");
            return false;
        }
        if (MsLeft(deadline) == 0 || !WaitFor(m_fd, POLLOUT, deadline)) {
            if (error)
                *error = m_peer + ": write time-out, " + std::to_string(done) + " of " +
                         std::to_string(length) + " bytes sent";
            return false;
        }
    }
    return true;
}

void TcpClient::Close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    if (!m_peerClosed)
        Notify(Event::Disconnected);
}

} // namespace platform
