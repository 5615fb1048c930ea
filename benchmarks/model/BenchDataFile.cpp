// Saving and loading the largest data file the program handles: an "ECR 904F" fiscal set in
// the register code page whose every file is full (files 3, 25, 65, 74 and 75 at 30000 rows),
// with key designs and stock cards. A third benchmark, meant to run alone
// (--benchmark_filter=Memory), reports the memory of the loaded set: the growth of the
// resident size and the peak reached while loading, from /proc/self/status.
#include "model/formats/ZefaDataFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

std::string Cell(const TSloupec &column, int row, int c)
{
    char text[64];
    switch (column.Type) {
    case TSloupec::TypeBinary:
        return std::to_string(row + 1);
    case TSloupec::TypeBcd:
        if (column.Width >= 7) {
            std::snprintf(text, sizeof text, "859%010d", row);
            return text;
        }
        return std::to_string((row * 7 + c) % 100);
    case TSloupec::TypeDecimal:
        std::snprintf(text, sizeof text, "%d.%03d", row % 1000, row % 997);
        return text;
    case TSloupec::TypeHex:
        return std::string(static_cast<size_t>(2 * column.Width), 'A');
    case TSloupec::TypeText: {
        // Czech letters, so the register code page conversion has work to do.
        std::snprintf(text, sizeof text, "ZBO\xDE\xCD %05d \x9Elu\x9D", row);
        std::string s = text;
        const int limit = column.TextKindLimit() >= 0 ? column.TextKindLimit() : column.Width;
        return s.substr(0, static_cast<size_t>(limit));
    }
    default:
        return {};
    }
}

std::unique_ptr<TSoubory> LargestSet()
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 904F";
    set->Fiscal = true;
    set->CodePage = 852;
    set->Separator = ';';
    set->ApplyModel();
    set->ApplyModelKeyFunctions();
    for (TSoubor *file : set->Files())
        for (int r = 0; r < file->MaxRows; ++r) {
            TRadek &row = file->AddRow(-1, "");
            for (int c = 0; c < file->ColumnCount(); ++c)
                row.SetCell(c, Cell(*file->GetColumn(c), r, c));
        }
    for (int i = 0; i < 300; ++i) {
        auto design = std::make_unique<TKlavesaDesign>();
        design->Name = std::to_string(i);
        design->Line1 = "KEY " + std::to_string(i);
        design->Line2 = "0,5l";
        design->Size1 = 3;
        design->KeyColor = 0xC0C0C0;
        set->KeyDesigns.push_back(std::move(design));
    }
    for (int i = 1; i <= 2000; ++i) {
        auto card = std::make_unique<TSkladKarta>();
        card->Number = i;
        card->Name = "STOCK " + std::to_string(i);
        card->Unit = "kg";
        card->Price = StockQuantity::FromThousandths(19900 + i * 1000LL);
        card->Links[0] = {std::to_string(1000 + i), StockQuantity::FromThousandths(1500)};
        card->OpeningStock = StockQuantity::FromThousandths(1000000500 + i * 1000LL);
        card->Receipts = StockQuantity::FromThousandths(100000);
        card->Sales = StockQuantity::FromThousandths(3125);
        set->SkladKarty.Add(std::move(card));
    }
    for (int i = 0; i < 20; ++i)
        set->FlashLines.push_back("FLASH LINE " + std::to_string(i));
    return set;
}

std::string g_savedPath; // made by the first load benchmark, removed at the end

const std::string &SavedPath()
{
    if (g_savedPath.empty()) {
        const std::string path = QDir::tempPath().toStdString() + "/bench_datafile_" +
                                 std::to_string(QCoreApplication::applicationPid()) + ".zfd";
        ZefaDataFile::Save(*LargestSet(), path);
        g_savedPath = path;
    }
    return g_savedPath;
}

// A field of /proc/self/status in kB.
long StatusKb(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

void BM_SaveLargestSet(benchmark::State &state)
{
    const std::unique_ptr<TSoubory> set = LargestSet();
    const std::string path = QDir::tempPath().toStdString() + "/bench_datafile_save.zfd";
    for (auto _ : state)
        ZefaDataFile::Save(*set, path);
    state.counters["rows"] = set->TotalRecordCount();
    state.counters["file_MB"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / 1e6;
    QFile::remove(QString::fromStdString(path));
}
BENCHMARK(BM_SaveLargestSet)->Unit(benchmark::kMillisecond);

void BM_LoadLargestSet(benchmark::State &state)
{
    const std::string &path = SavedPath();
    int rows = 0;
    for (auto _ : state) {
        const std::unique_ptr<TSoubory> set = ZefaDataFile::Load(path, 5);
        rows = set->TotalRecordCount();
        benchmark::DoNotOptimize(set.get());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LoadLargestSet)->Unit(benchmark::kMillisecond);

void BM_LoadedSetMemory(benchmark::State &state)
{
    const std::string &path = SavedPath();
    malloc_trim(0); // give back what building the saved set took, so the growth below is the set's
    for (auto _ : state) {
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5"; // the peak starts again from the present size
        }
        const long before = StatusKb("VmRSS");
        const std::unique_ptr<TSoubory> set = ZefaDataFile::Load(path, 5);
        const long after = StatusKb("VmRSS");
        const long peak = StatusKb("VmHWM");
        state.counters["set_MB"] = static_cast<double>(after - before) / 1024.0;
        state.counters["load_peak_MB"] = static_cast<double>(peak - before) / 1024.0;
        state.counters["process_peak_MB"] = static_cast<double>(peak) / 1024.0;
    }
    // The goal is set against the size of the file.
    state.counters["file_MB"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadedSetMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!g_savedPath.empty())
        QFile::remove(QString::fromStdString(g_savedPath));
    benchmark::Shutdown();
    return 0;
}
