// Laying out the largest PLU report: file 74 with 30000 records, each named from a 30000-row
// file 3 ("ECR 707T/707TF"). Every record sold something, so every one becomes a row.
#include "PluReportSet.h"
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
    auto set = PluReportSet(Records);
    return set;
}

void BM_PluReport30000(benchmark::State &state)
{
    Language language(12000);
    const Language::Use inLanguage(language);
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
