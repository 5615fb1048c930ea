// Converting a card-reader file of 65535 lines (the most its count can hold) into a journal
// file, beside writing the same lines with TDataStream alone.
#include "model/formats/TDataStream.h"
#include "records/journal/SrrFile.h"
#include "records/journal/SrrToJournalConverter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The line count is stored in two bytes of the file, so 65535 is the largest count it can hold.
constexpr int kLines = 65535;
constexpr std::uint8_t kStart = 0x20; // the key that plain bytes 10 20 30 41 select
// The key grows by this much after each byte, wrapping modulo 256. It therefore returns to kStart
// after 16 bytes.
constexpr std::uint8_t kStep = 0x10;

// Adds a rolling key to each byte, restarting at kStart on every call, so each piece is scrambled
// on its own. For example, "AB" becomes 0x41+0x20 = 0x61 and 0x42+0x30 = 0x72.
std::string Scrambled(const std::string &plain)
{
    std::string out = plain;
    std::uint8_t key = kStart;
    for (char &c : out) {
        c = static_cast<char>(static_cast<std::uint8_t>(c) + key);
        key = static_cast<std::uint8_t>(key + kStep);
    }
    return out;
}

// A 512TF card (code 12): receipts of a sale with a padded PLU line, a total and an end line.
struct Fixture {
    QTemporaryDir dir;
    std::string source;
    std::string target;
    std::vector<std::string> lines; // the journal file's lines, for the plain write

    Fixture()
    {
        // The length is given explicitly because the bytes contain NULs; without it the string
        // would end at the first NUL. These 8 bytes stay unscrambled.
        std::string head("\0\0\x10\x20\x30\x41\0\x0C", 8);
        std::string rest = "S0000042";
        rest += std::string("\x25\x03\x14\x06\x10\x20\x30", 7) + "N" + std::string(6, '\0');
        // The count is written low byte first: 65535 gives 0xFF and then 0xFF.
        rest += static_cast<char>(kLines & 0xFF);
        rest += static_cast<char>(kLines >> 8);
        rest += std::string("\x25\x03\x01\x07\x08\x05\x25\x03\x14\x06\x09\x59", 12);
        std::string header = "FIRMA NOVAK             ";
        // The header is padded with zero bytes to a fixed 384 bytes.
        header.resize(384, '\0');
        // The rest and the header are scrambled as one run, so the key carries over from the rest
        // into the header.
        std::string bytes = head + Scrambled(rest + header);
        const std::pair<std::uint8_t, std::string> receipt[] = {
            {0x40, "PRODEJ           0001"},
            {0x05, "ROHLIK SVATECNI        \xFF\x05" "00001234    2 ks      12.50 A"},
            {0x20, "CELKEM                 25.00  "},
            {0x80, "14.03.2025 10:20  0001"},
        };
        // Each line is a type byte, a length byte, then its scrambled text. Cycling through the
        // four lines gives 16383 full receipts plus three lines.
        for (int i = 0; i < kLines; ++i) {
            const auto &[type, text] = receipt[i % 4];
            bytes += static_cast<char>(type);
            bytes += static_cast<char>(text.size());
            bytes += Scrambled(text);
        }
        source = dir.filePath(QStringLiteral("card.srr")).toStdString();
        target = dir.filePath(QStringLiteral("card.zur")).toStdString();
        QFile file(QString::fromStdString(source));
        // If the file cannot be opened, nothing is written and the conversions below work on a
        // missing file.
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        // What the conversion writes, for the plain write below.
        SrrToJournalConverter::Convert(source, target);
        // Reads the converter's output back so that BM_WriteSameLinesOnly can write exactly the
        // same lines.
        TDataStream stream(target, 0);
        stream.OpenRead();
        while (!stream.AtEnd())
            lines.push_back(stream.ReadLine());
    }
};

Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_ConvertCardFile(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        // Each iteration reads the card file and writes the target again, so both are inside the
        // measured time.
        const std::vector<std::string> viewer = SrrToJournalConverter::Convert(f.source, f.target);
        // 7 + 1 + 65535 = 65543 lines are expected. Any other count marks the run as failed.
        if (viewer.size() != 7 + 1 + kLines)
            state.SkipWithError("lines lost");
        benchmark::DoNotOptimize(viewer);
    }
}

void BM_ReadCardFileOnly(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        // Only loading and parsing, with no journal output: the reading share of the conversion.
        const SrrFile::Contents contents = SrrFile::Read(SrrFile::LoadBytes(f.source));
        benchmark::DoNotOptimize(contents);
    }
}

void BM_WriteSameLinesOnly(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        // Overwrites the converter's target file with the lines it produced earlier.
        TDataStream stream(f.target, 0);
        stream.OpenWrite();
        for (const std::string &line : f.lines)
            stream.WriteLine(line);
        stream.Close();
    }
    // Reports how many lines each iteration wrote.
    state.counters["lines"] = static_cast<double>(f.lines.size());
}

BENCHMARK(BM_ConvertCardFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCardFileOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameLinesOnly)->Unit(benchmark::kMillisecond);

} // namespace

// The QCoreApplication is created before the fixture makes its temporary folder and files.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
