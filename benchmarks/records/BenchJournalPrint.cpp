// The receipt-copies print of a 100000-record journal file (reading, marking and building the
// grid) beside reading the same file with JournalFileReader alone.
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/journal/JournalFileReader.h"
#include "records/journal/JournalFileWriter.h"
#include "records/journal/JournalPrintBuilder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// Every reading benchmark checks the record count read back against this value.
constexpr int kRecords = 100000;

// Receipts as the register logs them: opened by "40", closed by "80".
const char *const kReceipt[] = {
    "4002000000001234",
    "01000000001990000101",
    "0500000000125000000010000000000000012302",
    "200000000123456702117801011234",
    "2100000001000000010000000000000000",
    "80240315050930010700002500",
};

// Writes the journal file once. The file set is local to the constructor, so only the path
// outlives it.
struct Fixture {
    QTemporaryDir dir;
    std::string path;

    Fixture()
    {
        Language::Current().SetBase(12000);
        TSoubory set;
        set.ModelName = "ECR 512T/512TF";
        set.ApplyModel();
        set.LoadDescriptions();
        TSoubor *journal = set.GetSoubor(87);
        for (int i = 0; i < kRecords; ++i) {
            // Record i takes receipt line i % 6, padded with '0' to 40 characters. For example, i
            // = 7 takes "01000000001990000101" padded from 20 characters, giving the row
            // "7|0100…0|7|".
            std::string raw = kReceipt[i % 6];
            raw.resize(40, '0');
            journal->AddRow(-1, std::to_string(i % 65536) + "|" + raw + "|" + std::to_string(i % 65536) + "|");
        }
        // Besides the journal, file 31 gets one row, which is written into the same file.
        set.GetSoubor(31)->AddRow(-1, "1|^FIRMA NOVAK|");
        path = dir.filePath(QStringLiteral("journal.zur")).toStdString();
        JournalFileWriter::WriteFile(path, set);
    }
};

// This is a function-local static, so the 100000-record file is written on the first call, outside
// any timed loop.
Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_ReceiptCopiesPrint(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        const JournalPrintResult result = JournalPrintBuilder::Build(
            f.path, false, JournalPrintBuilder::Kind::ReceiptCopies, static_cast<int>(state.range(0)), "VIT-Manager");
        if (result.Refused())
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(result);
    }
}

void BM_ReadJournalFileOnly(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        const JournalFileContent content = JournalFileReader::ReadFile(f.path, 0);
        // A short read marks the run as an error but does not end it.
        if (content.Records.size() != kRecords)
            state.SkipWithError("records lost");
        benchmark::DoNotOptimize(content);
    }
}

BENCHMARK(BM_ReceiptCopiesPrint)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJournalFileOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The benchmark's language, current for the whole run.
    Language language;
    const Language::Use inLanguage(language);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
