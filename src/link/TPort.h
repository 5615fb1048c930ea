#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class TNastaveni;
namespace platform {
class TcpClient;
}

// A failure of the port or of the system below it. The text names the failing call with its
// code and the cause, e.g. "sio_open: -4 (/dev/ttyS0 is in use by another program)".
class EPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A serial port that could not be opened: the sio_open failure code.
    EPortError(const std::string &text, int openFailure) : std::runtime_error(text), m_openFailure(openFailure) {}
    // The sio_open failure code; 0 for any other failure.
    int OpenFailure() const { return m_openFailure; }

private:
    int m_openFailure = 0;
};

// The one byte pipe to a register, barcode reader, modem or service link: serial through
// the sio_ calls, or (register link with TCP/IP on) a TCP connection. Its user creates, opens,
// uses and frees it within one operation, except the modem connection, which the modem link
// keeps. The port copies what it needs from the settings at Open. Every step goes to the
// communication log. Failures of the transport raise EPortError; time-outs show in results.
class TPort {
public:
    using MemoLine = std::function<void(const std::string &line)>;
    using Pump = std::function<void()>;

    TPort();
    ~TPort(); // closes
    TPort(const TPort &) = delete;
    TPort &operator=(const TPort &) = delete;

    // kind: PortKind 1..4. flow: sio_flowctrl mode, -1 for the kind's default. rts: state of
    // the RTS line, -1 leaves it. lineControl: DTR off and RTS on after opening.
    void Open(const TNastaveni &settings, int kind, int flow = -1, int rts = -1, bool lineControl = false);
    // Never fails; a closed port stays closed.
    void Close();

    // 0 when every byte went out; 2 when the serial write time-out passed.
    int Write(const std::string &bytes);
    // Up to count bytes into answer. timeoutMs negative: the kind's time-out. Serial: 0 when
    // at least one byte came, else 2 (the caller checks the length). TCP: 0 when all count
    // bytes came, else 1; the time-out is the longest gap between bytes, and bytes that came
    // beyond count wait in the port for the next read. modem: on a modem port, up to five
    // further reads for what is missing.
    int Read(std::string &answer, int count, int timeoutMs = -1, bool modem = false);
    // Write of frame, then frame receives the answer of up to count bytes (results as Read;
    // 2 at once when the serial write timed out).
    int WriteRead(std::string &frame, int count, int timeoutMs = -1);
    // One AT command and its answer text (control characters dropped): 0 (also when nothing
    // came after the echo), 2 no echo, 3 an echo that differs from the command (echoCheck),
    // or the result of a failed write. memo gets "> command" and "< answer"; pump is called
    // while waiting. Nothing is sent on TCP (result 0).
    int SendCommand(const std::string &command, int timeoutMs, const MemoLine &memo, const Pump &pump,
                    bool echoCheck, std::string &answer);
    // Discards what waits in both directions (serial only).
    void Flush();
    // DTR and RTS lines (serial only).
    void SetLineControl(bool dtr, bool rts);

    // The sio_ioctl line mode of data bits, stop bits and parity letter.
    static int PortMode(int datBit, int stopBit, char parity);
    // The pause before every write (PortWritePause ms), as Write and WriteRead keep it.
    static void WritePause(int ms);
    // Does a register link on this TCP port double every FFh byte (ports 14000 to 14009)?
    static bool DoublesFF(int tcpPort);

    bool IsOpen() const { return m_open; }
    // The descriptor that becomes readable when bytes come; -1 when the port is closed.
    int ReadHandle() const;
    // Bytes wait to be read now: in the port's own buffer or on the line (also true when the
    // line has ended, so that the read finds out). Never waits.
    bool InputWaiting() const;
    bool IsTcp() const { return m_tcp; }
    int Kind() const { return m_kind; }
    // How long a modem answer may pause before it counts as complete (200 ms); tests
    // shorten it.
    void SetAnswerGap(int ms) { m_answerGapMs = ms; }
    // The Storno of the modem connection that keeps this port: while the flag is set, a
    // command's answer is not waited for. A port without one waits its time-outs out.
    void SetCancelFlag(const bool *cancel) { m_cancel = cancel; }

private:
    void OpenTcp();
    void OpenSerial(int flow, int rts, bool lineControl);
    // "call: code (cause)" for a failed sio_ call.
    std::string SioFailure(const char *call, int code) const;
    bool DoublesFF() const;
    // Sends the bytes; 2 for a serial write time-out.
    int Send(const std::string &bytes);
    int ReadTcp(std::string &answer, int count, int timeoutMs);
    // Bytes from the socket into m_tcpInput, the copies of doubled FFh dropped.
    void TakeIn(const char *bytes, int count);
    int ReadSerial(std::string &answer, int count, int timeoutMs, bool furtherReads);

    bool m_open = false;
    bool m_tcp = false;
    bool m_streamOpen = false;
    int m_kind = 0;
    int m_answerGapMs = 200;
    const bool *m_cancel = nullptr;

    bool Cancelled() const { return m_cancel != nullptr && *m_cancel; }
    // Taken from the settings at Open.
    int m_comPort = 0;
    int m_timeOut = 0;
    std::string m_tcpAddress;
    int m_tcpPort = 0;
    int m_closeDelay = 0;
    int m_writePause = 1; // ms before every write
    std::unique_ptr<platform::TcpClient> m_socket;
    // TCP: what came and was not read yet. The FFh pair state lives here too, so that a copy
    // arriving after the caller's wait is still known for one.
    std::string m_tcpInput;
    bool m_ffCopyDue = false;
};
