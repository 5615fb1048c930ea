#pragma once

#include "platform/PtyPair.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace port_test {

// A Hayes modem on the device side of a pseudo-terminal, answering AT commands from a
// script. In command mode each command (up to CR) gets its echo and the scripted reply. A
// reply holding "CONNECT" puts it in data mode, where bytes are data until the escape: the
// escape character three times with at least the guard time of silence before and after;
// then it answers OK and takes commands again.
class ScriptedModem {
public:
    static inline const std::string EchoCommand = "\x01"; // echo the command as it came

    struct Rule {
        std::string prefix;             // the command starts with this (CR not included)
        std::string reply;              // sent after the echo
        std::string echo = EchoCommand; // sent instead of the command's own echo
        int delayMs = 0;                // before the reply
    };

    ScriptedModem(testing_env::PtyPair &pty, int guardMs, char escape = '+')
        : m_pty(pty), m_guardMs(guardMs), m_escape(escape)
    {}
    ~ScriptedModem() { Stop(); }

    void On(std::string prefix, std::string reply, std::string echo = EchoCommand, int delayMs = 0)
    {
        m_rules.push_back({std::move(prefix), std::move(reply), std::move(echo), delayMs});
    }
    void Start()
    {
        m_running = true;
        m_thread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::vector<std::string> Commands() const
    {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }
    std::string Data() const
    {
        std::lock_guard lock(m_mutex);
        return m_data;
    }
    bool InDataMode() const { return m_dataMode; }
    int EscapesTaken() const { return m_escapes; }

private:
    using Clock = std::chrono::steady_clock;

    void Run()
    {
        std::string line;
        std::string pendingEscape; // escape characters seen in data mode, not yet decided
        Clock::time_point lastByte = Clock::now();
        while (m_running) {
            const std::string bytes = m_pty.Receive(1, 5);
            const auto now = Clock::now();
            if (m_dataMode) {
                if (bytes.empty()) {
                    if (pendingEscape.size() == 3 && now - lastByte >= Guard()) {
                        m_dataMode = false;
                        pendingEscape.clear();
                        ++m_escapes;
                        m_pty.Send("\r\nOK\r\n");
                    }
                    continue;
                }
                // An escape starts only after the guard time of silence.
                const char c = bytes[0];
                const bool escapeGoesOn = c == m_escape && pendingEscape.size() < 3 &&
                                          (!pendingEscape.empty() || now - lastByte >= Guard());
                lastByte = now;
                if (escapeGoesOn) {
                    pendingEscape += c;
                    continue;
                }
                std::lock_guard lock(m_mutex);
                m_data += pendingEscape + c;
                pendingEscape.clear();
                continue;
            }
            if (bytes.empty())
                continue;
            line += bytes;
            if (bytes[0] != '\r')
                continue;
            const std::string command = line.substr(0, line.size() - 1);
            line.clear();
            {
                std::lock_guard lock(m_mutex);
                m_commands.push_back(command);
            }
            for (const Rule &rule : m_rules) {
                if (command.rfind(rule.prefix, 0) != 0)
                    continue;
                m_pty.Send(rule.echo == EchoCommand ? command + "\r" : rule.echo);
                // Any character during the wait breaks it off, as a dialling modem does.
                std::string reply = rule.reply;
                const auto until = Clock::now() + std::chrono::milliseconds(rule.delayMs);
                while (Clock::now() < until && m_running) {
                    line = m_pty.Receive(1, 5);
                    if (!line.empty()) {
                        reply = "\r\nNO CARRIER\r\n";
                        break;
                    }
                }
                m_pty.Send(reply);
                if (reply.find("CONNECT") != std::string::npos) {
                    m_dataMode = true;
                    lastByte = Clock::now();
                }
                break;
            }
        }
    }
    Clock::duration Guard() const { return std::chrono::milliseconds(m_guardMs); }

    testing_env::PtyPair &m_pty;
    int m_guardMs;
    char m_escape;
    std::vector<Rule> m_rules;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_dataMode{false};
    std::atomic<int> m_escapes{0};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_commands;
    std::string m_data;
};

} // namespace port_test
