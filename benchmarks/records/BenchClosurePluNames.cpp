// Naming the sold PLU of a large closure: 30,000 rows of the PLU report against a 30,000-row
// copy of the PLU file (every code there, a tenth of them twice, the later row winning) and a
// sent-PLU list of the same 30,000 codes, on the model's own files.
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "records/closures/ClosureRunner.h"
#include "records/closures/TMoneyPLUList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 30000;

struct Fixture {
    TSoubory set;
    TMoneyPLUList sent;

    Fixture()
    {
        set.ModelName = "ECR 512T/512TF";
        set.ApplyModel();
        TSoubor &report = *set.GetSoubor(74);
        TSoubor &plu = *set.JournalCopy(3);
        for (int i = 0; i < kRows; ++i) {
            const std::string code = std::to_string(8590000000000LL + i * 7);
            report.AddRow(-1, std::to_string(i + 1) + "||1500|" + code + "|1.000|0|0.000|");
            TRadek &row = plu.AddRow(-1, "");
            row.SetCell(0, std::to_string(i + 1));
            row.SetCell(1, i % 10 == 0 ? std::to_string(8590000000000LL + (kRows - 1 - i) * 7) : code);
            row.SetCell(2, "Zbozi " + std::to_string(i));
            TMoneyPLU p;
            p.SaleCode = code;
            sent.Add(p);
        }
    }
};

void BM_ClosurePluNames(benchmark::State &state)
{
    Fixture f;
    TSoubor &report = *f.set.GetSoubor(74);
    for (auto _ : state) {
        int32_t status = 0;
        ClosureRunner::NamePluReport(report, f.set.JournalCopy(3), nullptr, f.sent, &status,
                                     [](const std::string &, const std::string &) {}, [] {});
        benchmark::DoNotOptimize(status);
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ClosurePluNames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
