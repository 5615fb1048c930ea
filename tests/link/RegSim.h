#pragma once

#include "link/ITransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnik.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace transfer_test {

// The simulated register of tools/regsim, started for one test on a free loopback port or a
// pseudo-terminal and stopped by closing its stdin (its exit code is checked).
class RegSim {
public:
    // args: the register's options after --data and the link (e.g. --model, --faults).
    RegSim(const std::string &dataDir, const std::vector<std::string> &args, bool pty = false,
           int tcpPort = 0)
    {
        QStringList arguments{
            QString::fromStdString(std::string(VITM_SOURCE_DIR) + "/tools/regsim/regsim.py"),
            QStringLiteral("--data"), QString::fromStdString(dataDir), QStringLiteral("--exit-on-stdin-eof")};
        if (pty) {
            m_linkPath = dataDir + "/com";
            arguments << QStringLiteral("--pty") << QString::fromStdString(m_linkPath);
        } else {
            arguments << QStringLiteral("--tcp") << QString::number(tcpPort);
        }
        for (const std::string &a : args)
            arguments << QString::fromStdString(a);
        m_process.setProgram(QString::fromUtf8(VITM_PYTHON));
        m_process.setArguments(arguments);
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            ADD_FAILURE() << "regsim did not start";
            return;
        }
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000)) {
                m_startError = m_process.readAllStandardError().toStdString();
                return;
            }
        }
        const std::string ready = m_process.readLine().trimmed().toStdString();
        if (ready.rfind("READY", 0) != 0) {
            ADD_FAILURE() << "regsim said " << ready;
            return;
        }
        const size_t port = ready.find("port=");
        if (port != std::string::npos)
            m_port = std::stoi(ready.substr(port + 5));
        m_ready = true;
    }
    ~RegSim() { Stop(); }
    RegSim(const RegSim &) = delete;
    RegSim &operator=(const RegSim &) = delete;

    bool Ready() const { return m_ready; }
    // Why the start failed (a taken port among them).
    const std::string &StartError() const { return m_startError; }
    int Port() const { return m_port; }
    const std::string &LinkPath() const { return m_linkPath; }

    // Closes stdin and waits; the exit code, -1 when it did not end.
    int Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitCode();
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
            return -1;
        }
        m_stderr = m_process.readAllStandardError().toStdString();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    const std::string &Stderr() const { return m_stderr; }
    qint64 ProcessId() const { return m_process.processId(); }

private:
    QProcess m_process;
    bool m_ready = false;
    int m_port = 0;
    std::string m_linkPath;
    std::string m_startError;
    std::string m_stderr;
};

// The real clock, but the protocol's own pauses pass at once: the link's time-outs stay real.
class SkippingClock : public ITransferClock {
public:
    std::int64_t NowMs() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count() +
               Skipped;
    }
    void Sleep(int ms) override { Skipped += ms; }
    std::int64_t Skipped = 0;
};

// One connection, chosen, and transfers that start without asking: what a window test sends over.
inline void ChooseOneConnection(TNastaveni &settings, const std::string &name)
{
    settings.NotConfirm = true;
    settings.Connections.clear();
    TPripojeni connection;
    connection.Name = name;
    settings.Connections.push_back(connection);
    settings.Current = 0;
}

// The settings' link is the simulated register on a loopback port, with a short time-out.
inline void LinkToRegister(TNastaveni &settings, int port)
{
    settings.TCPIP = true;
    settings.TCPIPAddr = "127.0.0.1";
    settings.TCPIPPort = port;
    settings.TimeOut[PortKindRegister] = 400;
}

// A fresh folder for the register's memory.
// Settings pointed at a register on a loopback TCP port: one connection, chosen, a short answer
// time-out, and transfers that start without the user pressing Start.
inline void UseRegisterOverTcp(TNastaveni &s, int port)
{
    s.NotConfirm = true;
    s.Connections.clear();
    s.Connections.push_back(TPripojeni{});
    s.Current = 0;
    s.TCPIP = true;
    s.TCPIPAddr = "127.0.0.1";
    s.TCPIPPort = port;
    s.TimeOut[PortKindRegister] = 400;
}

inline std::string MakeDataDir(const std::string &name)
{
    const std::string dir = testing_env::ProgramDir() + name;
    QDir(QString::fromStdString(dir)).removeRecursively();
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

// The register's model definitions written from the program's own file set, so that both
// sides agree on every record size.
inline void WriteModels(const std::string &path, const TSoubory &set, int code, int fiscalCode)
{
    std::string json = "{\"format\": 1, \"models\": {\"" + set.ModelName +
                       "\": {\"model_code\": " + std::to_string(code) +
                       ", \"fiscal_model_code\": " + std::to_string(fiscalCode) +
                       ", \"meridan\": " + (set.Meridan ? "true" : "false") + ", \"files\": {";
    bool first = true;
    for (const TSoubor *file : set.Files()) {
        if (!file->Interpreter)
            continue;
        json += std::string(first ? "" : ", ") + "\"" + std::to_string(file->Number) +
                "\": {\"record_size\": " + std::to_string(file->Interpreter->RecordSize()) + "}";
        first = false;
    }
    json += "}}}}";
    testing_env::WriteFile(path, json);
}

} // namespace transfer_test
