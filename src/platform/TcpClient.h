#pragma once

#include <functional>
#include <string>

namespace platform {

// A blocking TCP client: one connection to a register for one operation, with time-outs on
// connect, read and write and no event loop. The owner closes it (the destructor does too).
// Failures come back as false or -1 with the cause in words.
class TcpClient {
public:
    enum class Event { Lookup, Connecting, Connected, Disconnected, Error };
    // Told about each stage of the connection; code is the system error number for Error.
    using EventHandler = std::function<void(Event event, int code)>;

    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient &) = delete;
    TcpClient &operator=(const TcpClient &) = delete;

    void SetEventHandler(EventHandler handler) { m_onEvent = std::move(handler); }

    // Looks the host up and connects within timeoutMs (a previous connection is closed).
    bool Connect(const std::string &host, int port, int timeoutMs, std::string *error);
    bool IsConnected() const { return m_fd >= 0 && !m_peerClosed; }
    // True once a read or write found that the other side closed the connection.
    bool PeerClosed() const { return m_peerClosed; }
    // The socket, for a window that waits for it to become readable; -1 when not connected.
    int Handle() const { return m_fd; }

    // Waits up to timeoutMs for data and takes what is there, at most maxBytes. Returns the
    // count, 0 when the time-out passed, -1 when the connection is gone or failed.
    int Read(char *buffer, int maxBytes, int timeoutMs, std::string *error);
    // Sends every byte within timeoutMs.
    bool Write(const char *data, int length, int timeoutMs, std::string *error);
    void Close();

private:
    void Notify(Event event, int code = 0) const;
    int Fail(int err, std::string *error, const std::string &what);

    int m_fd = -1;
    bool m_peerClosed = false;
    std::string m_peer; // "host:port" for the error texts
    EventHandler m_onEvent;
};

} // namespace platform
