// The goods-movement table of a large closure: 10000 PLU sold and sent, written as OZBOZI.DBF
// from the template as a closure does (old table moved, work file, rename), beside the same rows
// written straight into a table with no checks, renames or report parsing. Files go to a
// temporary folder.
#include "link/TMoneyPokladna.h"
#include "platform/CodePage.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/closures/TMoneyUzaverka.h"
#include "records/exchange/DbfTable.h"
#include "records/exchange/MoneyImportTemplate.h"
#include "records/exchange/WriteMoneyImportFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// Both the report and the sent list hold this many rows, and SetItemsProcessed multiplies the
// iteration count by it, so the items rate is counted in rows.
constexpr int kRows = 10000;

// One temporary folder that holds the import template, a five-column report and the sent PLU list.
// It is built once through Data and shared by both benchmarks.
struct Fixture {
    QTemporaryDir dir;
    std::string folder;
    TSoubor report;
    TMoneyPLUList sent;
    TMoneyPokladna entry;

    Fixture()
    {
        // The folder ends in a slash so that file names such as the template name can be appended
        // to it directly.
        folder = dir.path().toStdString() + "/";
        QDir(dir.path()).mkdir(QStringLiteral("Import"));
        // The entry's import folder is where both benchmarks write their tables.
        entry.Import = platform::Path(folder + "Import");
        // The error text is not checked here. The timed write reports its own failures through its
        // return value and the log.
        std::string error;
        WriteMoneyImportTemplate(folder + MoneyImportTemplateName, &error);
        // Five text columns of width 24, one for each of the five '|'-separated fields of the rows
        // below.
        for (int c = 0; c < 5; ++c)
            report.AddColumn(TSloupec::TypeText, 24);
        for (int i = 0; i < kRows; ++i) {
            // A 13-digit code that is unique per row: i = 0 gives 8590000000000 and i = 9999 gives
            // 8590000009999. The same code goes into the report row and the PLU, so they match.
            const std::string code = std::to_string(8590000000000LL + i);
            // For i = 0 the row is "1|x|1990|8590000000000|1.250|". The price cycles through
            // 1990..2489 and the quantity through 1..7, each with ".250" appended.
            report.AddRow(-1, std::to_string(i + 1) + "|x|" + std::to_string(1990 + i % 500) + "|" + code +
                                  "|" + std::to_string(1 + i % 7) + ".250|");
            TMoneyPLU plu;
            plu.SaleCode = code;
            plu.CardNumber = i;
            plu.StockNumber = 1;
            // The same value as the report row's third field, so price and report agree.
            plu.Price = 1990 + i % 500;
            plu.VatRate = 21;
            plu.UKod = std::to_string(i);
            plu.Unit = "ks";
            plu.GoodsName = "Zbozi cislo " + std::to_string(i) + " v dlouhem nazvu";
            plu.ShortName = "Zb" + std::to_string(i);
            plu.DobZar = i % 9;
            sent.Add(plu);
        }
    }
    // Removes only the plain files in the import folder, so each timed write starts from an empty
    // folder. It changes nothing in the fixture, hence const.
    void Clear() const
    {
        for (const QString &name : QDir(platform::PathToQ(entry.Import)).entryList(QDir::Files))
            QFile::remove(platform::PathToQ(entry.Import) + QStringLiteral("/") + name);
    }
};

// A function-local static, so the fixture is built on the first benchmark call, after main has
// made the QCoreApplication.
Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_WriteMoneyImportFile(benchmark::State &state)
{
    Fixture &f = Data();
    // Any message logged by the write marks the run as skipped with that message, so a run that
    // logs anything shows up as an error.
    const ExchangeLog log = [&state](const std::string &, const std::string &text) {
        state.SkipWithError(text.c_str());
    };
    for (auto _ : state) {
        // Emptying the folder is kept out of the measured time.
        state.PauseTiming();
        f.Clear();
        state.ResumeTiming();
        TMoneyUzaverka record;
        // The timed part: the whole closure write, from the template through to the renamed table.
        if (!WriteMoneyImportFile(record, f.report, f.sent, f.entry, f.folder, log))
            state.SkipWithError("not written");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The rows alone into a fresh table: what the dBase library itself costs.
void BM_DbfRowsOnly(benchmark::State &state)
{
    Fixture &f = Data();
    const std::string path = f.entry.Import.Native() + "/plain.dbf";
    for (auto _ : state) {
        std::string error;
        // The same field list and language driver as the import table, so the record layout
        // matches the full write.
        std::unique_ptr<DbfTable> table =
            DbfTable::Create(path, MoneyImportFields(), MoneyImportLanguageDriver, &error);
        for (int i = 0; i < kRows; ++i) {
            const TMoneyPLU &plu = f.sent.Item(i);
            // AppendRecord returns the new record's index, and the setters below address it by
            // that index.
            const int r = table->AppendRecord(&error);
            table->SetNumber(r, 0, plu.StockNumber, &error);
            table->SetNumber(r, 1, plu.CardNumber, &error);
            // Fields 2 to 7 all receive the price divided by 100, so 1990 is written as 19.9.
            for (int c = 2; c < 8; ++c)
                table->SetNumber(r, c, plu.Price / 100.0, &error);
            table->SetText(r, 8, plu.UKod, &error);
            table->SetText(r, 9, plu.SaleCode, &error);
            table->SetText(r, 10, plu.Unit, &error);
            table->SetText(r, 11, plu.GoodsName, &error);
            table->SetText(r, 12, plu.ShortName, &error);
            table->SetNumber(r, 13, plu.DobZar, &error);
        }
        // Close runs inside the loop, so each iteration's time includes finishing the table on
        // disk.
        table->Close(&error);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_WriteMoneyImportFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbfRowsOnly)->Unit(benchmark::kMillisecond);

} // namespace

// The QCoreApplication must exist before any benchmark builds the fixture with its Qt folders and
// files.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
