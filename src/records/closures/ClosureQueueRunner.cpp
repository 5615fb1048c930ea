#include "records/closures/ClosureQueueRunner.h"

#include "model/files/TSoubory.h"

#include <exception>
#include <optional>

namespace {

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

// The active link and the IRC-net flag as the user left them; the closure puts its register's
// link there for the run, and the user's next transfer must go to the user's own connection
// again. Put back on every way out.
class SavedActiveLink {
public:
    explicit SavedActiveLink(TNastaveni &settings)
        : m_settings(settings), m_irc(settings.IRC), m_modem(settings.Modem),
          m_modemNumber(settings.ModemNumber), m_modemTone(settings.ModemTone), m_tcpip(settings.TCPIP),
          m_tcpipAddr(settings.TCPIPAddr), m_tcpipPort(settings.TCPIPPort),
          m_tcpipOnlineProdleva(settings.TCPIPOnlineProdleva), m_port(settings.Port), m_baud(settings.Baud),
          m_datBit(settings.DatBit), m_parity(settings.Parity), m_stopBit(settings.StopBit),
          m_timeOut(settings.TimeOut)
    {}
    ~SavedActiveLink()
    {
        m_settings.IRC = m_irc;
        m_settings.Modem = m_modem;
        m_settings.ModemNumber = std::move(m_modemNumber);
        m_settings.ModemTone = m_modemTone;
        m_settings.TCPIP = m_tcpip;
        m_settings.TCPIPAddr = std::move(m_tcpipAddr);
        m_settings.TCPIPPort = m_tcpipPort;
        m_settings.TCPIPOnlineProdleva = m_tcpipOnlineProdleva;
        m_settings.Port = m_port;
        m_settings.Baud = m_baud;
        m_settings.DatBit = m_datBit;
        m_settings.Parity = m_parity;
        m_settings.StopBit = m_stopBit;
        m_settings.TimeOut = m_timeOut;
    }
    SavedActiveLink(const SavedActiveLink &) = delete;
    SavedActiveLink &operator=(const SavedActiveLink &) = delete;

private:
    TNastaveni &m_settings;
    bool m_irc;
    bool m_modem;
    std::string m_modemNumber;
    bool m_modemTone;
    bool m_tcpip;
    std::string m_tcpipAddr;
    int32_t m_tcpipPort;
    int32_t m_tcpipOnlineProdleva;
    PortKindArray<uint8_t> m_port;
    PortKindArray<int32_t> m_baud;
    PortKindArray<uint8_t> m_datBit;
    PortKindArray<char> m_parity;
    PortKindArray<uint8_t> m_stopBit;
    PortKindArray<int32_t> m_timeOut;
};

} // namespace

// Taken in this order and given back in the reverse one: the user's link comes back before the
// set is closed, so that the modem controls shown then are the user's again.
struct ClosureQueueRunner::Hold {
    explicit Hold(IClosureQueueHost &host) : Suspended(std::in_place, host.Closures()) {}
    std::optional<AutoClosureBracket> Suspended;
    std::optional<CommBusyScope> Busy;
    std::optional<OpenClosureSet> Open;
    std::optional<SavedActiveLink> UserLink;
};

ClosureQueueRunner::ClosureQueueRunner(IClosureQueueHost &host, RunClosure run)
    : ClosureQueueRunner(host, StartClosure([run = std::move(run)](const TMoneyPokladna &entry, TSoubory &set,
                                                                   std::function<void()> done) {
          if (run)
              run(entry, set);
          done();
      }))
{}

ClosureQueueRunner::ClosureQueueRunner(IClosureQueueHost &host, StartClosure start)
    : m_host(host), m_start(std::move(start))
{}

ClosureQueueRunner::~ClosureQueueRunner()
{
    if (m_hold)
        Finish();
}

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
    if (m_hold || !m_host.ClosuresAllowed() || m_host.DataSetOpen() || m_host.ClosureQueue().empty())
        return std::nullopt;
    m_hold = std::make_unique<Hold>(m_host);
    std::deque<int32_t> &queue = m_host.ClosureQueue();
    const int32_t number = queue.front();
    queue.pop_front();
    try {
        RunOne(number);
    } catch (const std::exception &e) {
        if (m_hold) {
            const std::string error = e.what();
            Finish(&error);
        } else {
            m_host.Log("!!!", e.what());
        }
    }
    return number;
}

void ClosureQueueRunner::Finish(const std::string *error)
{
    std::unique_ptr<Hold> hold = std::move(m_hold);
    hold->UserLink.reset();
    hold->Open.reset();
    hold->Busy.reset();
    // What ended the run is logged once the program is the user's again, before closures resume.
    if (error)
        m_host.Log("!!!", *error);
    m_current.reset();
    hold->Suspended.reset();
}

void ClosureQueueRunner::RunOne(int32_t number)
{
    Hold &hold = *m_hold;
    m_current.reset();
    for (const TMoneyPokladna &entry : m_host.Settings().MoneyPokladny)
        if (entry.Number == number) {
            m_current = std::make_unique<TMoneyPokladna>();
            m_current->Assign(entry);
        }
    if (!m_current) {
        Finish();
        return;
    }

    hold.Busy.emplace(m_host.Closures());
    m_host.RefreshPanelsAndTree();
    const SettingsFileResult loaded = m_host.ReloadSettings();
    if (!loaded.Ok)
        m_host.Log("!!!", loaded.MessageText());
    TNastaveni &settings = m_host.Settings();
    hold.Open.emplace(m_host);
    hold.UserLink.emplace(settings);
    settings.IRC = true;
    ApplyEntryLink(settings, *m_current);

    std::unique_ptr<TSoubory> set = m_host.BuildClosureSet(*m_current);
    if (!set) {
        Finish();
        return;
    }
    TSoubory &closureSet = *set;
    m_host.SetClosureSet(std::move(set));
    if (!m_start) {
        Finish();
        return;
    }
    // done may come before m_start returns (a run that is through at once) or from the event
    // loop later; either way once.
    const std::uint64_t run = ++m_runs;
    m_start(*m_current, closureSet, [this, run] {
        if (m_hold && m_runs == run)
            Finish();
    });
}
