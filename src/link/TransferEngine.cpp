#include "link/TransferEngine.h"

#include "model/text/AppLog.h"
#include "model/text/EKomError.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>


namespace {

// The window gets its turn at least this often while bytes keep coming.
constexpr int kPumpIntervalMs = 20;
// Record counters are shown at most this often; a new file shows at once.
constexpr int kProgressIntervalMs = 40;
// The longest turn of a transfer that a window drives.
constexpr int kTurnMs = 20;
// How long a turn waits for an answer before it hands the wait to the window's event loop.
constexpr int kAnswerWaitMs = 2;

} // namespace

std::int64_t SteadyTransferClock::NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyTransferClock::Sleep(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TransferEngine::TransferEngine(ITransferLink &link, ITransferClock &clock, ITransferUi *ui)
    : m_link(link), m_clock(clock), m_ui(ui)
{}

TransferEngine::~TransferEngine() = default;

TransferResults TransferEngine::Run(const TransferJob &job)
{
    Begin(job);
    while (Step(true).What != Next::Kind::Done) {
    }
    return End();
}

void TransferEngine::Begin(const TransferJob &job)
{
    WriteCommLog("Zahahuji komunikaci");
    WriteCommLog("Test modemoveho spojeni");
    switch (m_link.Kind()) {
    case LinkKind::Modem:
        WriteCommLog("Komunikace pres modem");
        break;
    case LinkKind::Tcp:
        WriteCommLog("Komunikace pres TCPIP");
        break;
    case LinkKind::Serial:
        WriteCommLog("Komunikace pres COM port");
        break;
    }
    m_protocol = std::make_unique<RegisterLinkProtocol>(job, m_link.Kind(), m_link.TimeoutMs());
    RegisterLinkProtocol &protocol = *m_protocol;
    m_lastPump = m_lastShown = m_clock.NowMs();
    m_shownVersion = ~std::uint64_t{0};
    m_shownFile.clear();

    bool open = true;
    if (m_link.IsOwnPort()) {
        try {
            WriteCommLog("Otevirani portu");
            if (!m_link.IsOpen())
                m_link.Open();
            WriteCommLog("Port otevren");
        } catch (const std::exception &e) {
            WriteCommLog(std::string("Chyba: ") + e.what());
            // The number tells callers what failed, the rest the user why.
            protocol.StartFailed(KomErrorText(9) + " (" + e.what() + ")");
            open = false;
        }
    }
    if (open) {
        try {
            WriteCommLog("Vyprazdnuji buffery portu");
            // Only what came in: the end frame of a transfer just before may still be going out.
            m_link.DiscardInput();
            WriteCommLog("Komunikace pripravena");
            protocol.Start(m_clock.NowMs());
        } catch (const std::exception &e) {
            protocol.StartFailed(e.what());
        }
    }
}

TransferEngine::Next TransferEngine::Turn()
{
    // Long enough that a record costs no event-loop round of its own, short enough that
    // the window answers at once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTurnMs);
    for (;;) {
        const Next next = Step(false);
        if (next.What != Next::Kind::Now || std::chrono::steady_clock::now() >= until)
            return next;
    }
}

TransferResults TransferEngine::End()
{
    RegisterLinkProtocol &protocol = *m_protocol;
    // The flush or reopen of a file that ended the transfer.
    while (protocol.HasAction())
        Perform(protocol, protocol.TakeAction());

    // What came in is dropped; the end frame of the last file must still reach the register.
    try {
        if (m_link.IsOpen())
            m_link.DiscardInput();
    } catch (const std::exception &e) {
        WriteCommLog(e.what());
    }
    m_link.Close();
    ShowProgress(protocol, true);

    return protocol.Results();
}

TransferEngine::Next TransferEngine::Step(bool block)
{
    RegisterLinkProtocol &protocol = *m_protocol;
    ShowProgress(protocol, false);
    while (protocol.HasAction())
        Perform(protocol, protocol.TakeAction());
    ShowProgress(protocol, false);
    if (protocol.Done())
        return {Next::Kind::Done, 0};
    if (m_ui && m_ui->StornoRequested())
        protocol.RequestStorno();

    const std::int64_t now = m_clock.NowMs();
    const std::int64_t left = protocol.Deadline() - now;
    const int leftMs = static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
    switch (protocol.Waiting()) {
    case RegisterLinkProtocol::Wait::Bytes: {
        if (left <= 0) {
            // A turn that comes late (the event loop was busy, the machine loaded) first takes
            // what came in time: only a register silent until the time-out fails the file.
            std::string late;
            try {
                late = m_link.Read(protocol.BytesWanted(), 0);
            } catch (const std::exception &e) {
                protocol.LinkFailed(e.what(), m_clock.NowMs());
                break;
            }
            if (late.empty())
                protocol.Tick(now);
            else
                protocol.Feed(late, now);
            break;
        }
        // A turn waits a moment for an answer on its way (most come within it), so that a
        // record costs no round of the event loop; what takes longer the handle announces.
        const int wait = block ? std::min(leftMs, m_sliceMs) : std::min(leftMs, kAnswerWaitMs);
        std::string got;
        try {
            got = m_link.Read(protocol.BytesWanted(), wait);
        } catch (const std::exception &e) {
            protocol.LinkFailed(e.what(), m_clock.NowMs());
            break;
        }
        if (got.empty()) {
            if (block)
                PumpIfDue(true);
            protocol.Tick(m_clock.NowMs());
            if (!block && !protocol.HasAction() && protocol.Waiting() == RegisterLinkProtocol::Wait::Bytes &&
                !m_link.InputReady()) {
                const std::int64_t rest = protocol.Deadline() - m_clock.NowMs();
                return {Next::Kind::Bytes,
                        static_cast<int>(std::clamp<std::int64_t>(rest, 0, std::numeric_limits<int>::max()))};
            }
        } else {
            protocol.Feed(got, m_clock.NowMs());
        }
        break;
    }
    case RegisterLinkProtocol::Wait::Pause:
        if (left > 0) {
            if (!block)
                return {Next::Kind::Time, leftMs};
            WaitFor(leftMs);
        }
        protocol.Tick(m_clock.NowMs());
        break;
    case RegisterLinkProtocol::Wait::Reply:
        // Every answer is given while its action is carried out; nothing can come.
        protocol.LinkFailed("the transfer waits for an answer nobody gives", now);
        break;
    case RegisterLinkProtocol::Wait::Done:
        break;
    }
    if (block)
        PumpIfDue(false);
    return {Next::Kind::Now, 0};
}

void TransferEngine::Perform(RegisterLinkProtocol &protocol, const LinkAction &action)
{
    switch (action.Type) {
    case LinkAction::Kind::Write: {
        int result = 0;
        try {
            result = m_link.Write(action.Data);
        } catch (const std::exception &e) {
            protocol.LinkFailed(e.what(), m_clock.NowMs());
            return;
        }
        if (result == 0)
            for (const std::string &line : action.LogAfter)
                WriteCommLog(line);
        protocol.Written(result, m_clock.NowMs());
        break;
    }
    case LinkAction::Kind::Flush:
        try {
            m_link.Flush();
        } catch (const std::exception &e) {
            WriteCommLog(e.what());
        }
        break;
    case LinkAction::Kind::Reopen:
        m_link.Reopen();
        break;
    case LinkAction::Kind::RecoverModem: {
        const bool recovered = m_link.RecoverDataMode([this](int ms) { WaitFor(ms); });
        protocol.Answer(recovered, m_clock.NowMs());
        break;
    }
    case LinkAction::Kind::Ask: {
        ShowProgress(protocol, true);
        const bool yes = m_ui != nullptr && m_ui->AskYesNo(action.Data);
        protocol.Answer(yes, m_clock.NowMs());
        break;
    }
    case LinkAction::Kind::Warn:
        if (m_ui)
            m_ui->Warn(action.Data);
        break;
    }
}

void TransferEngine::WaitFor(int ms)
{
    // Without a window nobody needs a turn in between.
    if (m_ui == nullptr) {
        m_clock.Sleep(ms);
        return;
    }
    while (ms > 0) {
        const int slice = std::min(ms, m_sliceMs);
        m_clock.Sleep(slice);
        ms -= slice;
        PumpIfDue(true);
    }
}

void TransferEngine::PumpIfDue(bool force)
{
    if (m_ui == nullptr)
        return;
    const std::int64_t now = m_clock.NowMs();
    if (force || now - m_lastPump >= kPumpIntervalMs) {
        m_lastPump = now;
        m_ui->Pump();
    }
}

void TransferEngine::ShowProgress(const RegisterLinkProtocol &protocol, bool force)
{
    if (m_ui == nullptr || protocol.ProgressVersion() == m_shownVersion)
        return;
    const TransferProgress &progress = protocol.Progress();
    const std::int64_t now = m_clock.NowMs();
    if (!force && progress.Popis1 == m_shownFile && !protocol.Done() &&
        now - m_lastShown < kProgressIntervalMs)
        return;
    m_shownVersion = protocol.ProgressVersion();
    m_shownFile = progress.Popis1;
    m_lastShown = now;
    m_ui->ShowProgress(progress);
}
