// "Prodej PLU" over a year of daily closures (365 closure files of 3000 PLU rows each), beside
// loading the same files alone into a fresh file set each, as the report run does. The files
// are written once into a temporary folder by the closure step itself. Argument 0: the same
// 3000 codes every day; 1: a tenth of each day's codes are new (112,200 codes in the print).
#include "link/TMoneyPokladna.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/closures/ClosureFileReader.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/closures/ClosureReports.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kClosures = 365;
constexpr int kPluRows = 3000;

struct Fixture {
    QTemporaryDir dir;
    std::string folder;
    std::vector<ClosureReportItem> items;

    // newCodes: a tenth of each day's rows are codes sold on that day only, else the same
    // 3000 codes every day.
    explicit Fixture(bool newCodes)
    {
        Language::Current().SetBase(12000);
        folder = dir.path().toStdString() + "/";
        QDir(dir.path()).mkpath(QStringLiteral("Uzaverky"));
        TSoubory set;
        set.ModelName = "ECR 707T/707TF";
        set.ApplyModel();
        set.LoadDescriptions();
        TMoneyPokladna entry;
        entry.Number = 1;
        entry.Name = "Pokladna";
        entry.Type = set.ModelName;
        for (int day = 0; day < kClosures; ++day) {
            TSoubor *plu = set.GetSoubor(74);
            plu->ClearRows();
            for (int i = 0; i < kPluRows; ++i) {
                const int code = newCodes && i % 10 == 0 ? 100000 + day * kPluRows + i : i;
                plu->AddRow(-1, std::to_string(i + 1) + "|Zbozi cislo " + std::to_string(code) + "|" +
                                    std::to_string(100 + i % 900) + "|859" + std::to_string(1000000000 + code) +
                                    "|1.000|");
            }
            TMoneyUzaverka closure{1, 45000.8 + day, 0, 0, 0, 0};
            if (!SaveClosureReports(set, entry, closure, false, folder))
                throw std::runtime_error("closure file not written");
            items.push_back({closure, entry.Name, entry.Type});
        }
    }
};

Fixture &Data(const benchmark::State &state)
{
    if (state.range(0) == 0) {
        static Fixture same(false);
        return same;
    }
    static Fixture mixed(true);
    return mixed;
}

void BM_PluSalesOverAYear(benchmark::State &state)
{
    Fixture &f = Data(state);
    size_t lines = 0;
    for (auto _ : state) {
        PluSalesReport report;
        const ClosureReportRun::Result result = ClosureReportRun::Run(report, f.items, "", f.folder, "VIT");
        if (!result.Ok()) {
            state.SkipWithError(result.Messages.front().c_str());
            break;
        }
        lines = report.Lines().size();
        benchmark::DoNotOptimize(result.Text);
    }
    state.counters["codes"] = static_cast<double>(lines);
}

// The same files loaded alone, each into a fresh file set.
void BM_LoadTheSameFilesAlone(benchmark::State &state)
{
    Fixture &f = Data(state);
    for (auto _ : state) {
        for (const ClosureReportItem &item : f.items) {
            TSoubory set;
            set.LoadDescriptions();
            const ClosureFileReader::Result loaded =
                ClosureFileReader::LoadClosureFile(ClosureFileName(item.Closure, f.folder), set);
            if (!loaded.Ok()) {
                state.SkipWithError("closure file not loaded");
                return;
            }
            benchmark::DoNotOptimize(set.GetSoubor(74)->RowCount());
        }
    }
}

BENCHMARK(BM_PluSalesOverAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadTheSameFilesAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    try {
        QCoreApplication app(argc, argv);
        // The benchmark's language, current for the whole run.
        Language language;
        const Language::Use inLanguage(language);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception &e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
