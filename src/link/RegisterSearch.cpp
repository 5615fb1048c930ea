#include "link/RegisterSearch.h"

#include "link/LinkDialogRules.h"
#include "link/TPort.h"

#include <algorithm>
#include <exception>

RegisterSearch::Probe RegisterSearch::ProbePort(const TNastaveni &settings, const std::string &frame)
{
    Probe probe;
    TPort port;
    std::string bytes = frame;
    try {
        port.Open(settings, PortKindRegister);
        probe.Opened = true;
        port.WriteRead(bytes, 4);
        probe.Answer = bytes;
    } catch (const std::exception &) {
        // A port that does not exist, is taken or fails on the way: nothing found there.
    }
    return probe;
}

void RegisterSearch::Start(const TNastaveni &base, int irc, bool ownBrand)
{
    m_search = base;
    m_search.Modem = false;
    m_search.TCPIP = false;
    m_search.Port[PortKindRegister] = 1;
    m_irc = irc;
    m_ownBrand = ownBrand;
    m_frame = LinkDialogRules::ProbeFrame(ownBrand, irc);
    m_phase = 1;
    m_highestOpened = 0;
    m_finished = false;
    m_items.clear();
}

RegisterSearch::StepResult RegisterSearch::Step(const Prober &probe)
{
    StepResult result;
    if (m_finished)
        return result;
    const int port = CurrentPort();
    const Probe got = probe(m_search, m_frame);
    if (got.Opened && m_phase == 1)
        m_highestOpened = std::max(m_highestOpened, port);
    const LinkDialogRules::ProbeAnswer answer = LinkDialogRules::DecodeProbeAnswer(m_ownBrand, m_irc, got.Answer);
    const std::string text = LinkDialogRules::SearchItemText(answer, port);
    const bool listed =
        std::any_of(m_items.begin(), m_items.end(), [port](const Item &item) { return item.Port == port; });
    if (!text.empty() && !listed) {
        m_items.push_back({text, port, m_search});
        result.Added = true;
    }
    Advance();
    result.Finished = m_finished;
    return result;
}

void RegisterSearch::Advance()
{
    const int port = CurrentPort();
    if (m_phase == 1 && port < kLastPort) {
        m_search.Port[PortKindRegister] = static_cast<uint8_t>(port + 1);
    } else if (m_phase == 1 && m_highestOpened > 0) {
        // The second pass at the line parameters most registers leave the factory with.
        m_phase = 2;
        m_search.Port[PortKindRegister] = 1;
        m_search.Baud[PortKindRegister] = 38400;
        m_search.DatBit[PortKindRegister] = 8;
        m_search.Parity[PortKindRegister] = 'O';
        m_search.StopBit[PortKindRegister] = 1;
    } else if (m_phase == 2 && port < m_highestOpened) {
        m_search.Port[PortKindRegister] = static_cast<uint8_t>(port + 1);
    } else {
        m_finished = true;
    }
}
