// 30000 PLU records sent to the simulated register and read back, over loopback TCP/IP and a
// pseudo-terminal. Next to each transfer of the program a minimal blocking client makes the
// same exchange with the same register in the same run: the reference. Without a write pause
// both take three turns and the best of each counts. Per record and direction it reports the
// program's wall time (less the protocol's own pause before the file), the reference's, and
// their ratio; with a write pause the program is measured against (writes x pause) + the
// reference, which cannot go negative. The CPU time per record of both comes too, and with a
// write pause the CPU of the pauses alone (as many as the transfer makes, the port's own way,
// measured right after it), so that what the program adds beyond its pauses shows apart:
// on a virtual machine a 1 ms sleep costs far more CPU than a minimal client's whole record.
// With a write pause the minimal client also runs once keeping the same pause before each
// write (the paced reference): the program's wall and CPU against it, since a round trip
// after a pause costs more than one right after the last. Waits (voluntary context switches)
// and preemptions per record come for all of them: unlike times, the load does not move them.
//
//   [BENCH_TRANSFER_RECORDS=n] BenchTransfer [--benchmark_filter=...]
//                                    (python3 and tools/regsim from the source tree)

#include "link/LinkProtocolRules.h"
#include "link/PortTransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "link/TransferEngine.h"
#include "link/TransferOrder.h"
#include "model/files/TSoubory.h"
#include "model/text/RegisterData.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

// From the source folder the build names: a compiler launcher may give __FILE__ relative to the
// build folder, which does not find the simulator from wherever the benchmark is started.
const std::string kRegSim = VITM_SOURCE_DIR "/tools/regsim/regsim.py";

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

// What one write pause of the port really takes, wall and CPU, measured the port's own way.
struct PauseCost {
    double Wall = 0;
    double Cpu = 0;
};

PauseCost MeasurePause(int pauseMs, int count)
{
    if (pauseMs <= 0)
        return {};
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        TPort::WritePause(pauseMs);
    return {Seconds(std::chrono::steady_clock::now() - start) / count, (ProcessCpuSeconds() - cpuBefore) / count};
}

// Wall and CPU time of one exchange, and how often the thread waited (voluntary context
// switches) or was preempted meanwhile.
struct Measured {
    double Wall = 1e9;
    double Cpu = 0;
    long Waits = 0;
    long Preempted = 0;

    Measured Less(double sleptSeconds) const
    {
        Measured m = *this;
        m.Wall -= sleptSeconds;
        return m;
    }
    void KeepBest(const Measured &other)
    {
        if (other.Wall < Wall)
            *this = other;
    }
};

template <class Exchange> Measured Measure(Exchange &&exchange)
{
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    exchange();
    Measured m;
    m.Wall = Seconds(std::chrono::steady_clock::now() - start);
    m.Cpu = ProcessCpuSeconds() - cpuBefore;
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    m.Waits = after.ru_nvcsw - before.ru_nvcsw;
    m.Preempted = after.ru_nivcsw - before.ru_nivcsw;
    return m;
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
    TransferOrder order = TransferOrder::For(set, send, {file});
    order.Options.Silent = true;
    return MakeTransferJob(order, nullptr);
}

// The real clock, keeping count of the pauses the protocol itself prescribes.
class CountingClock : public SteadyTransferClock {
public:
    void Sleep(int ms) override
    {
        const auto start = std::chrono::steady_clock::now();
        SteadyTransferClock::Sleep(ms);
        Slept += Seconds(std::chrono::steady_clock::now() - start);
    }
    double Slept = 0;
};

// The reference: a blocking client that writes a frame and reads its answer, nothing else.
class MinimalClient {
public:
    // pauseMs > 0: the same pause before every write as the program's port keeps.
    MinimalClient(int tcpPort, const std::string &device, int pauseMs = 0) : m_pauseMs(pauseMs)
    {
        if (tcpPort != 0) {
            m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(tcpPort));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
                throw std::runtime_error("reference: no connection");
            const int one = 1;
            setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // A register that stops answering ends the run instead of holding it for ever;
            // the time-out costs no system call of its own.
            timeval limit{10, 0};
            setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        } else {
            m_fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (m_fd < 0)
                throw std::runtime_error("reference: no device " + device);
            termios t{};
            tcgetattr(m_fd, &t);
            cfmakeraw(&t);
            t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
            // Each read returns what is there, or nothing after 10 s.
            t.c_cc[VMIN] = 0;
            t.c_cc[VTIME] = 100;
            tcsetattr(m_fd, TCSANOW, &t);
        }
    }
    ~MinimalClient() { close(m_fd); }

    void Write(const std::string &bytes)
    {
        TPort::WritePause(m_pauseMs);
        if (write(m_fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("reference: write failed");
    }
    std::string Read(size_t count)
    {
        std::string got(count, '\0');
        size_t done = 0;
        while (done < count) {
            const ssize_t n = read(m_fd, got.data() + done, count - done);
            if (n <= 0)
                throw std::runtime_error("reference: read failed");
            done += static_cast<size_t>(n);
        }
        return got;
    }

private:
    int m_fd = -1;
    int m_pauseMs = 0;
};

// The same exchange as the program's transfer of the PLU file, bytes only (the images are
// made beforehand, nothing is converted); false when the register answered otherwise.
bool ReferenceTransfer(int tcpPort, const std::string &device, const TSoubory &set, const TSoubor &plu,
                       const std::vector<std::string> &images, bool send, int pauseMs)
{
    MinimalClient client(tcpPort, device, pauseMs);
    const int recordSize = plu.Interpreter->RecordSize();
    if (send) {
        const std::string ack = AnswerFrame(set.DtxCode(), 0x06);
        client.Write(RequestFrame(set.DtxCode(), 0, RequestFileByte(plu, true, false)));
        if (client.Read(4)[0] != static_cast<char>(set.DtxCode()))
            return false;
        for (const std::string &image : images) {
            client.Write(image);
            if (client.Read(4) != ack)
                return false;
        }
        client.Write(EofFrame());
        return true;
    }
    const std::string ack = AnswerFrame(set.DrqCode(), 0x06);
    client.Write(RequestFrame(set.DrqCode(), 0, RequestFileByte(plu, false, false)));
    if (client.Read(4)[0] != static_cast<char>(set.DrqCode()))
        return false;
    int records = 0;
    for (;;) {
        std::string image = client.Read(4);
        if (image == EofFrame())
            break;
        image += client.Read(static_cast<size_t>(recordSize - 4));
        ++records;
        client.Write(ack);
    }
    return records == static_cast<int>(images.size());
}

// The register stores a file it received once the file ends; it gets the time for that
// before the next transfer starts.
void LetTheRegisterSettle()
{
    QThread::msleep(1500);
}

// BENCH_TRANSFER_RECORDS=3000 takes that many records instead of the registered number: a
// quicker run, or one that a loaded machine's simulator still gets through.
int RecordCount(const benchmark::State &state)
{
    if (const char *count = std::getenv("BENCH_TRANSFER_RECORDS"); count && std::atoi(count) > 0)
        return std::atoi(count);
    return static_cast<int>(state.range(0));
}

void RunTransfer(benchmark::State &state, bool pty)
{
    const int records = RecordCount(state);
    const int writePause = static_cast<int>(state.range(1));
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
    // Generous: the register stores or loads 30000 records at the start and end of a file.
    settings.TimeOut[PortKindRegister] = 10000;
    settings.PortWritePause = writePause;

    TSoubory set;
    set.ModelName = "ECR 512T/512TF";
    set.ApplyModel();
    TSoubor *plu = set.GetSoubor(3);
    FillPlu(*plu, records);
    const int recordSize = plu->Interpreter->RecordSize();
    std::vector<std::string> images;
    for (int i = 0; i < records; ++i)
        images.push_back(plu->Interpreter->RowToRecord(plu->Row(i)));

    // Program and reference take turns; the best of each counts, so that a burst of load on
    // the machine during one of them does not decide the ratio.
    const int rounds = writePause > 0 ? 1 : 3;
    const int tcpPort = pty ? 0 : sim.Port;
    auto reference = [&](bool send, int pauseMs) {
        return [&, send, pauseMs] {
            if (!ReferenceTransfer(tcpPort, sim.LinkPath, set, *plu, images, send, pauseMs))
                throw std::runtime_error("the register answered otherwise");
        };
    };
    for (auto _ : state) {
        for (bool send : {true, false}) {
            const std::string dir = send ? "send_" : "read_";
            Measured program;
            Measured plain;
            Measured paced;
            PauseCost pause;
            for (int round = 0; round < rounds; ++round) {
                double slept = 0;
                TransferResults r;
                const Measured took = Measure([&] {
                    ModemSession noModem;
                    PortTransferLink link(settings, noModem);
                    CountingClock clock;
                    TransferEngine engine(link, clock);
                    r = engine.Run(JobFor(set, plu, send));
                    slept = clock.Slept;
                });
                if (r.ErrorCount != 0 || plu->RowCount() != records) {
                    state.SkipWithError(("transfer failed: " + r.ErrorText).c_str());
                    return;
                }
                program.KeepBest(took.Less(slept));
                // Under the same load as the transfer just made.
                pause = MeasurePause(writePause, 1000);
                LetTheRegisterSettle();
                try {
                    plain.KeepBest(Measure(reference(send, 0)));
                    LetTheRegisterSettle();
                    // The minimal client keeping the same pause before each write: on a
                    // virtual machine a round trip after a pause takes longer than one right
                    // after the last, for the client, the register and the terminal's kernel
                    // worker alike, which the sum of pauses and reference leaves out.
                    if (writePause > 0) {
                        paced.KeepBest(Measure(reference(send, writePause)));
                        LetTheRegisterSettle();
                    }
                } catch (const std::exception &e) {
                    state.SkipWithError((std::string("reference failed: ") + e.what()).c_str());
                    return;
                }
            }
            // Writes: send = request + rows + end frame; receive = request + an answer per record.
            const double writes = send ? records + 2 : records + 1;
            const double budget = writes * pause.Wall + plain.Wall;
            auto perRecord = [&](const std::string &name, double value) {
                state.counters[dir + name] = value / records;
            };
            perRecord("us_per_record", program.Wall * 1e6);
            perRecord("ref_us_per_record", plain.Wall * 1e6);
            perRecord("pauses_us_per_record", writes * pause.Wall * 1e6);
            // Program against (writes x pause) + reference; the goal is at most 1.1.
            state.counters[dir + "ratio"] = program.Wall / budget;
            perRecord("cpu_us_per_record", program.Cpu * 1e6);
            perRecord("ref_cpu_us_per_record", plain.Cpu * 1e6);
            state.counters[dir + "cpu_ratio"] = program.Cpu / plain.Cpu;
            // Waits (voluntary switches) and preemptions a record costs: system calls and
            // wake-ups, which the load of the machine does not change as it changes times.
            perRecord("waits_per_record", static_cast<double>(program.Waits));
            perRecord("ref_waits_per_record", static_cast<double>(plain.Waits));
            perRecord("preempted_per_record", static_cast<double>(program.Preempted));
            perRecord("ref_preempted_per_record", static_cast<double>(plain.Preempted));
            if (writePause > 0) {
                // The pauses alone, and what the program spends beyond them, against the reference.
                const double pausesCpu = writes * pause.Cpu;
                perRecord("pauses_cpu_us_per_record", pausesCpu * 1e6);
                perRecord("added_cpu_us_per_record", (program.Cpu - pausesCpu) * 1e6);
                state.counters[dir + "added_cpu_ratio"] = (program.Cpu - pausesCpu) / plain.Cpu;
                // Program against the paced reference, wall and CPU.
                perRecord("paced_ref_us_per_record", paced.Wall * 1e6);
                perRecord("paced_ref_cpu_us_per_record", paced.Cpu * 1e6);
                perRecord("paced_ref_waits_per_record", static_cast<double>(paced.Waits));
                state.counters[dir + "paced_ref_ratio"] = program.Wall / paced.Wall;
                state.counters[dir + "paced_ref_cpu_ratio"] = program.Cpu / paced.Cpu;
            }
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
    const int records = RecordCount(state);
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
// {records, the port's write pause in ms}
BENCHMARK(BM_PluTransferTcp)->Args({30000, 1})->Args({30000, 0})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PluTransferPty)->Args({30000, 1})->Args({30000, 0})->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
