/*
 * Implements the port over two transports: serial through the sio_ calls, or a TcpClient socket
 * for a register link with TCP/IP on. Open copies the kind's parameters and the TCP/IP values from
 * the settings, then either connects the socket or opens and configures the serial port; most
 * later calls branch on m_tcp. Write and WriteRead wait m_writePause ms before sending. TCP reads
 * pass through m_tcpInput, which keeps bytes beyond one answer and the state of a doubled FFh from
 * one read to the next. SendCommand builds a modem exchange from Write and Read, and Close undoes
 * whichever transport is open.
 */
#include "link/TPort.h"

#include "link/SerialDeviceTexts.h"
#include "link/TNastaveni.h"
#include "model/text/AppLog.h"
#include "model/text/NetAddress.h"
#include "platform/CodePage.h"
#include "platform/Sio.h"
#include "platform/TcpClient.h"

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <time.h>

namespace {

using namespace platform;

// A register link on these TCP ports, both ends included, doubles each FFh byte: Send doubles
// outgoing ones and TakeIn drops the copies of incoming ones.
constexpr int kDoubledFFFirstPort = 14000;
constexpr int kDoubledFFLastPort = 14009;
// A register link without a time-out of its own still must not wait for ever to connect.
constexpr int kDefaultConnectTimeout = 5000;

std::string Num(long long v)
{
    return std::to_string(v);
}

// Printable characters only: CR and LF between the lines of a modem answer drop out.
void AppendPrintable(std::string &to, const std::string &bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 32)
            to += c;
}

// Strips only trailing CR and LF, so "ATZ\r" becomes "ATZ" for the memo line; line ends inside the
// text stay.
std::string WithoutLineEnds(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Whole milliseconds on the steady clock, so a change of the wall clock neither shortens nor
// stretches SendCommand's waits.
long long MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

TPort::TPort() = default;

TPort::~TPort()
{
    Close();
}

// Data bits other than 5, 6 or 7 fall back to 8; any stop bit value but 1 selects two; a parity
// letter other than E, M, O or S (including 'N') adds nothing. Example: 7, 1, 'E' gives SioBits7 |
// SioParityEven.
int TPort::PortMode(int datBit, int stopBit, char parity)
{
    int mode = 0;
    switch (datBit) {
    case 5:
        mode = SioBits5;
        break;
    case 6:
        mode = SioBits6;
        break;
    case 7:
        mode = SioBits7;
        break;
    default:
        mode = SioBits8;
        break;
    }
    if (stopBit != 1)
        mode |= SioStop2;
    switch (parity) {
    case 'E':
        mode |= SioParityEven;
        break;
    case 'M':
        mode |= SioParityMark;
        break;
    case 'O':
        mode |= SioParityOdd;
        break;
    case 'S':
        mode |= SioParitySpace;
        break;
    default:
        break;
    }
    return mode;
}

// When SerialDeviceTexts has an explanation for the code (the flag says whether sio_open failed),
// it replaces the system text in the message and the system text goes to the communication log;
// with neither, the parenthesis is left out.
std::string TPort::SioFailure(const char *call, int code) const
{
    std::string text = std::string(call) + ": " + Num(code);
    std::string cause = sio_ErrorText(m_comPort);
    // The user reads the cause in the user's words; the log keeps the system's.
    const std::string told = SerialDeviceTexts::Problem(code, std::string(call) == "sio_open", m_comPort,
                                                        platform::Path(sio_DevicePath(m_comPort)));
    if (!told.empty()) {
        WriteCommLog(cause);
        cause = told;
    }
    if (!cause.empty())
        text += " (" + cause + ")";
    return text;
}

// Example: 14000 and 14009 double FFh, 13999 and 14010 do not.
bool TPort::DoublesFF(int tcpPort)
{
    return tcpPort >= kDoubledFFFirstPort && tcpPort <= kDoubledFFLastPort;
}

bool TPort::DoublesFF() const
{
    return DoublesFF(m_tcpPort);
}

void TPort::Open(const TNastaveni &settings, int kind, int flow, int rts, bool lineControl)
{
    // Checked before Close, so an unknown kind leaves an already open port as it was.
    if (kind < PortKindRegister || kind > PortKindService)
        throw EPortError("Unknown port kind " + Num(kind));
    WriteCommLog("Otevreni portu " + Num(kind));
    // Close still looks at the old m_tcp and port number, so it must run before they are
    // overwritten.
    Close();
    m_kind = kind;
    // Only the register link can use TCP/IP; the other kinds stay serial even when settings.TCPIP
    // is set.
    m_tcp = settings.TCPIP && kind == PortKindRegister;
    m_comPort = settings.Port[kind];
    m_timeOut = settings.TimeOut[kind];
    m_tcpAddress = settings.TCPIPAddr;
    m_tcpPort = settings.TCPIPPort;
    m_closeDelay = settings.TCPIPOnlineProdleva;
    m_writePause = settings.PortWritePause;
    if (m_tcp) {
        OpenTcp();
        return;
    }
    // A negative code means the rate is not supported; nothing is open yet, so throwing needs no
    // cleanup.
    const int baud = settings.Baud[kind];
    const int code = sio_BaudCode(baud);
    if (code < 0)
        throw EPortError("Unknown baud rate.");
    WriteCommLog("rychlost " + Num(baud) + " = " + Num(code));

    // A failure after sio_open closes the port again, so that no half-set port stays held.
    auto check = [&](const char *call, int rc, bool logIt) {
        if (rc >= 0)
            return;
        const std::string text = SioFailure(call, rc);
        if (logIt)
            WriteCommLog(std::string("ERROR ") + call + ": " + Num(rc));
        Close();
        throw EPortError(text);
    };

    WriteCommLog("sio_open: " + Num(m_comPort));
    const int rc = sio_open(m_comPort);
    // Any non-zero result fails here, while the later checks accept any rc >= 0; the code travels
    // with the exception as OpenFailure. m_open is still false, so nothing needs closing.
    if (rc != 0) {
        WriteCommLog("ERROR sio_open: " + Num(rc));
        throw EPortError(SioFailure("sio_open", rc), rc);
    }
    // Set only after a successful open, so Close calls sio_close only for a port actually held.
    m_open = true;

    const int mode = PortMode(settings.DatBit[kind], settings.StopBit[kind], settings.Parity[kind]);
    WriteCommLog("sio_ioctl: " + Num(code) + " " + Num(mode));
    check("sio_ioctl", sio_ioctl(m_comPort, code, mode), true);
    // What the device could not take goes to the program's log, once a run for each device.
    if (const std::string notice = sio_Notice(m_comPort); !notice.empty())
        AppendLogFile("COM", platform::FromUtf8(notice));

    // Every kind starts with RTS/CTS (3); the barcode reader keeps it only with BCRRTS, otherwise
    // 0; an explicit flow argument overrides both.
    int flowMode = 3; // RTS/CTS handshake
    if (kind == PortKindBarcode)
        flowMode = settings.BCRRTS ? 3 : 0;
    if (flow != -1)
        flowMode = flow;
    WriteCommLog("sio_flowctrl " + Num(flowMode));
    check("sio_flowctrl", sio_flowctrl(m_comPort, flowMode), true);

    if (rts != -1)
        check("sio_RTS", sio_RTS(m_comPort, rts), false);
    // Mode 2 sets bit 2 (RTS on) and leaves bit 1 (DTR) off, the same bit layout SetLineControl
    // uses.
    if (lineControl)
        check("sio_lctrl", sio_lctrl(m_comPort, 2), false);
}

void TPort::OpenTcp()
{
    const std::string address = NormalizeIPAddress(m_tcpAddress);
    WriteCommLog("TCPIP: " + m_tcpAddress + " (" + address + ") " + Num(m_tcpPort));
    try {
        m_socket = std::make_unique<TcpClient>();
        m_socket->SetEventHandler([](TcpClient::Event event, int code) {
            switch (event) {
            case TcpClient::Event::Lookup:
                WriteCommLog("TCPIP Lookup");
                break;
            case TcpClient::Event::Connecting:
                WriteCommLog("TCPIP Connecting");
                break;
            case TcpClient::Event::Connected:
                WriteCommLog("TCPIP Connect");
                break;
            case TcpClient::Event::Disconnected:
                WriteCommLog("TCPIP Disconnect");
                break;
            case TcpClient::Event::Error:
                WriteCommLog("TCPIP Error:" + Num(code));
                break;
            }
        });
        WriteCommLog("Set Address");
        WriteCommLog("Set Port");
        WriteCommLog("Set Blocking");
        WriteCommLog("Set Active");
        std::string error;
        const bool connected =
            m_socket->Connect(address, m_tcpPort, m_timeOut > 0 ? m_timeOut : kDefaultConnectTimeout, &error);
        WriteCommLog("Test Active");
        // The link exists only when the socket is active; anything else is an open error.
        if (!connected || !m_socket->IsConnected())
            throw EPortError(error.empty() ? "the connection did not come up" : error);
        WriteCommLog("Create SocketStream");
        // Both flags are set only after the connection is checked, so any failure leaves the port
        // closed.
        m_streamOpen = true;
        WriteCommLog("Created SocketStream");
        m_open = true;
    } catch (const std::exception &e) {
        WriteCommLog(e.what());
        m_socket.reset();
        m_streamOpen = false;
        throw EPortError(std::string("Open TCPIP: ") + e.what());
    }
}

void TPort::Close()
{
    // m_open is cleared even when it was already false, so calling Close twice is harmless.
    if (!m_tcp) {
        if (m_open)
            sio_close(m_comPort);
        m_open = false;
        return;
    }
    if (m_streamOpen) {
        WriteCommLog("TCPIP closing - delay " + Num(m_closeDelay) + " ms", {}, m_closeDelay);
        WriteCommLog("SocketStream free");
        m_streamOpen = false;
    }
    // Unread input and a pending FFh copy belong to the connection being closed; dropping them
    // lets the next Open start empty.
    m_tcpInput.clear();
    m_ffCopyDue = false;
    if (m_socket) {
        WriteCommLog("ClientSocket Close");
        m_socket->Close();
        WriteCommLog("ClientSocket closed");
        WriteCommLog("ClientSocket free");
        m_socket.reset();
        WriteCommLog("TCPIP closed - delay " + Num(m_closeDelay) + " ms", {}, m_closeDelay);
    }
    m_open = false;
}

// Zero or negative returns at once. Example: ms 1500 adds 1 s and 500000000 ns; if tv_nsec then
// reaches 1300000000, it carries into one more second and 300000000 ns.
void TPort::WritePause(int ms)
{
    if (ms <= 0)
        return;
    // One system call to a fixed end: on this kind of machine the cost of a pause is the
    // sleep itself, which no other way of waiting makes cheaper, and a signal that cuts it
    // short resumes it to the same end instead of starting it again.
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    // clock_nanosleep returns the error number itself instead of setting errno, so the result is
    // compared with EINTR directly.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

int TPort::Send(const std::string &bytes)
{
    if (m_tcp) {
        std::string error = "not connected";
        bool sent = false;
        // Without a socket neither branch writes, so sent stays false and the error reads "not
        // connected".
        if (m_socket && DoublesFF()) {
            const std::string wire = DoubleFFBytes(bytes);
            sent = m_socket->Write(wire.data(), static_cast<int>(wire.size()), m_timeOut, &error);
        } else if (m_socket) {
            sent = m_socket->Write(bytes.data(), static_cast<int>(bytes.size()), m_timeOut, &error);
        }
        if (!sent)
            throw EPortError("SocketWrite: " + error);
        return 0;
    }
    // Set before each write, because the time-out is the one copied from the kind at Open.
    int rc = sio_SetWriteTimeouts(m_comPort, m_timeOut);
    if (rc < 0)
        throw EPortError(SioFailure("sio_SetWriteTimeouts", rc));
    rc = sio_write(m_comPort, bytes.data(), static_cast<int>(bytes.size()));
    // A write time-out is not thrown: its cause goes to the log and the caller gets 2, as it does
    // for a short write.
    if (rc == SioWriteTimeout) {
        WriteCommLog(sio_ErrorText(m_comPort));
        return 2;
    }
    if (rc < 0)
        throw EPortError(SioFailure("sio_write", rc));
    return rc == static_cast<int>(bytes.size()) ? 0 : 2;
}

int TPort::Write(const std::string &bytes)
{
    WriteCommLog("write: ", bytes, 0);
    // The pause comes after the log line and before every send, the first one included.
    WritePause(m_writePause);
    return Send(bytes);
}

int TPort::ReadHandle() const
{
    if (!m_open)
        return -1;
    if (m_tcp)
        return m_socket ? m_socket->Handle() : -1;
    return sio_handle(m_comPort);
}

bool TPort::InputWaiting() const
{
    // Checked in order: bytes already buffered from TCP, then the serial driver's queue, then a
    // zero-wait poll of the descriptor.
    if (m_tcp && !m_tcpInput.empty())
        return true;
    // The rest of a record that came with its head waits in the serial port, not on the line.
    if (!m_tcp && m_open && sio_iqueue(m_comPort) > 0)
        return true;
    const int fd = ReadHandle();
    if (fd < 0)
        return true; // the read says what is wrong
    pollfd pfd{fd, POLLIN, 0};
    // poll returns at once; its -1 on error also counts as waiting, so the following read reports
    // the problem.
    return poll(&pfd, 1, 0) != 0;
}

int TPort::Read(std::string &answer, int count, int timeoutMs, bool modem)
{
    if (m_tcp)
        return ReadTcp(answer, count, timeoutMs);
    // Further reads happen only when the caller asks for them and the port is of the modem kind.
    return ReadSerial(answer, count, timeoutMs, modem && m_kind == PortKindModem);
}

// Example: the chunk FF FF 41 yields FF 41. FF 41 yields FF 41 and logs the lone FFh. An FF ending
// a chunk sets m_ffCopyDue, so an FF opening the next chunk is dropped as its copy.
void TPort::TakeIn(const char *bytes, int count)
{
    if (!DoublesFF()) {
        m_tcpInput.append(bytes, static_cast<size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (m_ffCopyDue) {
            m_ffCopyDue = false;
            if (c == '\xFF')
                continue;
            // A lone FFh: the byte after it is data, not a copy.
            WriteCommLog("FFh without its copy", std::string(1, c));
        }
        m_tcpInput += c;
        if (c == '\xFF')
            m_ffCopyDue = true;
    }
}

int TPort::ReadTcp(std::string &answer, int count, int timeoutMs)
{
    answer.clear();
    // Zero also takes the kind's time-out here, whereas the serial read passes 0 through.
    const int wait = timeoutMs > 0 ? timeoutMs : m_timeOut;
    if (CommLog::Current().Enabled())
        WriteCommLog("cteni " + Num(count) + " bytu");
    // Buffered bytes are used first, at most what is still missing; only an empty buffer reads
    // from the socket.
    while (static_cast<int>(answer.size()) < count) {
        if (!m_tcpInput.empty()) {
            const size_t take = std::min(m_tcpInput.size(), static_cast<size_t>(count) - answer.size());
            answer.append(m_tcpInput, 0, take);
            m_tcpInput.erase(0, take);
            continue;
        }
        // What is there, also beyond this answer: the rest stays in the port for the next read,
        // and so does a pending FFh copy, whatever the caller's wait.
        char buffer[4096];
        std::string error = "not connected";
        const int n = m_socket ? m_socket->Read(buffer, static_cast<int>(sizeof buffer), wait, &error) : -1;
        // A read of 0 bytes ends the loop, and the answer stays as short as it is.
        if (n == 0)
            break;
        if (n < 0) {
            if (m_socket && m_socket->PeerClosed())
                break; // what came counts; the short answer shows in the result
            throw EPortError("SocketRead: " + error);
        }
        TakeIn(buffer, n);
    }
    if (CommLog::Current().Enabled())
        WriteCommLog("nacteno    " + Num(static_cast<long long>(answer.size())) + " bytu: ", answer);
    // 0 only for exactly count bytes; anything shorter returns 1.
    return static_cast<int>(answer.size()) == count ? 0 : 1;
}

int TPort::ReadSerial(std::string &answer, int count, int timeoutMs, bool furtherReads)
{
    answer.clear();
    int rc = sio_SetReadTimeouts(m_comPort, timeoutMs < 0 ? m_timeOut : timeoutMs, 0);
    if (rc < 0)
        throw EPortError(SioFailure("sio_SetReadTimeouts", rc));
    // Straight into the answer; the log lines are made only when there is a log.
    const bool logging = CommLog::Current().Enabled();
    // Grows the answer by want, reads into the new space, then trims it to the bytes actually
    // read; on an error the trim comes first, so the answer keeps only real data when the
    // exception leaves.
    auto readSome = [&](int want) {
        const size_t at = answer.size();
        answer.resize(at + static_cast<size_t>(std::max(want, 0)));
        const int n = sio_read(m_comPort, answer.data() + at, want);
        answer.resize(at + static_cast<size_t>(std::max(n, 0)));
        if (n < 0)
            throw EPortError(SioFailure("sio_read", n));
        if (logging)
            WriteCommLog("nacteno    " + Num(n) + " bytu: ", answer.substr(at));
    };
    if (logging)
        WriteCommLog("cteni " + Num(count) + " bytu");
    readSome(count);
    if (furtherReads) {
        int reads = 0;
        // Up to five extra reads, each asking only for what is missing, stopping once complete.
        // Example: count 10 and a first read of 4 make the next read ask for 6.
        for (int i = 1; i <= 5 && static_cast<int>(answer.size()) < count; ++i) {
            const int missing = count - static_cast<int>(answer.size());
            if (logging)
                WriteCommLog(Num(i) + ". dodatecne cteni " + Num(missing) + " bytu");
            readSome(missing);
            ++reads;
        }
        if (reads > 0)
            WriteCommLog("celk.nact. " + Num(static_cast<long long>(answer.size())) + " bytu: ", answer);
    }
    // 0 whenever at least one byte came; checking the length is left to the caller.
    return answer.empty() ? 2 : 0;
}

// The frame buffer is reused: Read clears it and fills it with the answer. A write time-out
// returns 2 without reading, and the read asks for modem further reads.
int TPort::WriteRead(std::string &frame, int count, int timeoutMs)
{
    WriteCommLog("write: ", frame, 0);
    WritePause(m_writePause);
    if (Send(frame) == 2)
        return 2;
    return Read(frame, count, timeoutMs, true);
}

int TPort::SendCommand(const std::string &command, int timeoutMs, const MemoLine &memo, const Pump &pump,
                       bool echoCheck, std::string &answer)
{
    answer.clear();
    // On TCP nothing is sent, the answer stays empty and the result is 0.
    if (m_tcp)
        return 0;
    if (memo)
        memo("> " + WithoutLineEnds(command));
    int result = Write(command);
    std::string echo;
    if (result == 0)
        result = Read(echo, static_cast<int>(command.size()), timeoutMs);
    // With echoCheck, a different echo gives 3 and an empty answer; without it, the echo's
    // printable bytes begin the answer.
    if (result == 0) {
        if (echoCheck && echo != command)
            result = 3;
        else if (!echoCheck)
            AppendPrintable(answer, echo);
    }
    if (result == 0) {
        const auto start = std::chrono::steady_clock::now();
        std::string byte;
        bool got = false;
        // Waits for the first answer byte in steps of m_answerGapMs, calling pump after each step,
        // until a byte comes, the cancel flag is set or timeoutMs has passed since start.
        for (;;) {
            got = Read(byte, 1, m_answerGapMs) == 0;
            if (pump)
                pump();
            if (got || Cancelled() || MsSince(start) >= timeoutMs)
                break;
        }
        // A line that never falls quiet (noise, a register still in data mode) gets the
        // command's time-out for its answer too, so that it cannot hold the program.
        const auto answerStart = std::chrono::steady_clock::now();
        // Collects bytes until a gap of m_answerGapMs passes with none. No answer at all still
        // leaves result 0.
        while (got) {
            AppendPrintable(answer, byte);
            got = Read(byte, 1, m_answerGapMs) == 0;
            if (pump)
                pump();
            if (Cancelled() || MsSince(answerStart) >= timeoutMs)
                break;
        }
    }
    if (memo)
        memo("< " + answer);
    return result;
}

void TPort::Flush()
{
    if (m_tcp)
        return;
    // Mode 2 discards what waits in both directions; TCP has nothing to discard.
    const int rc = sio_flush(m_comPort, 2);
    if (rc < 0)
        throw EPortError(SioFailure("sio_flush", rc));
}

void TPort::SetLineControl(bool dtr, bool rts)
{
    if (m_tcp)
        return;
    // Bit 1 is DTR and bit 2 is RTS; for example, dtr false and rts true give 2.
    const int rc = sio_lctrl(m_comPort, (rts ? 2 : 0) + (dtr ? 1 : 0));
    if (rc < 0)
        throw EPortError(SioFailure("sio_lctrl", rc));
}
