/*
 * Finds registers on serial ports one probe per Step. Start builds the targets and the search
 * settings, forcing the serial line. Step runs the caller's Prober on the current port and keeps
 * the highest port that opened in the first pass. It also gathers each distinct refusal and lists
 * a port at most once, with the settings it answered under. Advance then moves to the next target
 * or into the second pass. ProbePort is the probe over TPort, and PresentTargets, ForgetTargets
 * and KeepDevice tie COM numbers to the devices present.
 */
#include "link/RegisterSearch.h"

#include "link/LinkDialogRules.h"
#include "link/SerialDeviceTexts.h"
#include "link/TPort.h"
#include "model/text/LangStrings.h"
#include "platform/SerialDevices.h"
#include "platform/Sio.h"

#include <algorithm>
#include <exception>

namespace {
// "No connection to an ECR was found."
constexpr int kNothingFoundStringId = 174;
} // namespace

// bytes holds the frame going out and, after WriteRead, what came back. On any exception Answer
// stays empty.
RegisterSearch::Probe RegisterSearch::ProbePort(const TNastaveni &settings, const std::string &frame)
{
    Probe probe;
    TPort port;
    std::string bytes = frame;
    try {
        port.Open(settings, PortKindRegister);
        // Set before the write, so a port that opens but fails while writing or reading still
        // counts as opened for the second pass.
        probe.Opened = true;
        port.WriteRead(bytes, 4);
        probe.Answer = bytes;
    } catch (const EPortError &e) {
        // A port that does not exist, is taken or fails on the way: nothing found there. Where
        // the user may not open it or another program holds it, the user hears why.
        const int code = e.OpenFailure();
        // Only these two open failures give a Refusal. Any other failure leaves it empty.
        if (code == platform::SioNoPermission || code == platform::SioBusy) {
            const int com = settings.Port[PortKindRegister];
            probe.Refusal =
                SerialDeviceTexts::Problem(code, true, com, platform::Path(platform::sio_DevicePath(com)));
        }
    } catch (const std::exception &) {
        // Any other failure on the way: nothing found there.
    }
    return probe;
}

std::vector<RegisterSearch::Target> RegisterSearch::PresentTargets()
{
    std::vector<Target> targets;
    for (const platform::SerialDevices::Candidate &c :
         platform::SerialDevices::SearchCandidates(platform::SerialDevices::Present())) {
        // An assumed candidate is given its COM number here, so the probe can open it;
        // ForgetTargets drops those numbers again.
        if (c.Assumed)
            platform::SerialDevices::Assume(c.Com, c.Device);
        targets.push_back({c.Com, c.Device});
    }
    return targets;
}

void RegisterSearch::ForgetTargets()
{
    platform::SerialDevices::ForgetAssumed();
}

void RegisterSearch::KeepDevice(const Item &item)
{
    // Without a device or with a port below 1, nothing is stored.
    if (item.Device.empty() || item.Port < 1)
        return;
    // The assumed numbers are dropped first, so the check below does not compare against a device
    // the search only assumed.
    ForgetTargets();
    if (platform::SerialDevices::DeviceOfCom(item.Port) != item.Device)
        platform::SerialDevices::StoreDevice(item.Port, item.Device);
}

void RegisterSearch::Start(const TNastaveni &base, int irc, bool ownBrand)
{
    std::vector<Target> every;
    // Every port from 1 to kLastPort, none naming a device.
    for (int port = 1; port <= kLastPort; ++port)
        every.push_back({port, {}});
    Start(base, irc, ownBrand, std::move(every));
}

void RegisterSearch::Start(const TNastaveni &base, int irc, bool ownBrand, std::vector<Target> targets)
{
    m_targets = std::move(targets);
    m_next = 0;
    m_search = base;
    // Modem and TCP/IP are off so that every probe goes over the serial port.
    m_search.Modem = false;
    m_search.TCPIP = false;
    // With no targets, port 1 only fills the field: m_finished is set below, and Step does
    // nothing.
    m_search.Port[PortKindRegister] = m_targets.empty() ? 1 : static_cast<uint8_t>(m_targets.front().Port);
    m_irc = irc;
    m_ownBrand = ownBrand;
    m_frame = LinkDialogRules::ProbeFrame(ownBrand, irc);
    m_phase = 1;
    m_highestOpened = 0;
    m_finished = m_targets.empty();
    m_items.clear();
    m_refusals.clear();
}

RegisterSearch::StepResult RegisterSearch::Step(const Prober &probe)
{
    StepResult result;
    if (m_finished)
        return result;
    const int port = CurrentPort();
    const Probe got = probe(m_search, m_frame);
    // Only the first pass raises the highest opened port, so the range of the second pass is fixed
    // before it starts.
    if (got.Opened && m_phase == 1)
        m_highestOpened = std::max(m_highestOpened, port);
    // Each refusal is kept once, in the order first seen.
    if (!got.Refusal.empty() && std::find(m_refusals.begin(), m_refusals.end(), got.Refusal) == m_refusals.end())
        m_refusals.push_back(got.Refusal);
    const LinkDialogRules::ProbeAnswer answer = LinkDialogRules::DecodeProbeAnswer(m_ownBrand, m_irc, got.Answer);
    std::string text = LinkDialogRules::SearchItemText(answer, port);
    // Advance has not run yet, so m_next is still the target just probed.
    const platform::Path &device = m_targets[m_next].Device;
    if (!text.empty() && !device.empty())
        text += " - " + SerialDeviceTexts::PathText(device);
    // A port already listed is not listed again. A register found on COM3 in the first pass stays
    // as it was found, even if COM3 answers again in the second pass.
    const bool listed =
        std::any_of(m_items.begin(), m_items.end(), [port](const Item &item) { return item.Port == port; });
    if (!text.empty() && !listed) {
        m_items.push_back({text, port, m_search, device});
        result.Added = true;
    }
    Advance();
    result.Finished = m_finished;
    return result;
}

std::string RegisterSearch::NothingFoundText() const
{
    // Each refusal follows the not-found text after a blank line.
    std::string text = LoadLangString(kNothingFoundStringId);
    for (const std::string &refusal : m_refusals)
        text += "\r\n\r\n" + refusal;
    return text;
}

// Example: targets 1, 2 and 3 are probed in the first pass, and only 2 opens. The second pass
// probes 1 and then 2, and stops before 3 because 3 is above 2. That makes five probes against
// MaxSteps of six. When no port opened, the search ends after the first pass.
void RegisterSearch::Advance()
{
    const bool more = m_next + 1 < m_targets.size();
    if (m_phase == 1 && more) {
        ++m_next;
    } else if (m_phase == 1 && m_highestOpened > 0) {
        // The second pass at the line parameters most registers leave the factory with.
        m_phase = 2;
        m_next = 0;
        m_search.Baud[PortKindRegister] = 38400;
        m_search.DatBit[PortKindRegister] = 8;
        m_search.Parity[PortKindRegister] = 'O';
        m_search.StopBit[PortKindRegister] = 1;
    } else if (m_phase == 2 && more && m_targets[m_next + 1].Port <= m_highestOpened) {
        ++m_next;
    } else {
        m_finished = true;
    }
    // When finished, the port is left at the last one probed, so CurrentPort still names it.
    if (!m_finished)
        m_search.Port[PortKindRegister] = static_cast<uint8_t>(m_targets[m_next].Port);
}
