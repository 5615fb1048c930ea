// Throughput of the decoders for the older ZIP methods. Deflate64: the 64 MiB mixed file
// packed by "7zz -mm=Deflate64", decoded by ArcInflate (64 KB window) against "unzip -p" of
// the same archive in the same run (wall time of the whole unzip run, manual time). Also
// ArcInflate in 32 KB mode against zlib on one raw deflate stream, and explode and unshrink
// on a 4 MiB part of the file (members made by the test-side encoders).
#include "MixedData.h"
#include "archive/ArcExplode.h"
#include "archive/ArcInflate.h"
#include "archive/ArcUnshrink.h"

#include "../../tests/archive/LegacyEncoders.cpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <zlib.h>

using namespace archive;

namespace {

const std::size_t FileSize = 64u << 20;

const std::string &Data()
{
    static const std::string data = MixedData(FileSize);
    return data;
}

std::string Folder()
{
    static const std::string dir = [] {
        std::string d = "/tmp/vitm_bench_dec_" + std::to_string(::getpid());
        std::system(("mkdir -p " + d).c_str());
        return d;
    }();
    return dir;
}

// The Deflate64 archive and its raw member.
const std::string &Deflate64Member()
{
    static const std::string member = [] {
        std::ofstream(Folder() + "/mixed.bin", std::ios::binary).write(Data().data(), static_cast<std::streamsize>(Data().size()));
        std::system(("cd " + Folder() + " && 7zz a -tzip -mm=Deflate64 d64.zip mixed.bin >/dev/null").c_str());
        std::ifstream in(Folder() + "/d64.zip", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string zip = ss.str();
        if (zip.size() < 30)
            return std::string();
        auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(zip[at]) | static_cast<std::uint8_t>(zip[at + 1]) << 8); };
        const std::uint32_t csize = u16(18) | u16(20) << 16;
        return zip.substr(30 + u16(26) + u16(28), csize);
    }();
    return member;
}

bool RunDecoder(const std::string &member, std::uint64_t size, std::uint16_t flags, int which)
{
    ArcDecoderContext ctx;
    std::size_t at = 0;
    ctx.CompressedSize = member.size();
    ctx.UncompressedSize = size;
    ctx.Flags = flags;
    ctx.Read = [&](std::uint8_t *buf, std::int32_t n) {
        const std::size_t k = std::min(static_cast<std::size_t>(n), member.size() - at);
        std::memcpy(buf, member.data() + at, k);
        at += k;
        return static_cast<std::int32_t>(k);
    };
    ctx.Write = [](const std::uint8_t *, std::size_t) { return true; };
    switch (which) {
    case 1:
        return ArcUnshrink(ctx);
    case 6:
        return ArcExplode(ctx);
    case 9:
        return ArcInflate(ctx, true);
    default:
        return ArcInflate(ctx, false);
    }
}

void BM_ArcInflateDeflate64(benchmark::State &state)
{
    const std::string &member = Deflate64Member();
    for (auto _ : state)
        if (!RunDecoder(member, FileSize, 0, 9))
            state.SkipWithError("decode failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}
BENCHMARK(BM_ArcInflateDeflate64)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnzipDeflate64(benchmark::State &state)
{
    Deflate64Member();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = std::system(("unzip -p " + Folder() + "/d64.zip > /dev/null").c_str());
        const auto t1 = std::chrono::steady_clock::now();
        if (rc != 0)
            state.SkipWithError("unzip failed");
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}
BENCHMARK(BM_UnzipDeflate64)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

const std::string &RawDeflate()
{
    static const std::string out = [] {
        z_stream zs{};
        deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::string o(deflateBound(&zs, FileSize), '\0');
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Data().data()));
        zs.avail_in = static_cast<uInt>(FileSize);
        zs.next_out = reinterpret_cast<Bytef *>(o.data());
        zs.avail_out = static_cast<uInt>(o.size());
        deflate(&zs, Z_FINISH);
        o.resize(zs.total_out);
        deflateEnd(&zs);
        return o;
    }();
    return out;
}

void BM_ArcInflate32K(benchmark::State &state)
{
    RawDeflate();
    for (auto _ : state)
        if (!RunDecoder(RawDeflate(), FileSize, 0, 8))
            state.SkipWithError("decode failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}
BENCHMARK(BM_ArcInflate32K)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ZlibInflate(benchmark::State &state)
{
    RawDeflate();
    std::string out(1 << 16, '\0');
    for (auto _ : state) {
        z_stream zs{};
        inflateInit2(&zs, -15);
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(RawDeflate().data()));
        zs.avail_in = static_cast<uInt>(RawDeflate().size());
        int rc;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = static_cast<uInt>(out.size());
            rc = inflate(&zs, Z_NO_FLUSH);
        } while (rc == Z_OK);
        if (zs.total_out != FileSize)
            state.SkipWithError("zlib failed");
        inflateEnd(&zs);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond)->Iterations(3);

const std::size_t SmallSize = 4u << 20;

void BM_ArcExplode(benchmark::State &state)
{
    static const std::string member = legacy::Implode(Data().substr(0, SmallSize), 6);
    for (auto _ : state)
        if (!RunDecoder(member, SmallSize, 6, 6))
            state.SkipWithError("decode failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SmallSize));
}
BENCHMARK(BM_ArcExplode)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArcUnshrink(benchmark::State &state)
{
    static const std::string member = legacy::Shrink(Data().substr(0, SmallSize));
    for (auto _ : state)
        if (!RunDecoder(member, SmallSize, 0, 1))
            state.SkipWithError("decode failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SmallSize));
}
BENCHMARK(BM_ArcUnshrink)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::system(("rm -rf " + Folder()).c_str());
    return 0;
}
