#pragma once

#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TransferEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace transfer_test {

// The main window's side of the modem, with nothing to show; a warning fails the test.
class QuietModemServices : public IModemServices {
public:
    void SuspendAutoClosure() override {}
    void ResumeAutoClosure() override {}
    void ProcessEvents() override {}
    void ShowModemState(const ModemStateView &) override {}
    void SetStornoButtonVisible(bool) override {}
    void AddMemoLine(const std::string &) override {}
    void SetBusyCursor(bool) override {}
    void ShowInformation(const std::string &) override {}
    void ShowWarning(const std::string &text) override { ADD_FAILURE() << text; }
};

// Real sleeps of at most capMs each; the rest passes at once. The modem's guard pauses stay
// real, the long waits shrink (a transfer without a window sleeps each wait in one piece).
class CappedClock : public ITransferClock {
public:
    explicit CappedClock(int capMs) : m_capMs(capMs) {}
    std::int64_t NowMs() override { return m_real.NowMs() + m_skipped; }
    void Sleep(int ms) override
    {
        const int real = std::min(ms, m_capMs);
        m_real.Sleep(real);
        m_skipped += ms - real;
    }

private:
    SteadyTransferClock m_real;
    int m_capMs;
    std::int64_t m_skipped = 0;
};

// A tone-dialling modem on COM comPort, 9600 8N1, dialling "123"; the COM port stands for the
// simulator's terminal at linkPath.
inline void UseModemOnPort(TNastaveni &settings, int comPort, const std::string &linkPath, int timeoutMs)
{
    setenv(("VITM_COM" + std::to_string(comPort)).c_str(), linkPath.c_str(), 1);
    settings.Modem = true;
    settings.ModemNumber = "123";
    settings.ModemTone = true;
    settings.Port[PortKindModem] = comPort;
    settings.Baud[PortKindModem] = 9600;
    settings.DatBit[PortKindModem] = 8;
    settings.Parity[PortKindModem] = 'N';
    settings.StopBit[PortKindModem] = 1;
    settings.TimeOut[PortKindModem] = timeoutMs;
}

} // namespace transfer_test
