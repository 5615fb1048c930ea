#pragma once

#include "link/ITransferLink.h"
#include "link/ModemSession.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"

// The transfer's link over TPort: the modem session's connection when one is up (connected
// with its port open), else a register-link port of its own opened from the settings (TCP/IP
// when the settings say so, serial otherwise). The session must outlive the link.
class PortTransferLink : public ITransferLink {
public:
    PortTransferLink(const TNastaveni &settings, ModemSession &modem);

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
    ModemSession &m_modem;
    TPort m_ownPort;
    TPort *m_port;
};
