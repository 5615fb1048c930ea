// Throughput of the member streams on a 64 MiB mixed file (random, text and zero blocks):
// DeflateStream at level N (zlib 6) and TDecompressStream on its output, against Python's
// zlib (raw deflate, window bits -15, level 6) on the same input in the same run. The Python
// figures come from one timed run each (manual time).
#include "MixedData.h"
#include "archive/ArcStreams.h"
#include "archive/TDecompressStream.h"
#include "archive/TMemoryStream32.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace archive;

namespace {

const std::size_t FileSize = 64u << 20;

const std::string &Input()
{
    static const std::string data = ::MixedData(FileSize);
    return data;
}

std::string DataFile()
{
    static const std::string path = [] {
        const std::string p = "/tmp/vitm_bench_mixed_" + std::to_string(::getpid()) + ".bin";
        std::ofstream(p, std::ios::binary).write(Input().data(), static_cast<std::streamsize>(FileSize));
        return p;
    }();
    return path;
}

void Load(TMemoryStream32 &m, const std::string &bytes)
{
    m.Clear();
    m.WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    m.SetPosition(0);
}

const std::string &Deflated()
{
    static const std::string out = [] {
        TMemoryStream32 source, target;
        Load(source, Input());
        TMemberStreamRec member;
        std::uint32_t crc = 0;
        DeflateStream(source, target, member, crc, 2, {}, -15);
        return std::string(reinterpret_cast<const char *>(target.Memory()), static_cast<std::size_t>(target.Size()));
    }();
    return out;
}

void BM_DeflateStreamLevelN(benchmark::State &state)
{
    TMemoryStream32 source;
    Load(source, Input());
    for (auto _ : state) {
        TMemoryStream32 target;
        TMemberStreamRec member;
        std::uint32_t crc = 0;
        DeflateStream(source, target, member, crc, 2, {}, -15);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}
// Best of three, as the Python figures are.
double Min(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }
BENCHMARK(BM_DeflateStreamLevelN)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ComputeStatistics("min", Min);

void BM_DecompressStream(benchmark::State &state)
{
    TMemoryStream32 packed;
    Load(packed, Deflated());
    std::string out(1 << 17, '\0');
    for (auto _ : state) {
        packed.SetPosition(0);
        TDecompressStream inflater(packed, -15);
        std::int64_t total = 0;
        std::int32_t n;
        while ((n = inflater.Read(out.data(), static_cast<std::int32_t>(out.size()))) > 0)
            total += n;
        if (total != static_cast<std::int64_t>(FileSize))
            state.SkipWithError("inflate gave the wrong size");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}
BENCHMARK(BM_DecompressStream)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ComputeStatistics("min", Min);

double PythonSeconds(const std::string &op)
{
    const std::string packed = DataFile() + ".z";
    std::ofstream(packed, std::ios::binary).write(Deflated().data(), static_cast<std::streamsize>(Deflated().size()));
    const std::string cmd =
        "python3 -c \"import zlib,time\n"
        "d=open('" + DataFile() + "','rb').read(); z=open('" + packed + "','rb').read()\n"
        "best=1e9\n"
        "for i in range(3):\n"
        "  t=time.perf_counter()\n"
        "  if '" + op + "'=='deflate':\n"
        "    c=zlib.compressobj(6,zlib.DEFLATED,-15); o=c.compress(d)+c.flush()\n"
        "  else:\n"
        "    o=zlib.decompress(z,-15)\n"
        "  best=min(best,time.perf_counter()-t)\n"
        "print(best)\"";
    FILE *p = ::popen(cmd.c_str(), "r");
    double seconds = -1;
    if (p) {
        if (std::fscanf(p, "%lf", &seconds) != 1)
            seconds = -1;
        ::pclose(p);
    }
    return seconds;
}

void PythonBench(benchmark::State &state, const std::string &op)
{
    const double seconds = PythonSeconds(op);
    for (auto _ : state) {
        if (seconds <= 0) {
            state.SkipWithError("Python did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}

void BM_PythonZlibDeflateLevel6(benchmark::State &state) { PythonBench(state, "deflate"); }
BENCHMARK(BM_PythonZlibDeflateLevel6)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PythonZlibInflate(benchmark::State &state) { PythonBench(state, "inflate"); }
BENCHMARK(BM_PythonZlibInflate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(DataFile().c_str());
    std::remove((DataFile() + ".z").c_str());
    return 0;
}
