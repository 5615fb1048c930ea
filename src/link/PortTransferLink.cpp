#include "link/PortTransferLink.h"

#include "model/text/AppLog.h"
#include "platform/Sio.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

PortTransferLink::PortTransferLink(const TNastaveni &settings, ModemSession &modem)
    : m_settings(settings), m_modem(modem), m_port(&m_ownPort)
{
    if (modem.DataLinkUp()) {
        m_port = modem.Port.get();
        if (modem.Settings)
            m_settings = *modem.Settings;
    }
}

LinkKind PortTransferLink::Kind() const
{
    if (!IsOwnPort())
        return LinkKind::Modem;
    return m_settings.TCPIP ? LinkKind::Tcp : LinkKind::Serial;
}

int PortTransferLink::TimeoutMs() const
{
    return m_settings.TimeOut[IsOwnPort() ? PortKindRegister : PortKindModem];
}

void PortTransferLink::Open()
{
    if (IsOwnPort())
        m_ownPort.Open(m_settings, PortKindRegister, -1, -1, false);
}

void PortTransferLink::Close()
{
    if (IsOwnPort())
        m_ownPort.Close();
}

int PortTransferLink::Write(const std::string &bytes)
{
    return m_port->Write(bytes);
}

std::string PortTransferLink::Read(int maxBytes, int timeoutMs)
{
    std::string answer;
    if (maxBytes <= 0)
        return answer;
    const int wait = timeoutMs < 1 ? 1 : timeoutMs;
    const auto start = std::chrono::steady_clock::now();
    m_port->Read(answer, maxBytes, wait, false);
    // A connection the register has closed answers every read at once with nothing; wait
    // out the slice as a silent line would, so the transfer does not spin until its time-out.
    if (answer.empty()) {
        const auto until = start + std::chrono::milliseconds(wait);
        if (std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_until(until);
    }
    return answer;
}

void PortTransferLink::Flush()
{
    m_port->Flush();
}

void PortTransferLink::DiscardInput()
{
    if (Kind() == LinkKind::Tcp || !m_port->IsOpen())
        return;
    // TPort::Flush empties both directions and would drop an end frame not yet on the line.
    const int com = m_settings.Port[IsOwnPort() ? PortKindRegister : PortKindModem];
    if (platform::sio_flush(com, 0) < 0)
        WriteCommLog("sio_flush: " + platform::sio_ErrorText(com));
}

void PortTransferLink::Reopen()
{
    if (!IsOwnPort())
        return;
    try {
        m_ownPort.Close();
        m_ownPort.Open(m_settings, PortKindRegister, -1, -1, false);
    } catch (const std::exception &) {
        // The next file fails on the closed port and says why.
    }
}

bool PortTransferLink::RecoverDataMode(const std::function<void(int ms)> &sleep)
{
    if (IsOwnPort())
        return false;
    try {
        m_port->Flush();
        sleep(1000);
        m_port->Write(m_modem.EscapeChar + m_modem.EscapeChar + m_modem.EscapeChar);
        sleep(3 * m_modem.GuardTime);
        // The modem answers the escape with OK; that must not be taken for the echo of ATO1.
        m_port->Flush();
        std::string answer;
        if (m_port->SendCommand("ATO1\r", 5000, {}, {}, true, answer) != 0)
            return false;
        std::transform(answer.begin(), answer.end(), answer.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        if (answer.find("ERROR") != std::string::npos)
            return false;
        m_port->Flush();
        sleep(5000);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
