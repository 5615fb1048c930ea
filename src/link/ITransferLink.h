#pragma once

#include "link/RegisterLinkProtocol.h"

#include <cstdint>
#include <functional>
#include <string>

// The byte pipe a transfer runs over: a port of its own (serial or TCP/IP) or the modem
// connection that is already up. Failures of the transport are exceptions whose text names
// the cause; time-outs are not failures.
class ITransferLink {
public:
    virtual ~ITransferLink() = default;

    virtual LinkKind Kind() const = 0;
    // Answer and record time-out of the port, ms.
    virtual int TimeoutMs() const = 0;
    // False for the modem connection, which outlives the transfer.
    virtual bool IsOwnPort() const = 0;
    virtual bool IsOpen() const = 0;
    virtual void Open() = 0;
    // An own port closes; the modem connection stays.
    virtual void Close() = 0;
    // 0 sent, 2 the serial write time-out passed.
    virtual int Write(const std::string &bytes) = 0;
    // What arrives within timeoutMs, at most maxBytes (fewer, or nothing, when time is up).
    virtual std::string Read(int maxBytes, int timeoutMs) = 0;
    // The descriptor that becomes readable when bytes come, for a window that waits on it;
    // -1 when the link has none (InputReady then always says yes).
    virtual int ReadHandle() const { return -1; }
    // Something can be read at once: bytes wait in the link or on its handle, or the
    // connection has ended (the read finds out). Never waits.
    virtual bool InputReady() { return true; }
    // Discards what waits in both directions.
    virtual void Flush() = 0;
    // Discards what came in and was not read; what is still going out goes out.
    virtual void DiscardInput() = 0;
    // Close and open again after a failed file; failures are ignored.
    virtual void Reopen() = 0;
    // Takes a modem that no longer answers in data mode back to it; sleep waits (and lets the
    // window work). False when it could not.
    virtual bool RecoverDataMode(const std::function<void(int ms)> &sleep) = 0;
};

// Time for the transfer; tests give a clock of their own so that pauses pass at once.
class ITransferClock {
public:
    virtual ~ITransferClock() = default;
    virtual std::int64_t NowMs() = 0;
    virtual void Sleep(int ms) = 0;
};

// What the transfer asks of its window; a tool leaves it out.
class ITransferUi {
public:
    virtual ~ITransferUi() = default;
    virtual void ShowProgress(const TransferProgress &progress) = 0;
    // Yes/no question with No as the default button.
    virtual bool AskYesNo(const std::string &text) = 0;
    virtual void Warn(const std::string &text) = 0;
    // Lets the window process what waits (the Storno button above all).
    virtual void Pump() = 0;
    virtual bool StornoRequested() = 0;
};
