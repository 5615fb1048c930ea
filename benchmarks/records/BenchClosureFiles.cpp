// The sent-PLU list of a large shop (30000 PLU): load, UpdatePLU of every PLU (half of them
// changed) and save, beside the same lines read and written by the line stream alone; and a
// closure file with a 20000-record journal, masked and enciphered. Files go to a temporary
// folder; the writes are whole-file writes with their sync, as in the program.
#include "link/TMoneyPokladna.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/LangStrings.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/closures/TMoneyPLUList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

// The load-update-save benchmark checks for exactly kPlu / 2 changes, because Fixture gives
// version 1 only to odd indices: 30000 rows yield 15000 changed PLU.
constexpr int kPlu = 30000;
constexpr int kJournalRecords = 20000;

// Builds a PLU record in which version changes only Price, so Plu(i, 0) and Plu(i, 1) differ in
// that one field. For example, i = 7 gives SaleCode "8591000000007", UKod "U7", and Price 1997 at
// version 0 or 1998 at version 1.
TMoneyPLU Plu(int i, int version)
{
    TMoneyPLU plu;
    plu.SaleCode = "859" + std::to_string(1000000000 + i);
    plu.CardNumber = i;
    plu.StockNumber = 1;
    plu.Price = 1990 + (i % 100) + version;
    plu.VatRate = 21;
    plu.UKod = "U" + std::to_string(i % 50);
    plu.Unit = "ks";
    plu.GoodsName = "Zbozi cislo " + std::to_string(i);
    plu.ShortName = "Zb" + std::to_string(i);
    plu.DobZar = 0;
    return plu;
}

// Built once per process by Data() and shared by every benchmark in this file, so each benchmark
// sees changes that earlier benchmarks made to it.
struct Fixture {
    QTemporaryDir dir;
    std::string pluPath;
    // Index i gets version i % 2, so each odd-indexed PLU differs from the saved one by one in
    // Price.
    std::vector<TMoneyPLU> updates; // half of them changed
    // Read back from the saved file with stream mode 0, one entry per line.
    std::vector<std::string> lines; // the sent-PLU file's lines, for the baseline
    std::unique_ptr<TSoubory> set;
    TMoneyPokladna entry;

    Fixture()
    {
        pluPath = dir.filePath(QStringLiteral("P01PLU.bin")).toStdString();
        TMoneyPLUList list;
        for (int i = 0; i < kPlu; ++i) {
            list.Add(Plu(i, 0));
            updates.push_back(Plu(i, i % 2));
        }
        // The save must come before the read below, because the lines are taken from this file.
        list.SaveToFile(pluPath);
        TDataStream back(pluPath, 0);
        back.OpenRead();
        while (!back.AtEnd())
            lines.push_back(back.ReadLine());

        Language::Current().SetBase(12000);
        set = std::make_unique<TSoubory>();
        set->ModelName = "ECR 707T/707TF";
        set->ApplyModel();
        set->LoadDescriptions();
        // Gives the closure report 500 rows in file 74 besides the journal rows in file 87.
        for (int i = 0; i < 500; ++i)
            set->GetSoubor(74)->AddRow(-1, "1|PLU|" + std::to_string(i) + "|");
        TSoubor *journal = set->GetSoubor(87);
        for (int i = 0; i < kJournalRecords; ++i)
            journal->AddRow(-1, std::to_string(i % 65536) + "|0500000000125000000010000000000000012302|");
        entry.Number = 1;
        entry.Name = "Pokladna";
        entry.Type = set->ModelName;
        // The folder is made once, before any benchmark saves closure reports under this temporary
        // directory.
        QDir(dir.path()).mkpath(QStringLiteral("Uzaverky"));
    }
};

// The fixture is a function-local static, so it is built on the first call. Benchmarks make that
// call before their timed loop, so building it is never measured.
Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_SentPluLoadUpdateSave(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        TMoneyPLUList list;
        list.LoadFromFile(f.pluPath);
        int changed = 0;
        for (const TMoneyPLU &plu : f.updates) {
            bool c = false;
            list.UpdatePLU(plu, &c);
            changed += c ? 1 : 0;
        }
        if (changed != kPlu / 2)
            state.SkipWithError("wrong number of changes");
        // The result goes to a separate ".new" file, so the next iteration still loads the
        // unchanged list that the fixture wrote.
        list.SaveToFile(f.pluPath + ".new");
    }
}

// The three steps apart, to see where the time goes.
void BM_SentPluStep(benchmark::State &state)
{
    Fixture &f = Data();
    // Argument 0 measures loading, 1 measures UpdatePLU of every PLU, and 2 measures saving.
    const int step = static_cast<int>(state.range(0));
    // Only step 2 uses this list. It is loaded once, before the loop, so each save writes the same
    // data.
    TMoneyPLUList loaded;
    loaded.LoadFromFile(f.pluPath);
    for (auto _ : state) {
        if (step == 0) {
            TMoneyPLUList list;
            list.LoadFromFile(f.pluPath);
        } else if (step == 1) {
            state.PauseTiming();
            TMoneyPLUList list;
            list.LoadFromFile(f.pluPath);
            state.ResumeTiming();
            for (const TMoneyPLU &plu : f.updates) {
                bool c = false;
                list.UpdatePLU(plu, &c);
            }
            // Timing pauses before the list goes out of scope, so its destruction is not measured.
            // The ResumeTiming below balances this pause on the next pass.
            state.PauseTiming();
        } else {
            loaded.SaveToFile(f.pluPath + ".new");
        }
        if (step == 1)
            state.ResumeTiming();
    }
}

void BM_SentPluLinesOnly(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        TDataStream in(f.pluPath, 0);
        in.OpenRead();
        std::vector<std::string> lines;
        while (!in.AtEnd())
            lines.push_back(in.ReadLine());
        // This writes beside the PLU file, not over it, so later reads are unaffected.
        TDataStream out(f.pluPath + ".lines", 0);
        out.OpenWrite();
        for (const std::string &line : lines)
            out.WriteLine(line);
        out.Close();
    }
}

void BM_SaveClosureReports(benchmark::State &state)
{
    Fixture &f = Data();
    // Argument 1 sets Fiskal and 0 clears it. The flag stays on the shared fixture entry after the
    // benchmark ends.
    f.entry.Fiskal = state.range(0) == 1;
    // The trailing slash is kept because the folder string is passed on with it included.
    const std::string folder = f.dir.path().toStdString() + "/";
    TMoneyUzaverka record;
    record.Number = 1;
    record.DateTime = 45000.5;
    for (auto _ : state)
        if (!SaveClosureReports(*f.set, f.entry, record, true, folder))
            state.SkipWithError("not saved");
}

BENCHMARK(BM_SentPluLoadUpdateSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SentPluStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SentPluLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveClosureReports)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The benchmark's language, current for the whole run.
    Language language;
    // Fixtures are built inside RunSpecifiedBenchmarks, so their Language::Current() calls act on
    // this language.
    const Language::Use inLanguage(language);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
