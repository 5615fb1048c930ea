// The firmware upload and the memory dump over loopback TCP against a small responder thread
// in this process (no simulator start, no Python): 20000 S2 lines of 16 bytes, and a dump of
// 1 MB. The erase second is skipped by a clock that only pretends to sleep. For the upload it
// reports the wall time per frame and the CPU time the uploading thread spent per frame (the
// program's own share, the responder and the waits excluded), with the write pause of the
// command line at 0 and at its default of 1 ms. For the dump it reports the wall time of the
// whole read, the final 500 ms of silence included.
//
//   BenchService [--benchmark_filter=...]

#include "link/FirmwareFile.h"
#include "link/FirmwareUpload.h"
#include "link/MemoryDump.h"
#include "link/ServiceLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "model/text/RegisterData.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Time that moves only when asked to sleep.
class SkippingClock : public ITransferClock {
public:
    std::int64_t NowMs() override { return m_now; }
    void Sleep(int ms) override { m_now += ms; }

private:
    std::int64_t m_now = 0;
};

class QuietView : public IFirmwareView {
public:
    void SetStatus(int) override {}
    void SetProgress(int) override {}
    void SetTimes(std::int64_t, std::int64_t) override {}
};

// A loopback listener that serves one connection in a thread of its own.
class Responder {
public:
    explicit Responder(std::function<void(int socket)> serve)
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_listen, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(m_listen, 1) != 0 ||
            getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, serve] {
            const int s = accept(m_listen, nullptr, nullptr);
            if (s < 0)
                return;
            const int on = 1;
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            serve(s);
            close(s);
        });
    }
    ~Responder()
    {
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        m_thread.join();
    }
    int Port() const { return m_port; }

private:
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

bool ReadExactly(int s, unsigned char *to, size_t count)
{
    while (count > 0) {
        const ssize_t got = recv(s, to, count, 0);
        if (got <= 0)
            return false;
        to += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

// Answers every firmware frame with 06 06 FA until the date frame.
void ServeFirmware(int s)
{
    const unsigned char ack[3] = {0x06, 0x06, 0xFA};
    unsigned char frame[300];
    for (;;) {
        if (!ReadExactly(s, frame, 1))
            return;
        size_t rest = frame[0] == 0xE9 ? 17 : frame[0] == 'T' ? 8 : frame[0] + 1u;
        if (!ReadExactly(s, frame + 1, rest) || send(s, ack, 3, MSG_NOSIGNAL) != 3)
            return;
        if (frame[0] == 'T')
            return;
    }
}

TNastaveni TcpSettings(int port)
{
    TNastaveni settings;
    settings.TCPIP = true;
    settings.TCPIPAddr = "127.0.0.1";
    settings.TCPIPPort = port;
    settings.TCPIPOnlineProdleva = 0;
    settings.TimeOut[PortKindRegister] = 2000;
    return settings;
}

std::string FirmwareText(int lines)
{
    std::string text = "ZF-1A-707T3005\r\n";
    for (int i = 0; i < lines; ++i) {
        std::string body;
        body += static_cast<char>(20);
        const unsigned address = 0x010000 + static_cast<unsigned>(i) * 16;
        body += static_cast<char>(address >> 16);
        body += static_cast<char>(address >> 8);
        body += static_cast<char>(address);
        for (int k = 0; k < 16; ++k)
            body += static_cast<char>(i * 16 + k);
        unsigned sum = 0;
        for (unsigned char c : body)
            sum += c;
        text += "S2" + BytesToHex(body) + ByteToHexPair(static_cast<uint8_t>(~sum)) + "\r\n";
    }
    return text;
}

void BM_FirmwareUploadTcp(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    const int writePause = static_cast<int>(state.range(1));
    const std::optional<FirmwareFile> file = FirmwareFile::Parse(FirmwareText(lines));
    if (!file) {
        state.SkipWithError("firmware text not taken");
        return;
    }
    for (auto _ : state) {
        Responder responder(ServeFirmware);
        TNastaveni settings = TcpSettings(responder.Port());
        settings.PortWritePause = writePause;
        TPort port;
        SkippingClock clock;
        QuietView view;
        ServiceLink::Open(port, settings, ServiceLink::Command::Firmware, "ECR 707T/707TF");
        FirmwareUpload upload(port, clock, view);
        const double cpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const FirmwareOutcome outcome = upload.Run(*file, [] { return QDateTime::currentDateTime(); });
        const double wall = Seconds(std::chrono::steady_clock::now() - start);
        const double cpu = ThreadCpuSeconds() - cpuStart;
        port.Close();
        if (outcome != FirmwareOutcome::Done)
            state.SkipWithError("upload not done");
        const double frames = lines + 2;
        state.counters["wall_us_per_frame"] = wall / frames * 1e6;
        state.counters["cpu_us_per_frame"] = cpu / frames * 1e6;
        state.counters["pause_ms"] = writePause;
    }
}

void BM_MemoryDumpTcp(benchmark::State &state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        std::atomic<bool> done{false};
        Responder responder([size, &done](int s) {
            unsigned char request[5];
            if (!ReadExactly(s, request, 5))
                return;
            const unsigned char answer[4] = {0xD9, 0x06, 0xDF, 0x21};
            send(s, answer, 4, MSG_NOSIGNAL);
            std::string memory(size, '\0');
            for (size_t i = 0; i < size; ++i)
                memory[i] = static_cast<char>(i * 13);
            send(s, memory.data(), memory.size(), MSG_NOSIGNAL);
            // Silent until the reader lets go.
            unsigned char rest;
            while (!done && recv(s, &rest, 1, 0) > 0) {
            }
        });
        TNastaveni settings = TcpSettings(responder.Port());
        settings.PortWritePause = 0;
        TPort port;
        ServiceLink::Open(port, settings, ServiceLink::Command::MemoryDump, "ECR 707T/707TF");
        MemoryDump dump(port);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> blocks = dump.Read();
        const double wall = Seconds(std::chrono::steady_clock::now() - start);
        done = true;
        port.Close();
        size_t got = 0;
        for (const std::string &block : blocks)
            got += block.size();
        if (got != size)
            state.SkipWithError("dump incomplete");
        state.counters["wall_s"] = wall;
        state.counters["wall_less_silence_s"] = wall - MemoryDump::kSilenceMs / 1000.0;
        state.counters["blocks"] = static_cast<double>(blocks.size());
    }
}

} // namespace

BENCHMARK(BM_FirmwareUploadTcp)->Args({20000, 0})->Args({20000, 1})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MemoryDumpTcp)->Arg(1 << 20)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
