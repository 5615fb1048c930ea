// The PLU update after a closure for a large shop: IZBOZI.DBF of 30000 goods against the same
// 30000 PLU already sent, nothing changed. Measured: reading the goods table, comparing every
// goods record with the sent list (loaded from its file) and deciding that nothing goes; beside
// it shapelib's own read of the same table (every record, the fourteen columns the update uses).
// The goods tables are put back between runs outside the measured time (the update deletes
// them when nothing needs sending).
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/DbfTable.h"
#include "records/exchange/PluUpdater.h"

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGoods = 30000;

const std::vector<DbfField> kFields = {
    {"CISSKLAD", 'N', 10, 0}, {"CISKARTY", 'N', 10, 0}, {"BARKOD", 'C', 20, 0}, {"UKOD", 'C', 20, 0},
    {"NAZEV", 'C', 50, 0},    {"ZKRATKA", 'C', 20, 0},  {"PCS0", 'N', 15, 2},   {"PCSA", 'N', 15, 2},
    {"PCSB", 'N', 15, 2},     {"DPHA", 'N', 6, 2},      {"DPHB", 'N', 6, 2},    {"DOBZAR", 'C', 4, 0},
    {"JEDNOTEK", 'N', 15, 3}, {"JEDNOTKA", 'C', 10, 0}};

struct Fixture {
    QTemporaryDir dir;
    std::string exportFolder;
    std::string goods;
    std::string goodsCopy;
    std::string sentPath;
    std::unique_ptr<TSoubory> set;

    Fixture()
    {
        exportFolder = dir.path().toStdString();
        goods = exportFolder + "/IZBOZI.DBF";
        goodsCopy = exportFolder + "/goods.master";
        sentPath = exportFolder + "/P01PLU.bin";
        std::string error;
        {
            auto table = DbfTable::Create(goodsCopy, kFields, 0xC8, &error);
            for (int i = 0; i < kGoods; ++i) {
                const int r = table->AppendRecord(&error);
                table->SetNumber(r, 0, 1, &error);
                table->SetNumber(r, 1, i + 1, &error);
                table->SetText(r, 2, std::to_string(8590000000000LL + i), &error);
                table->SetText(r, 3, "U" + std::to_string(i), &error);
                table->SetText(r, 4, "Zbozi s dlouhym nazvem cislo " + std::to_string(i), &error);
                table->SetText(r, 5, i % 3 == 0 ? std::string() : "Zb " + std::to_string(i), &error);
                table->SetNumber(r, 6, 0, &error);
                table->SetNumber(r, 7, 10 + (i % 500) / 10.0, &error);
                table->SetNumber(r, 8, i % 4 == 0 ? 2.5 : 0, &error);
                table->SetNumber(r, 9, 21, &error);
                table->SetNumber(r, 10, 12, &error);
                table->SetText(r, 11, std::to_string(i % 9), &error);
                table->SetNumber(r, 12, i % 1000, &error);
                table->SetText(r, 13, "ks", &error);
            }
            table->Close(&error);
        }
        set = std::make_unique<TSoubory>();
        set->ModelName = "ECR 512T/512TF";
        set->ApplyModel();
        // A first update sends everything and leaves the sent list.
        PutGoodsBack();
        Run(false, [](const std::vector<TSoubor *> &, std::string *) { return true; });
    }

    void PutGoodsBack() const
    {
        QFile::remove(QString::fromStdString(goods));
        QFile::copy(QString::fromStdString(goodsCopy), QString::fromStdString(goods));
    }

    // Returns whether a send was asked for.
    bool Run(bool stock, PluUpdater::Send send)
    {
        bool sent = false;
        PluUpdater updater([](const std::string &, const std::string &) {},
                           [&](const std::vector<TSoubor *> &files, std::string *error) {
                               sent = true;
                               return send(files, error);
                           });
        PluUpdateRequest request;
        request.ExportFolder = platform::Path(exportFolder);
        request.SentPluPath = sentPath;
        request.RegisterName = "Bench";
        request.Options = {0, stock, false};
        request.StockActualPLU = stock;
        request.PluFile = set->GetSoubor(3);
        request.SecondNameFile = set->GetSoubor(25);
        request.StockFile = set->GetSoubor(65);
        TMoneyPLUList mainList;
        request.SentPlu = &mainList;
        updater.Run(request);
        return sent;
    }
};

Fixture &Shared()
{
    static Fixture fixture;
    return fixture;
}

// Arg 0: plain names; 1: long names and stock rows (built, not sent).
void BM_GoodsUpdateNothingChanged(benchmark::State &state)
{
    Fixture &f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        f.PutGoodsBack();
        state.ResumeTiming();
        const bool sent = f.Run(state.range(0) != 0, [](const std::vector<TSoubor *> &, std::string *) { return true; });
        if (sent)
            state.SkipWithError("something was sent");
    }
}

void BM_ShapelibReadGoods(benchmark::State &state)
{
    Fixture &f = Shared();
    f.PutGoodsBack();
    for (auto _ : state) {
        DBFHandle h = DBFOpen(f.goods.c_str(), "rb");
        const int records = DBFGetRecordCount(h);
        const int fields = DBFGetFieldCount(h);
        size_t bytes = 0;
        for (int r = 0; r < records; ++r) {
            if (DBFIsRecordDeleted(h, r))
                continue;
            for (int c = 0; c < fields; ++c)
                bytes += std::char_traits<char>::length(DBFReadStringAttribute(h, r, c));
        }
        DBFClose(h);
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

BENCHMARK(BM_GoodsUpdateNothingChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapelibReadGoods)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
