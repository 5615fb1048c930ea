// A year of a busy surgery: 250 receipt files of 2000 records each (enciphered), the insurer
// overview over all of them for the whole year and all insurers, and the receipt copies of one
// file. Files go to a temporary folder.
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "records/journal/JournalFileReader.h"
#include "records/journal/JournalFileWriter.h"
#include "records/surgery/InsurerOverviewBuilder.h"
#include "records/surgery/ReceiptCopiesBuilder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// 250 files × 2000 records gives 500,000 records, which is 400 five-record receipts per file.
constexpr int kFiles = 250;
constexpr int kRecords = 2000;

// Pads with '0' to 40 characters; resize also cuts off longer text.
std::string Raw(std::string text)
{
    text.resize(40, '0');
    return text;
}

// Left-pads with zeros and keeps longer numbers whole: Digits(7, 4) gives "0007" and Digits(12345,
// 4) gives "12345".
std::string Digits(long long value, size_t width)
{
    std::string text = std::to_string(value);
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

struct Fixture {
    QTemporaryDir dir;
    std::vector<TLekarSoubor> files;
    InsurerList insurers;

    Fixture()
    {
        // This applies to whatever language is current when the fixture is first built inside a
        // benchmark, which is the one main made current.
        Language::Current().SetBase(12000);
        // receipt % 5 picks one of these five insurers, so each insurer gets every fifth receipt.
        insurers.Items = {{111, "VZP"}, {201, "VoZP"}, {205, "CPZP"}, {207, "OZP"}, {211, "ZPMV"}};
        // Receipt numbers keep rising across files: file 0 holds 1..400 and file 1 holds 401..800.
        int receipt = 1;
        for (int f = 0; f < kFiles; ++f) {
            // Integer division spreads the files over the year: f = 1 gives day 1, f = 3 gives day
            // 4, f = 249 gives day 363.
            const int day = f * 365 / kFiles; // a reading every day and a half
            const QDate date = QDate(2008, 1, 1).addDays(day);
            const std::string path =
                dir.filePath(QStringLiteral("Uctenky_%1.bin").arg(f, 3, 10, QLatin1Char('0'))).toStdString();
            TDataStream stream(path, 1);
            stream.OpenWrite();
            // The marker line plus two groups of five and one group of six makes 17 lines.
            // BM_ReadRecordBlocksOnly skips these 17 lines before reading.
            stream.WriteLine("LEKARZURNAL1");
            for (int i = 0; i < 2; ++i)
                for (int v : {date.day(), date.month(), date.year(), 8 + 10 * i, 0})
                    stream.WriteLine(std::to_string(v));
            for (int v : {date.day(), date.month(), date.year(), 19, 0, 0})
                stream.WriteLine(std::to_string(v));
            JournalFileWriter writer(stream);
            writer.WriteHeaderLines({"^MUDr. NOVAK", "Praha 1"});
            // Receipts of five records: start, patient, two items, stamp (the next file's last
            // receipts repeat in it, as after a reading that was not cleared).
            for (int r = 0; r < kRecords / 5; ++r, ++receipt) {
                const int insurer = insurers.Items[static_cast<size_t>(receipt % 5)].Code;
                // A 4-digit insurer code followed by 10 digits that cycle through 900 values.
                // Receipt 1 with insurer 201 gives "0201" and "8001010001".
                const std::string patient = Digits(insurer, 4) + Digits(8001010000LL + receipt % 900, 10);
                writer.WriteRecord({Raw("40000000" + Digits(receipt, 8)), "UCTENKA " + std::to_string(receipt), "", ""});
                writer.WriteRecord({Raw("2000000000000000" + patient), "PACIENT", "", ""});
                for (int item = 1; item <= 2; ++item)
                    writer.WriteRecord({Raw("0500000000" + Digits(1000 * item + receipt % 97, 6) + "00000000" +
                                            Digits(1, 14)),
                                        "05  VYSETRENI " + std::to_string(item), "", ""});
                // "80", then a two-digit year, month and day, then "00", hour and minute. The hour
                // 8 + r·10/400 rises from 8 at r = 0 to 17 at r = 399, and the minute is r % 60.
                writer.WriteRecord({Raw("80" + Digits(date.year() % 100, 2) + Digits(date.month(), 2) +
                                        Digits(date.day(), 2) + "00" + Digits(8 + r * 10 / 400, 2) +
                                        Digits(r % 60, 2)),
                                    "CELKEM", "", ""});
            }
            writer.WriteEnd();
            stream.Close();
            // Files are listed in the order they were written, one entry per path.
            files.emplace_back(path);
        }
    }
};

Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_InsurerOverviewYear(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        InsurerOverviewBuilder builder(f.files, f.insurers);
        // The range covers the whole year the files were spread over.
        const InsurerOverviewBuilder::Result result = builder.Build({QDate(2008, 1, 1), QDate(2008, 12, 31), 0, 1});
        // An empty result or any warning counts as a failure.
        if (result.NoData || !result.Warnings.empty())
            state.SkipWithError("no overview");
        benchmark::DoNotOptimize(result);
    }
}

void BM_ReceiptCopiesOneFile(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        // The argument taken from Arg(1), Arg(3) and Arg(4) is passed as the second parameter. The
        // file used lies in the middle of the year.
        const ReceiptCopiesBuilder::Result result =
            ReceiptCopiesBuilder::Build(f.files[100].FileName, static_cast<int>(state.range(0)), "VIT-Manager");
        if (!result.Printed)
            state.SkipWithError("not printed");
        benchmark::DoNotOptimize(result);
    }
}

// The floor under the overview: only reading the line streams of every file.
void BM_ReadAllLinesOnly(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        size_t lines = 0;
        for (const TLekarSoubor &file : f.files) {
            TDataStream stream(file.FileName, 1);
            stream.OpenRead();
            // Counts every line up to the stop line. The stop line itself is not counted.
            for (std::string line = stream.ReadLine(); line != "KONECZURNALU"; line = stream.ReadLine())
                ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}

// Reading the record blocks with their pair checks, nothing else.
void BM_ReadRecordBlocksOnly(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        size_t blocks = 0;
        for (const TLekarSoubor &file : f.files) {
            TDataStream stream(file.FileName, 1);
            stream.OpenRead();
            // Skips the 17 lines written before the JournalFileWriter took over the stream.
            for (int i = 0; i < 17; ++i)
                stream.ReadLine();
            JournalFileReader reader(stream, 2);
            reader.ReadHeader();
            JournalRecordBlock block;
            while (reader.ReadRecord(block))
                ++blocks;
        }
        benchmark::DoNotOptimize(blocks);
    }
}

// Each pass reads all 250 files, so the iteration count is fixed at three.
BENCHMARK(BM_ReadAllLinesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadRecordBlocksOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsurerOverviewYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReceiptCopiesOneFile)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The benchmark's language, current for the whole run.
    Language language;
    // Makes the language current for the whole of main. Fixtures built later inside benchmarks
    // reach it through Language::Current.
    const Language::Use inLanguage(language);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
