#include "link/ModemSearch.h"

#include "link/TPort.h"

#include <exception>

bool ModemSearch::ProbePort(const TNastaveni &settings, std::string &answer, int answerGapMs)
{
    answer.clear();
    TPort port;
    port.SetAnswerGap(answerGapMs);
    try {
        port.Open(settings, PortKindModem);
        ModemCancelFlag = false;
        return port.SendCommand("ATI3\r", 1000, {}, {}, false, answer) == 0 && !answer.empty();
    } catch (const std::exception &) {
        // No port, or it failed on the way: no modem there.
        answer.clear();
        return false;
    }
}

void ModemSearch::Start(const TNastaveni &settings)
{
    m_search = settings;
    m_search.Port[PortKindModem] = 1;
    m_items.clear();
    m_finished = false;
}

ModemSearch::StepResult ModemSearch::Step(const Prober &probe)
{
    StepResult result;
    if (m_finished)
        return result;
    const int port = CurrentPort();
    std::string answer;
    if (probe(m_search, answer)) {
        m_items.push_back(answer + " [COM" + std::to_string(port) + "]");
        result.Added = true;
    }
    if (port >= kLastPort)
        m_finished = true;
    else
        m_search.Port[PortKindModem] = static_cast<uint8_t>(port + 1);
    result.Finished = m_finished;
    return result;
}
