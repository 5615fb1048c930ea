// A 100000-record electronic journal: decoding it and writing the journal file, masked (mode 0)
// and enciphered (mode 1), and reading the file back; each beside the same lines written (or
// read) by the line stream alone, so the journal format's own share can be seen. Files go to
// a temporary folder; the writes are whole-file writes with their sync, as in the program.
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "records/journal/JournalFileReader.h"
#include "records/journal/JournalFileWriter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 100000;

// Receipts as the register logs them: log-in, sales, PLU, total with insurer, payment, end.
const char *const kReceipt[] = {
    "4002000000001234",
    "01000000001990000101",
    "0500000000125000000010000000000000012302",
    "200000000123456702117801011234",
    "2100000001000000010000000000000000",
    "80240315050930010700002500",
};

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TSoubory> set;
    std::vector<std::string> lines; // the journal file's lines, for the line-stream baseline

    Fixture()
    {
        Language::Current().SetBase(12000);
        set = std::make_unique<TSoubory>();
        set->ModelName = "ECR 512T/512TF";
        set->ApplyModel();
        set->LoadDescriptions();
        TSoubor *journal = set->GetSoubor(87);
        for (int i = 0; i < kRecords; ++i) {
            std::string raw = kReceipt[i % 6];
            raw.resize(40, '0');
            journal->AddRow(-1,
                            std::to_string(i % 65536) + "|" + raw + "|" + std::to_string(i % 65536) + "|");
        }
        set->GetSoubor(31)->AddRow(-1, "1|^FIRMA NOVAK|");
        TDataStream stream("lines", 0);
        stream.OpenWriteMemory();
        JournalFileWriter(stream).WriteJournal(*set);
        stream.Close();
        TDataStream back("lines", 0);
        back.OpenReadBytes(stream.WrittenBytes());
        while (!back.AtEnd())
            lines.push_back(back.ReadLine());
    }
    std::string Path(int mode) const
    {
        return dir.filePath(QStringLiteral("journal%1.zur").arg(mode)).toStdString();
    }
};

Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_WriteJournalFile(benchmark::State &state)
{
    Fixture &f = Data();
    const int mode = static_cast<int>(state.range(0));
    f.set->Fiscal = mode == 1;
    for (auto _ : state)
        JournalFileWriter::WriteFile(f.Path(mode), *f.set);
    state.counters["lines"] = static_cast<double>(f.lines.size());
}

void BM_WriteLinesOnly(benchmark::State &state)
{
    Fixture &f = Data();
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TDataStream stream(f.Path(mode) + ".lines", static_cast<std::uint8_t>(mode));
        stream.OpenWrite();
        for (const std::string &line : f.lines)
            stream.WriteLine(line);
        stream.Close();
    }
}

// The same without the disk: decoding and the stream's masking or cipher only.
void BM_WriteJournalToMemory(benchmark::State &state)
{
    Fixture &f = Data();
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TDataStream stream("memory", static_cast<std::uint8_t>(mode));
        stream.OpenWriteMemory();
        JournalFileWriter(stream).WriteJournal(*f.set);
        stream.Close();
        benchmark::DoNotOptimize(stream.WrittenBytes());
    }
}

void BM_WriteLinesToMemory(benchmark::State &state)
{
    Fixture &f = Data();
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TDataStream stream("memory", static_cast<std::uint8_t>(mode));
        stream.OpenWriteMemory();
        for (const std::string &line : f.lines)
            stream.WriteLine(line);
        stream.Close();
        benchmark::DoNotOptimize(stream.WrittenBytes());
    }
}

void BM_ReadJournalFile(benchmark::State &state)
{
    Fixture &f = Data();
    const int mode = static_cast<int>(state.range(0));
    f.set->Fiscal = mode == 1;
    JournalFileWriter::WriteFile(f.Path(mode), *f.set);
    for (auto _ : state) {
        const JournalFileContent content =
            JournalFileReader::ReadFile(f.Path(mode), static_cast<std::uint8_t>(mode));
        if (content.Records.size() != kRecords)
            state.SkipWithError("records lost");
        benchmark::DoNotOptimize(content);
    }
}

void BM_ReadLinesOnly(benchmark::State &state)
{
    Fixture &f = Data();
    const int mode = static_cast<int>(state.range(0));
    f.set->Fiscal = mode == 1;
    JournalFileWriter::WriteFile(f.Path(mode), *f.set);
    for (auto _ : state) {
        TDataStream stream(f.Path(mode), static_cast<std::uint8_t>(mode));
        stream.OpenRead();
        std::vector<std::string> lines;
        while (!stream.AtEnd())
            lines.push_back(stream.ReadLine());
        benchmark::DoNotOptimize(lines);
    }
}

BENCHMARK(BM_WriteJournalFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLinesOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJournalToMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLinesToMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJournalFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
