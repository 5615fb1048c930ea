/*
 * Checks the archive stream layer. DeflateStream output is inflated again by TDecompressStream and
 * judged by a Python zlib run. The memory, file, store and CRC streams are tested for growth,
 * errors, seeking, checksums and cancelling. Data goes from a TMemoryStream32 filled by Fill into
 * the stream under test, and Contents reads the result back as bytes. The tests share no state:
 * each builds its own streams, and the ulimit test restores the process limit and signal handler
 * before it checks anything.
 */
#include "ArcTestUtil.h"

#include "archive/ArcStreams.h"
#include "archive/EArcError.h"
#include "archive/TCalcStreamCRC.h"
#include "archive/TCompressStream.h"
#include "archive/TDecompressStream.h"
#include "archive/TFileStream32.h"
#include "archive/TMemoryStream32.h"
#include "archive/TStoreStream.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sstream>
#include <zlib.h>

using namespace archive;
using arctest::TempFolder;

namespace {

// Copies Size() bytes from the start of the buffer, whatever the current position is, so it can be
// called right after a write without rewinding.
std::string Contents(const TMemoryStream32 &m)
{
    return std::string(reinterpret_cast<const char *>(m.Memory()), static_cast<std::size_t>(m.Size()));
}

// Clear drops the old contents first. The final rewind matters because WriteBuffer leaves the
// position at the end, where a reader would see no bytes.
void Fill(TMemoryStream32 &m, const std::string &bytes)
{
    m.Clear();
    m.WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    m.SetPosition(0);
}

// Window bits -15 selects raw deflate, with no zlib header or trailer, matching what DeflateStream
// is asked to write. Reads repeat until Read returns 0. A negative result is an error code and
// becomes an exception carrying that number.
std::string InflateAll(const std::string &deflated, int chunk = 65536)
{
    TMemoryStream32 source;
    Fill(source, deflated);
    TDecompressStream inflater(source, -15);
    std::string out;
    std::string buf(static_cast<std::size_t>(chunk), '\0');
    for (;;) {
        const std::int32_t n = inflater.Read(buf.data(), chunk);
        if (n < 0)
            throw std::runtime_error("inflate error " + std::to_string(n));
        if (n == 0)
            break;
        out.append(buf.data(), static_cast<std::size_t>(n));
    }
    return out;
}

// One test input: name labels traces and temporary file names, and bytes is the content.
struct Input {
    const char *name;
    std::string bytes;
};

// Deterministic inputs. The three sizes sit one, two and three bytes below 131072 (0x20000), and
// each random input has its own seed. The zeros and the text compress well, while the random data
// does not.
std::vector<Input> Inputs()
{
    return {{"empty", ""},
            {"one", "A"},
            {"131069", arctest::RandomBytes(131069, 1)},
            {"131070", arctest::RandomBytes(131070, 2)},
            {"131071", arctest::RandomBytes(131071, 3)},
            {"random1M", arctest::RandomBytes(1 << 20, 4)},
            {"zeros5M", std::string(5 << 20, '\0')},
            {"text300K", arctest::TextBytes(300000)}};
}

} // namespace

// Every input at levels F, N and X: deflated by DeflateStream, judged by Python's zlib
// (raw inflate and crc32), and inflated back by our own TDecompressStream.
TEST(ArcStreams, DeflateRoundTripsJudgedByPythonZlib)
{
    TempFolder dir;
    const std::vector<Input> inputs = Inputs();
    std::ostringstream script;
    script << "import zlib\n";
    struct Result {
        std::string deflated;
        std::uint32_t crc;
    };
    std::vector<Result> results;
    for (const Input &in : inputs) {
        // Levels 1, 2 and 3. std::to_string prints the uint8_t as a number because it is promoted
        // to int, so file names end in 1, 2 or 3.
        for (std::uint8_t level : {1, 2, 3}) {
            TMemoryStream32 source, target;
            Fill(source, in.bytes);
            TMemberStreamRec member;
            // The starting value is not the CRC of anything. The later comparison with zlib.crc32
            // shows that DeflateStream replaces it with the CRC of the source.
            std::uint32_t crc = 0x12345678;
            ASSERT_TRUE(DeflateStream(source, target, member, crc, level, {}, -15));
            const std::string deflated = Contents(target);
            SCOPED_TRACE(std::string(in.name) + " level " + std::to_string(level));
            EXPECT_EQ(InflateAll(deflated), in.bytes);
            const std::string file = dir / (std::string(in.name) + std::to_string(level));
            testing_env::WriteFile(file + ".in", in.bytes);
            testing_env::WriteFile(file + ".z", deflated);
            // The script prints one line per deflate: 1 when Python's raw inflate gives back the
            // input, followed by Python's crc32 of the input.
            script << "d=open('" << file << ".z','rb').read(); s=open('" << file << ".in','rb').read()\n"
                   << "print(int(zlib.decompress(d,-15)==s), zlib.crc32(s))\n";
            results.push_back({deflated, crc});
        }
    }
    std::istringstream answers(arctest::Python(script.str()));
    // Results were pushed three per input, in input order, so entry i belongs to inputs[i / 3] at
    // level index i % 3. For example, entry 7 is input 2, the 131069 bytes, at its second level.
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(std::string(inputs[i / 3].name) + " #" + std::to_string(i % 3));
        int same = 0;
        std::uint32_t pyCrc = 0;
        ASSERT_TRUE(answers >> same >> pyCrc) << "Python did not answer";
        EXPECT_EQ(same, 1);
        EXPECT_EQ(results[i].crc, pyCrc);
    }
}

TEST(ArcStreams, EmptySourceGivesTheTwoByteStreamAndCrcZero)
{
    TMemoryStream32 source, target;
    TMemberStreamRec member;
    // Even an empty source yields a complete stream of exactly two bytes, and the CRC becomes 0
    // instead of keeping 0xDEADBEEF.
    std::uint32_t crc = 0xDEADBEEF;
    ASSERT_TRUE(DeflateStream(source, target, member, crc, 2, {}, -15));
    EXPECT_EQ(Contents(target), std::string("\x03\x00", 2));
    EXPECT_EQ(crc, 0u);
}

TEST(ArcStreams, InflateStopsAtTheMemberAndLeavesTheSourceAfterIt)
{
    const std::string text = arctest::TextBytes(200000);
    TMemoryStream32 source, packed;
    Fill(source, text);
    TMemberStreamRec member;
    std::uint32_t crc = 0;
    ASSERT_TRUE(DeflateStream(source, packed, member, crc, 2, {}, -15));
    const std::string deflated = Contents(packed);
    // The trailer stands for the archive data that follows the member; inflating must not consume
    // it.
    const std::string trailer = "PK\x01\x02 and the rest of the archive";

    TMemoryStream32 archive;
    Fill(archive, "HEAD" + deflated + trailer);
    // Skips the four HEAD bytes so the inflater starts at the member itself.
    archive.SetPosition(4);
    std::string out, buf(1000, '\0');
    {
        TDecompressStream inflater(archive, -15);
        std::int32_t n;
        while ((n = inflater.Read(buf.data(), 1000)) > 0)
            out.append(buf.data(), static_cast<std::size_t>(n));
        EXPECT_EQ(n, 0);
        EXPECT_TRUE(inflater.AtEnd());
        EXPECT_EQ(inflater.Read(buf.data(), 1000), 0) << "reads after the end give 0";
    }
    EXPECT_EQ(out, text);
    // Checked after the inflater is gone. The source sits exactly after the deflated bytes, at 4 +
    // deflated.size(), so input read ahead but not used was given back and the trailer can be read
    // next.
    EXPECT_EQ(archive.GetPosition(), static_cast<std::int64_t>(4 + deflated.size()));
}

TEST(ArcStreams, InflateReportsFewerBytesAndErrorsInsteadOfStaleData)
{
    TMemoryStream32 source, packed;
    Fill(source, std::string(10, 'x'));
    TMemberStreamRec member;
    std::uint32_t crc = 0;
    ASSERT_TRUE(DeflateStream(source, packed, member, crc, 2, {}, -15));
    const std::string deflated = Contents(packed);
    {
        TMemoryStream32 src;
        Fill(src, deflated);
        TDecompressStream inflater(src, -15);
        std::string buf(100, '?');
        // The buffer has room for 100 bytes, but only the 10 inflated bytes are reported.
        EXPECT_EQ(inflater.Read(buf.data(), 100), 10) << "only what came out";
    }
    {
        TMemoryStream32 src;
        // Dropping the last byte leaves a stream with no proper end.
        Fill(src, deflated.substr(0, deflated.size() - 1));
        TDecompressStream inflater(src, -15);
        std::string buf(100, '?');
        std::int32_t n = inflater.Read(buf.data(), 100);
        while (n > 0)
            n = inflater.Read(buf.data(), 100);
        EXPECT_LT(n, 0) << "a truncated stream is an error, not an end";
    }
    {
        TMemoryStream32 src;
        Fill(src, std::string("\x07\xFF\xFF\xFF", 4)); // block type 3
        TDecompressStream inflater(src, -15);
        std::string buf(100, '?');
        // The zlib error code itself comes back as Read's result.
        EXPECT_EQ(inflater.Read(buf.data(), 100), Z_DATA_ERROR);
    }
}

TEST(ArcStreams, DecompressSeeksForwardOnlyAndRestarts)
{
    const std::string text = arctest::TextBytes(50000);
    TMemoryStream32 source, packed;
    Fill(source, text);
    TMemberStreamRec member;
    std::uint32_t crc = 0;
    ASSERT_TRUE(DeflateStream(source, packed, member, crc, 3, {}, -15));
    packed.SetPosition(0);
    TDecompressStream inflater(packed, -15);
    // Seek origin 0 counts from the start and origin 1 from the current position. A forward seek
    // inflates and discards data up to the target.
    EXPECT_EQ(inflater.Seek(10000, 0), 10000);
    EXPECT_EQ(inflater.Seek(-50, 1), 10000) << "backwards changes nothing";
    char c = 0;
    ASSERT_EQ(inflater.Read(&c, 1), 1);
    EXPECT_EQ(c, text[10000]);
    // Seeking back to the start is allowed and restarts inflation, as the next byte, text[0],
    // shows.
    EXPECT_EQ(inflater.Seek(0, 0), 0);
    ASSERT_EQ(inflater.Read(&c, 1), 1);
    EXPECT_EQ(c, text[0]);
}

TEST(ArcStreams, WriteToAFullDiskRaisesDiskFull)
{
    // On Linux every write to /dev/full fails with ENOSPC, which WriteBuffer reports as the
    // EArcError checked below.
    TFileStream32 full("/dev/full", TFileStream32::fmOpenWrite);
    ASSERT_GE(full.Handle(), 0);
    const std::string data(1000, 'a');
    try {
        full.WriteBuffer(data.data(), 1000);
        FAIL() << "no exception";
    } catch (const EArcError &e) {
        EXPECT_EQ(e.MessageId, 25160);
        EXPECT_STREQ(e.what(), "Disk full");
    }
    // The compress stream passes the same error on.
    TMemoryStream32 source;
    // 300000 random bytes barely compress, so DeflateStream has output to write and meets the same
    // failure, which it lets through as an exception.
    Fill(source, arctest::RandomBytes(300000, 9));
    TMemberStreamRec member;
    std::uint32_t crc = 0;
    EXPECT_THROW(DeflateStream(source, full, member, crc, 2, {}, -15), EArcError);
}

// A write stopped by the file-size limit (ulimit -f) is no full disk: it says the limit.
TEST(ArcStreams, WriteBeyondTheFileSizeLimitRaisesTheLimitNotDiskFull)
{
    arctest::TempFolder dir;
    TFileStream32 out(dir / "limited.bin", TFileStream32::fmCreate);
    ASSERT_GE(out.Handle(), 0);
    const std::string data(10000, 'a');
    // SIGXFSZ must be ignored because its default action ends the process when a write passes
    // RLIMIT_FSIZE. Ignored, it lets the write fail with EFBIG instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit lowered = old;
    // Only the soft limit is lowered, to 4096, which is below the 10000 bytes written.
    lowered.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &lowered);
    int id = 0;
    std::string text;
    try {
        out.WriteBuffer(data.data(), static_cast<std::int32_t>(data.size()));
    } catch (const EArcError &e) {
        id = e.MessageId;
        text = e.what();
    }
    // The limit and the old handler are restored before any expectation runs, so a failed check
    // cannot leave the process limited.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(id, 25121);
    EXPECT_EQ(text, "File size limit reached");
}

TEST(ArcStreams, FileStreamOnAMissingFileHasANegativeHandle)
{
    TempFolder dir;
    TFileStream32 missing(dir / "missing.zip", TFileStream32::fmOpenRead);
    EXPECT_LT(missing.Handle(), 0);
    char c;
    // Read reports 0 bytes without throwing, while ReadBuffer, which needs the full count, throws.
    EXPECT_EQ(missing.Read(&c, 1), 0);
    EXPECT_THROW(missing.ReadBuffer(&c, 1), EArcError);
}

TEST(ArcStreams, MemoryStreamGrowsIn8192ByteSteps)
{
    struct Case {
        std::int32_t asked, capacity;
    } cases[] = {{1, 8192}, {8192, 8192}, {8193, 16384}, {100000, 106496}, {0, 0}};
    for (const Case &c : cases) {
        TMemoryStream32 m;
        m.SetCapacity(c.asked);
        EXPECT_EQ(m.Capacity(), c.capacity) << c.asked;
    }
    TMemoryStream32 m;
    m.SetSize(100); // size 100: a capacity equal to the size is taken as it is
    m.SetCapacity(100);
    EXPECT_EQ(m.Capacity(), 100);
    m.SetPosition(0);
    // Writing inside the existing size does not change the size.
    m.WriteBuffer("0123456789", 10);
    EXPECT_EQ(m.Size(), 100);
    m.SetPosition(95);
    char buf[10];
    EXPECT_EQ(m.Read(buf, 10), 5) << "reads stop at the size";
    // 2^33 is outside the range this 32-bit stream accepts, so Seek throws.
    EXPECT_THROW(m.Seek(static_cast<std::int64_t>(1) << 33, 0), EArcError);
}

TEST(ArcStreams, StoreAndCalcStreamsComputeTheSameChecksums)
{
    const std::string data = arctest::TextBytes(250000);
    // The reference value is zlib's crc32, starting from 0, over all of data.
    const auto crc32Of = [&] {
        return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(data.data()), static_cast<uInt>(data.size())));
    };
    TMemoryStream32 source, target;
    Fill(source, data);
    std::int64_t remaining = static_cast<std::int64_t>(data.size());
    TMemberStreamRec member;
    // The store stream counts this value down by the bytes it writes, ending at 0.
    member.Remaining = &remaining;
    {
        TStoreStream store(target, member, TCustomStream::Crc32);
        store.CopyFrom(source, 0);
        // CrcRegister holds the CRC before the final inversion, so it is XORed with 0xFFFFFFFF to
        // compare with zlib.
        EXPECT_EQ(store.CrcRegister() ^ 0xFFFFFFFFu, crc32Of());
        EXPECT_EQ(remaining, 0);
    }
    EXPECT_EQ(Contents(target), data);
    EXPECT_EQ(CalcStreamCRC(source, member, {}, 0) ^ 0xFFFFFFFFu, crc32Of());
    // CalcStreamCRC hands the source back at position 0.
    EXPECT_EQ(source.GetPosition(), 0);
    {
        TMemoryStream32 digits, sink;
        Fill(digits, "123456789");
        TStoreStream store(sink, member, TCustomStream::Crc16);
        store.CopyFrom(digits, 0);
        EXPECT_EQ(store.CrcRegister(), 0xBB3Du) << "CRC-16/ARC check value";
    }
}

TEST(ArcStreams, CancelStopsCopyFromBeforeTheNextChunk)
{
    const std::string data = arctest::RandomBytes(1 << 20, 5);
    TMemoryStream32 source, target;
    Fill(source, data);
    bool cancel = false;
    int chunks = 0;
    target.Cancel = &cancel;
    // Pump runs once per chunk. The third call sets cancel, and CopyFrom stops before that chunk,
    // so 2 * 0x20000 = 262144 bytes are copied and the target is exactly that size.
    target.Pump = [&] {
        if (++chunks == 3)
            cancel = true;
    };
    const std::int64_t copied = target.CopyFrom(source, 0);
    EXPECT_EQ(copied, 2 * 0x20000);
    EXPECT_EQ(target.Size(), 2 * 0x20000);

    // The writer's deflate call reports the cancel as false.
    TMemoryStream32 packed;
    bool cancel2 = false;
    TMemberStreamRec member;
    member.Cancel = &cancel2;
    std::uint32_t crc = 0;
    int pumps = 0;
    // The pump passed last is called while deflating. Its second call sets the flag that
    // member.Cancel points to, and DeflateStream then returns false.
    EXPECT_FALSE(DeflateStream(source, packed, member, crc, 2, {}, -15, [&] {
        if (++pumps == 2)
            cancel2 = true;
    }));
}
