// Laying out the largest PLU report: file 74 with 30000 records, each named from a 30000-row
// file 3 ("ECR 707T/707TF"). Every record sold something, so every one becomes a row.
#include "model/files/TSoubory.h"
#include "model/reports/ReportBuilder.h"
#include "model/text/LangStrings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int Records = 30000;

std::unique_ptr<TSoubory> MakeSet()
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 707T/707TF";
    set->ApplyModel();
    TSoubor &plu = *set->GetSoubor(3);
    TSoubor &report = *set->GetSoubor(74);
    char text[96];
    for (int i = 0; i < Records; ++i) {
        std::snprintf(text, sizeof text, "%d|859%010d|ZBOZI %05d|", i + 1, i, i);
        plu.AddRow(-1, text);
        // Codes in the reverse order of file 3, so no lookup is lucky.
        std::snprintf(text, sizeof text, "%d||%d|859%010d|%d.%03d|0|", i + 1, 100 + i * 7, Records - 1 - i,
                      i % 50, i % 1000);
        report.AddRow(-1, text);
    }
    return set;
}

void BM_PluReport30000(benchmark::State &state)
{
    LanguageBase = 12000;
    const auto set = MakeSet();
    const TSoubor &report = *set->GetSoubor(74);
    for (auto _ : state) {
        const ReportTable table = ReportBuilder(*set).Build(report);
        benchmark::DoNotOptimize(table.Rows.data());
        if (table.Rows.size() != Records + 2)
            state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_PluReport30000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
