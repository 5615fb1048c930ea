// Extracting many small files, as a restore of a large backup does: TUnZip against Info-ZIP's
// "unzip -o -q -d" on the same generated tree of 18,000 files (about 105 MB in 120 folders,
// sizes from 0.5 to 12 KiB, register-like text and random bytes), deflated by "zip -6", in the
// same run. Every round extracts over the files the round before left, as a restore replaces
// receipt files. The Info-ZIP figure is the wall time of the whole program run (manual time);
// ours is the wall time of Extract, with and without the one sync at the end that the receipt
// restore asks for.
#include "CommandSeconds.h"
#include "MixedData.h"
#include "archive/TUnZip.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace archive;

namespace {

const int FileCount = 18000;
const int FolderCount = 120;

const std::string &Folder()
{
    static const std::string dir = [] {
        const std::string d = "/tmp/vitm_bench_many_" + std::to_string(::getpid());
        std::system(("rm -rf " + d + " && mkdir -p " + d + "/src").c_str());
        const std::string pool = MixedData(16u << 20);
        std::mt19937 gen(7);
        for (int f = 0; f < FolderCount; ++f)
            std::system(("mkdir -p " + d + "/src/f" + std::to_string(f)).c_str());
        for (int i = 0; i < FileCount; ++i) {
            const std::size_t size = 512 + gen() % (12 * 1024);
            const std::size_t at = gen() % (pool.size() - size);
            std::ofstream(d + "/src/f" + std::to_string(i % FolderCount) + "/Uctenky_" + std::to_string(i) + ".bin",
                          std::ios::binary)
                .write(pool.data() + at, static_cast<std::streamsize>(size));
        }
        std::system(("cd " + d + "/src && zip -q -r -6 ../many.zip . && sync").c_str());
        return d;
    }();
    return dir;
}

void RestoreOurs(benchmark::State &state, bool sync)
{
    const std::string out = Folder() + (sync ? "/ours_sync" : "/ours");
    for (auto _ : state) {
        TUnZip unzip;
        unzip.UseStoredDirs = true;
        unzip.SyncWhenDone = sync;
        unzip.SetArchiveFile(Folder() + "/many.zip");
        unzip.SetExtractDir(out);
        if (unzip.Extract() != FileCount)
            state.SkipWithError("extract failed");
    }
    state.counters["files"] = FileCount;
}

void RestoreInfoZip(benchmark::State &state)
{
    const std::string out = Folder() + "/infozip";
    for (auto _ : state) {
        const double s = CommandSeconds("unzip -o -q " + Folder() + "/many.zip -d " + out);
        if (s < 0)
            state.SkipWithError("unzip failed");
        state.SetIterationTime(s);
    }
    state.counters["files"] = FileCount;
}

} // namespace

BENCHMARK(RestoreInfoZip)->Name("ManyFiles/unzip")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(RestoreOurs, plain, false)->Name("ManyFiles/TUnZip")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(RestoreOurs, sync, true)->Name("ManyFiles/TUnZip+sync")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Folder();
    benchmark::RunSpecifiedBenchmarks();
    std::system(("rm -rf " + Folder()).c_str());
    return 0;
}
