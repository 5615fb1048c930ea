#include "records/closures/ClosureQueueRunner.h"

#include "model/files/TSoubory.h"

#include <exception>

namespace {

class SuspendedClosures {
public:
    explicit SuspendedClosures(IClosureQueueHost &host) : m_host(host) { m_host.SuspendAutoClosure(); }
    ~SuspendedClosures() { m_host.ResumeAutoClosure(); }
    SuspendedClosures(const SuspendedClosures &) = delete;
    SuspendedClosures &operator=(const SuspendedClosures &) = delete;

private:
    IClosureQueueHost &m_host;
};

class BusyCommunication {
public:
    explicit BusyCommunication(IClosureQueueHost &host) : m_host(host) { m_host.SetCommBusy(true); }
    ~BusyCommunication() { m_host.SetCommBusy(false); }
    BusyCommunication(const BusyCommunication &) = delete;
    BusyCommunication &operator=(const BusyCommunication &) = delete;

private:
    IClosureQueueHost &m_host;
};

// The temporary set is the open data set for its lifetime; afterwards panels and tree show
// that none is open.
class OpenClosureSet {
public:
    explicit OpenClosureSet(IClosureQueueHost &host) : m_host(host) {}
    ~OpenClosureSet()
    {
        try {
            m_host.SetClosureSet(nullptr);
            m_host.RefreshPanelsAndTree();
        } catch (...) {
        }
    }
    OpenClosureSet(const OpenClosureSet &) = delete;
    OpenClosureSet &operator=(const OpenClosureSet &) = delete;

private:
    IClosureQueueHost &m_host;
};

} // namespace

ClosureQueueRunner::ClosureQueueRunner(IClosureQueueHost &host, RunClosure run)
    : m_host(host), m_run(std::move(run))
{}

void ClosureQueueRunner::ApplyEntryLink(TNastaveni &settings, const TMoneyPokladna &entry)
{
    if (entry.TCPIP) {
        settings.TCPIP = true;
        settings.Modem = false;
        settings.TCPIPAddr = entry.TCPIPAddr;
        settings.TCPIPPort = entry.TCPIPPort;
        settings.TCPIPOnlineProdleva = entry.TCPIPOnlineProdleva;
        settings.TimeOut[PortKindRegister] = entry.TimeOut;
        return;
    }
    const int kind = entry.Modem ? PortKindModem : PortKindRegister;
    settings.TCPIP = false;
    settings.Modem = entry.Modem;
    if (entry.Modem) {
        settings.ModemNumber = entry.ModemNumber;
        settings.ModemTone = entry.ModemTone;
    }
    settings.Port[kind] = entry.Port;
    settings.Baud[kind] = entry.BaudRate;
    settings.DatBit[kind] = entry.DatBit;
    settings.Parity[kind] = entry.Parity;
    settings.StopBit[kind] = entry.StopBit;
    settings.TimeOut[kind] = entry.TimeOut;
}

std::optional<int32_t> ClosureQueueRunner::Tick()
{
    if (!m_host.ClosuresAllowed() || m_host.DataSetOpen() || m_host.ClosureQueue().empty())
        return std::nullopt;
    SuspendedClosures suspended(m_host);
    std::deque<int32_t> &queue = m_host.ClosureQueue();
    const int32_t number = queue.front();
    queue.pop_front();
    try {
        RunOne(number);
    } catch (const std::exception &e) {
        m_host.Log("!!!", e.what());
    }
    m_current.reset();
    return number;
}

void ClosureQueueRunner::RunOne(int32_t number)
{
    m_current.reset();
    for (const TMoneyPokladna &entry : m_host.Settings().MoneyPokladny)
        if (entry.Number == number) {
            m_current = std::make_unique<TMoneyPokladna>();
            m_current->Assign(entry);
        }
    if (!m_current)
        return;

    BusyCommunication busy(m_host);
    m_host.RefreshPanelsAndTree();
    const SettingsFileResult loaded = m_host.ReloadSettings();
    if (!loaded.Ok)
        m_host.Log("!!!", loaded.MessageText());
    TNastaveni &settings = m_host.Settings();
    settings.IRC = true;
    ApplyEntryLink(settings, *m_current);

    OpenClosureSet open(m_host);
    std::unique_ptr<TSoubory> set = m_host.BuildClosureSet(*m_current);
    if (!set)
        return;
    TSoubory &closureSet = *set;
    m_host.SetClosureSet(std::move(set));
    if (m_run)
        m_run(*m_current, closureSet);
}
