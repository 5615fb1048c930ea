// 30000 PLU records sent to the simulated register and read back, over loopback TCP/IP and a
// pseudo-terminal. Besides the wall time it reports the program's own share: the process's
// CPU time, and the wall time less the simulator's CPU time and the pauses the protocol
// prescribes (PortWritePause before every write, 100 ms between files), both per record.
//
//   BenchTransfer [--benchmark_filter=...]     (python3 and tools/regsim from the source tree)

#include "link/LinkProtocolRules.h"
#include "link/PortTransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "link/TransferEngine.h"
#include "model/text/RegisterData.h"
#include "model/files/TSoubory.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const std::string kRegSim =
    QDir::cleanPath(QString::fromUtf8(__FILE__) + QStringLiteral("/../../../tools/regsim/regsim.py"))
        .toStdString();

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// utime + stime of another process, seconds.
double CpuSecondsOf(qint64 pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14)
            utime = std::stoll(f);
        if (i == 15)
            stime = std::stoll(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// What one QThread::msleep(PortWritePause) really takes.
double MeasuredWritePause()
{
    if (PortWritePause <= 0)
        return 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i)
        QThread::msleep(static_cast<unsigned long>(PortWritePause));
    return Seconds(std::chrono::steady_clock::now() - start) / 200;
}

class Register {
public:
    Register(const std::string &dir, bool pty)
    {
        QStringList args{QString::fromStdString(kRegSim),  QStringLiteral("--data"),
                         QString::fromStdString(dir),      QStringLiteral("--model"),
                         QStringLiteral("ECR 512T/512TF"), QStringLiteral("--exit-on-stdin-eof")};
        if (pty)
            args << QStringLiteral("--pty") << QString::fromStdString(dir + "/com");
        else
            args << QStringLiteral("--tcp") << QStringLiteral("0");
        m_process.start(QStringLiteral("python3"), args);
        m_process.waitForStarted(10000);
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        const std::string ready = m_process.readLine().toStdString();
        const size_t port = ready.find("port=");
        if (port != std::string::npos)
            Port = std::stoi(ready.substr(port + 5));
        LinkPath = dir + "/com";
    }
    ~Register()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }
    double CpuSeconds() const { return CpuSecondsOf(m_process.processId()); }

    int Port = 0;
    std::string LinkPath;

private:
    QProcess m_process;
};

void FillPlu(TSoubor &plu, int count)
{
    plu.ClearRows();
    for (int i = 1; i <= count; ++i) {
        std::string row = std::to_string(i) + "|" + std::to_string(8590000000000LL + i) + "|PLU " +
                          std::to_string(i) + "|" + std::to_string(1000 + i % 9000) +
                          "|0|1|1|0|0|0|0|0|0|0|0|00|";
        plu.AddRow(-1, row);
    }
}

TransferJob JobFor(const TSoubory &set, TSoubor *file, bool send)
{
    TransferJob job;
    job.Files = {file};
    job.SendMode = send;
    job.ModelName = set.ModelName;
    job.EnqCode = set.EnqCode();
    job.DrqCode = set.DrqCode();
    job.DtxCode = set.DtxCode();
    job.Silent = true;
    return job;
}

void RunTransfer(benchmark::State &state, bool pty)
{
    const int records = static_cast<int>(state.range(0));
    PortWritePause = static_cast<int>(state.range(1));
    const double pause = MeasuredWritePause();
    QTemporaryDir dir;
    Register sim(dir.path().toStdString(), pty);

    TNastaveni settings;
    if (pty) {
        setenv("VITM_COM9", sim.LinkPath.c_str(), 1);
        settings.Port[PortKindRegister] = 9;
        settings.Baud[PortKindRegister] = 115200;
        settings.DatBit[PortKindRegister] = 8;
        settings.Parity[PortKindRegister] = 'N';
        settings.StopBit[PortKindRegister] = 1;
    } else {
        settings.TCPIP = true;
        settings.TCPIPAddr = "127.0.0.1";
        settings.TCPIPPort = sim.Port;
    }
    settings.TimeOut[PortKindRegister] = 2000;

    TSoubory set;
    set.ModelName = "ECR 512T/512TF";
    set.ApplyModel();
    TSoubor *plu = set.GetSoubor(3);
    FillPlu(*plu, records);
    const int recordSize = plu->Interpreter->RecordSize();

    for (auto _ : state) {
        for (bool send : {true, false}) {
            PortTransferLink link(settings);
            SteadyTransferClock clock;
            TransferEngine engine(link, clock);
            const double simBefore = sim.CpuSeconds();
            const double cpuBefore = ProcessCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            const TransferResults r = engine.Run(JobFor(set, plu, send));
            const double wall = Seconds(std::chrono::steady_clock::now() - start);
            const double cpu = ProcessCpuSeconds() - cpuBefore;
            const double simCpu = sim.CpuSeconds() - simBefore;
            if (r.ErrorCount != 0 || plu->RowCount() != records) {
                state.SkipWithError(("transfer failed: " + r.ErrorText).c_str());
                return;
            }
            // Writes: send = request + rows + end frame; receive = request + an answer per record.
            const double writes = records + 2;
            const double prescribed = writes * pause + 0.1;
            const double own = wall - simCpu - prescribed;
            const std::string dir = send ? "send_" : "read_";
            state.counters[dir + "wall_s"] = wall;
            state.counters[dir + "sim_cpu_s"] = simCpu;
            state.counters[dir + "pauses_s"] = prescribed;
            state.counters[dir + "own_us_per_record"] = own / records * 1e6;
            state.counters[dir + "own_cpu_us_per_record"] = cpu / records * 1e6;
            // Bytes both ways and what they take on a serial line at 115200 Bd (10 bits a byte).
            const double bytes = static_cast<double>(records) * (recordSize + 4) + 13;
            state.counters[dir + "wire_115200_s"] = bytes * 10 / 115200;
        }
    }
}

// The protocol and the interpreter alone, the register answering from memory: what a record
// costs the program without any system call.
void BM_PluProtocolOnly(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    TSoubory set;
    set.ModelName = "ECR 512T/512TF";
    set.ApplyModel();
    TSoubor *plu = set.GetSoubor(3);
    FillPlu(*plu, records);
    std::vector<std::string> images;
    for (int i = 0; i < records; ++i)
        images.push_back(plu->Interpreter->RowToRecord(plu->Row(i)));
    const std::string ackSend = AnswerFrame(set.DtxCode(), 0x06);
    const std::string ackRead = AnswerFrame(set.DrqCode(), 0x06);
    for (auto _ : state) {
        for (bool send : {true, false}) {
            RegisterLinkProtocol protocol(JobFor(set, plu, send), LinkKind::Tcp, 2000);
            std::int64_t now = 0;
            size_t next = 0;
            protocol.Start(now);
            while (!protocol.Done()) {
                while (protocol.HasAction()) {
                    const LinkAction action = protocol.TakeAction();
                    if (action.Type != LinkAction::Kind::Write)
                        continue;
                    protocol.Written(0, now);
                    std::string reply;
                    if (send) {
                        reply = action.Data.size() == 5
                                    ? AnswerFrame(set.DtxCode(), 0x20)
                                    : (action.Data == EofFrame() ? std::string() : ackSend);
                    } else if (action.Data.size() == 5) {
                        reply = AnswerFrame(set.DrqCode(), 0x20) + images[next++];
                    } else if (action.Data == ackRead) {
                        reply = next < images.size() ? images[next++] : EofFrame();
                    }
                    if (!reply.empty())
                        protocol.Feed(reply, now);
                }
                now += 100;
                protocol.Tick(now);
            }
            if (protocol.Results().ErrorCount != 0 || plu->RowCount() != records) {
                state.SkipWithError("protocol failed");
                return;
            }
        }
    }
    // Seconds per record, one send and one read of it.
    state.counters["per_record_both_ways"] =
        benchmark::Counter(static_cast<double>(records),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PluTransferTcp(benchmark::State &state)
{
    RunTransfer(state, false);
}
void BM_PluTransferPty(benchmark::State &state)
{
    RunTransfer(state, true);
}

} // namespace

BENCHMARK(BM_PluProtocolOnly)->Arg(30000)->Unit(benchmark::kMillisecond);
// {records, PortWritePause ms}
BENCHMARK(BM_PluTransferTcp)->Args({30000, 1})->Args({30000, 0})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PluTransferPty)->Args({30000, 1})->Args({30000, 0})->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
