// Converting a full "ECR 538F" data file (every file at its maximum) to "ECR 906F", against
// reading the same file, in the same run: the conversion menu reads the file and converts it,
// so the figure that counts is (read + convert) / read.
#include "model/conversion/ModelConversion.h"
#include "model/files/TRadek.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/formats/ZefaDataFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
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
        return std::to_string((row * 7 + c) % 100);
    case TSloupec::TypeDecimal:
        std::snprintf(text, sizeof text, "%d.%03d", row % 1000, row % 997);
        return text;
    case TSloupec::TypeHex:
        return std::string(static_cast<size_t>(2 * column.Width), 'A');
    case TSloupec::TypeText: {
        std::snprintf(text, sizeof text, "ZBO\xDE\xCD %05d", row);
        std::string s = text;
        const int limit = column.TextKindLimit() >= 0 ? column.TextKindLimit() : column.Width;
        return s.substr(0, static_cast<size_t>(limit));
    }
    default:
        return {};
    }
}

std::string FullFile()
{
    TSoubory set;
    set.ModelName = "ECR 538F";
    set.Separator = ';';
    set.ApplyModel();
    for (TSoubor *file : set.Files())
        for (int r = 0; r < file->MaxRows; ++r) {
            TRadek &row = file->AddRow(-1, "");
            for (int c = 0; c < file->ColumnCount(); ++c)
                row.SetCell(c, Cell(*file->GetColumn(c), r, c));
        }
    const std::string path = QDir::tempPath().toStdString() + "/bench_conversion_" +
                             std::to_string(QCoreApplication::applicationPid()) + ".zfd";
    ZefaDataFile::Save(set, path);
    return path;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_Convert538To906(benchmark::State &state)
{
    const std::string path = FullFile();
    double read = 0, convert = 0;
    int rounds = 0, rows = 0;
    auto readOnly = [&] {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<TSoubory> plain = ZefaDataFile::Load(path, 5);
        read += Seconds(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(plain.get());
    };
    auto readAndConvert = [&] {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<TSoubory> set = ZefaDataFile::Load(path, 5);
        ModelConversion::Convert(*set, "ECR 538F", "ECR 906F");
        convert += Seconds(std::chrono::steady_clock::now() - start);
        rows = set->TotalRecordCount();
    };
    for (auto _ : state) {
        // Turn about, so that neither gains from going first.
        if (rounds % 2 == 0) {
            readOnly();
            readAndConvert();
        } else {
            readAndConvert();
            readOnly();
        }
        ++rounds;
    }
    state.counters["read_ms"] = read / rounds * 1e3;
    state.counters["read_and_convert_ms"] = convert / rounds * 1e3;
    state.counters["ratio"] = convert / read;
    state.counters["rows"] = rows;
    QFile::remove(QString::fromStdString(path));
}
BENCHMARK(BM_Convert538To906)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
