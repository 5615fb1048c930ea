#pragma once

#include "link/TNastaveni.h"
#include "model/text/AppLog.h"
#include "platform/SystemEnvironment.h"
#include "support/TestEnvironment.h"

#include <QDateTime>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace port_test {

// Settings of one port kind on COM port `com`: 9600 8N1 and the given time-out.
inline TNastaveni SerialSettings(int kind, int com, int timeOutMs = 300)
{
    TNastaveni s;
    s.Port[kind] = static_cast<uint8_t>(com);
    s.Baud[kind] = 9600;
    s.DatBit[kind] = 8;
    s.Parity[kind] = 'N';
    s.StopBit[kind] = 1;
    s.TimeOut[kind] = timeOutMs;
    return s;
}

inline TNastaveni TcpSettings(int port, int timeOutMs = 300, const std::string &address = "127.0.0.1")
{
    TNastaveni s = SerialSettings(PortKindRegister, 1, timeOutMs);
    s.TCPIP = true;
    s.TCPIPAddr = address;
    s.TCPIPPort = port;
    s.TCPIPOnlineProdleva = 2;
    return s;
}

// Milliseconds gone since start.
inline long long MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// The communication log of one test, as with "/GOL=": a file of its own and a fixed clock,
// so that every line ends in the same date and time.
class CommLogCapture {
public:
    explicit CommLogCapture(const std::string &name)
    {
        m_path = testing_env::ProgramDir() + name;
        testing_env::WriteFile(m_path, "");
        m_log.SetFileName(m_path);
        platform::SystemEnvironment::SetClockForTesting(
            [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 1)); });
    }
    ~CommLogCapture()
    {
        platform::SystemEnvironment::SetClockForTesting({});
    }
    // The lines so far, each without its date and time; the file starts empty again.
    std::vector<std::string> TakeLines()
    {
        std::vector<std::string> lines;
        std::istringstream in(testing_env::ReadFile(m_path));
        const std::string stamp = " 5.3.2024 9:07:01\r";
        for (std::string line; std::getline(in, line);) {
            if (line.size() >= stamp.size() &&
                line.compare(line.size() - stamp.size(), stamp.size(), stamp) == 0)
                line.resize(line.size() - stamp.size());
            else
                line = "UNSTAMPED: " + line;
            lines.push_back(line);
        }
        testing_env::WriteFile(m_path, "");
        return lines;
    }

private:
    std::string m_path;
    CommLog m_log;
    CommLog::Use m_use{m_log};
};

} // namespace port_test
