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
        return port.SendCommand("ATI3\r", 1000, {}, {}, false, answer) == 0 && !answer.empty();
    } catch (const std::exception &) {
        // No port, or it failed on the way: no modem there.
        answer.clear();
        return false;
    }
}

std::string ModemSearch::ItemText(const std::string &answer, int port)
{
    // The answer holds the command's echo in front and the result code behind (control
    // characters are gone): "ATI3" "U.S. Robotics 56K" "OK". The list shows the middle.
    std::string text = answer;
    if (text.rfind("ATI3", 0) == 0)
        text.erase(0, 4);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "OK") == 0)
        text.erase(text.size() - 2);
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (text.empty())
        text = answer;
    return text + " [COM" + std::to_string(port) + "]";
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
        m_items.push_back(ItemText(answer, port));
        result.Added = true;
    }
    if (port >= kLastPort)
        m_finished = true;
    else
        m_search.Port[PortKindModem] = static_cast<uint8_t>(port + 1);
    result.Finished = m_finished;
    return result;
}
