// The writer and the reader against Info-ZIP on the same 64 MiB mixed file in the same run:
// TZip at level N against "zip -q -6" and at X against "zip -q -9"; TUnZip on the "zip -6"
// archive and on a stored one against "unzip -o -q -d". The Info-ZIP figures are the wall time
// of the whole program run (manual time).
#include "CommandSeconds.h"
#include "MixedData.h"
#include "archive/TUnZip.h"
#include "archive/TZip.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace archive;

namespace {

const std::size_t FileSize = 64u << 20;

const std::string &Folder()
{
    static const std::string dir = [] {
        const std::string d = "/tmp/vitm_bench_zip_" + std::to_string(::getpid());
        std::system(("mkdir -p " + d + "/src").c_str());
        const std::string s = MixedData(FileSize);
        std::ofstream(d + "/src/mixed.bin", std::ios::binary).write(s.data(), static_cast<std::streamsize>(s.size()));
        std::system(("cd " + d + "/src && zip -q -6 ../z6.zip mixed.bin && zip -q -0 ../z0.zip mixed.bin").c_str());
        return d;
    }();
    return dir;
}

void ZipOurs(benchmark::State &state, TDeflateType level)
{
    Folder();
    for (auto _ : state) {
        std::system(("rm -f " + Folder() + "/ours.zip").c_str());
        TZip zip;
        zip.SetArchiveFile(Folder() + "/ours.zip");
        zip.FileSpec = {Folder() + "/src/mixed.bin"};
        zip.DeflateType = level;
        if (zip.Compress() != 1)
            state.SkipWithError("compress failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}

void ZipInfo(benchmark::State &state, const char *level)
{
    Folder();
    for (auto _ : state) {
        std::system(("rm -f " + Folder() + "/iz.zip").c_str());
        const double s = CommandSeconds("cd " + Folder() + "/src && zip -q " + level + " ../iz.zip mixed.bin");
        if (s < 0)
            state.SkipWithError("zip failed");
        state.SetIterationTime(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}

void UnzipOurs(benchmark::State &state, const char *archive)
{
    Folder();
    for (auto _ : state) {
        std::system(("rm -rf " + Folder() + "/out1").c_str());
        TUnZip unzip;
        unzip.SetArchiveFile(Folder() + "/" + archive);
        unzip.SetExtractDir(Folder() + "/out1");
        if (unzip.Extract() != 1)
            state.SkipWithError("extract failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}

void UnzipInfo(benchmark::State &state, const char *archive)
{
    Folder();
    for (auto _ : state) {
        std::system(("rm -rf " + Folder() + "/out2").c_str());
        const double s = CommandSeconds("unzip -o -q -d " + Folder() + "/out2 " + Folder() + "/" + archive);
        if (s < 0)
            state.SkipWithError("unzip failed");
        state.SetIterationTime(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}

void BM_TZipLevelN(benchmark::State &s) { ZipOurs(s, dtDeflateN); }
void BM_InfoZip6(benchmark::State &s) { ZipInfo(s, "-6"); }
void BM_TZipLevelX(benchmark::State &s) { ZipOurs(s, dtDeflateX); }
void BM_InfoZip9(benchmark::State &s) { ZipInfo(s, "-9"); }
void BM_TUnZipDeflated(benchmark::State &s) { UnzipOurs(s, "z6.zip"); }
void BM_InfoUnzipDeflated(benchmark::State &s) { UnzipInfo(s, "z6.zip"); }
void BM_TUnZipStored(benchmark::State &s) { UnzipOurs(s, "z0.zip"); }
void BM_InfoUnzipStored(benchmark::State &s) { UnzipInfo(s, "z0.zip"); }
BENCHMARK(BM_TZipLevelN)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_InfoZip6)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TZipLevelX)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InfoZip9)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TUnZipDeflated)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InfoUnzipDeflated)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TUnZipStored)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InfoUnzipStored)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::system(("rm -rf " + Folder()).c_str());
    return 0;
}
