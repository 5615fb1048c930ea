#pragma once

#include "link/ITransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"

// The transfer's link over TPort: the modem connection when one is up (ModemState connected
// and ModemPort open), else a register-link port of its own opened from the settings (TCP/IP
// when the settings say so, serial otherwise).
class PortTransferLink : public ITransferLink {
public:
    explicit PortTransferLink(const TNastaveni &settings);

    LinkKind Kind() const override;
    int TimeoutMs() const override;
    bool IsOwnPort() const override { return m_port == &m_ownPort; }
    bool IsOpen() const override { return m_port->IsOpen(); }
    void Open() override;
    void Close() override;
    int Write(const std::string &bytes) override;
    std::string Read(int maxBytes, int timeoutMs) override;
    int ReadHandle() const override { return m_port->ReadHandle(); }
    bool InputReady() override { return m_port->InputWaiting(); }
    void Flush() override;
    void DiscardInput() override;
    void Reopen() override;
    bool RecoverDataMode(const std::function<void(int ms)> &sleep) override;

private:
    TNastaveni m_settings;
    TPort m_ownPort;
    TPort *m_port;
};
