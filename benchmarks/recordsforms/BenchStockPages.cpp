// The stock pages with 5,000 cards: BM_FillAndPaintDefinition and BM_FillAndPaintList sort the
// cards, fill a grid and paint it offscreen (what showing a page costs); BM_SalesLoad loads a
// PLU report of 3,000 rows into the cards (the link index, the document and the new sales).
// Run it with QT_QPA_PLATFORM=offscreen (main sets it when unset).
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/closures/IClosureBracket.h"
#include "records/stock/SalesLoad.h"
#include "recordsforms/stock/StockCommands.h"
#include "recordsforms/stock/StockPages.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <memory>
#include <string>

namespace {

constexpr int kCards = 5000;
constexpr int kReportRows = 3000;

// Always reports the link as free and never busy, and does nothing on suspend or resume, so the
// stock commands run without a register.
class NoServices : public IClosureBracket {
public:
    void SuspendAutoClosure() override {}
    void ResumeAutoClosure() override {}
    bool CheckCommunicationFree() override { return true; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
};

// Cards numbered from the top down with one to three links each; the PLU table holds 3,000 PLU.
std::unique_ptr<TSoubory> StockSet()
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 904F";
    // The set gets its files from the model name. Table 3 is then filled as the PLU table.
    set->ApplyModel();
    TSoubor *plu = set->GetSoubor(3);
    for (int i = 0; i < kReportRows; ++i)
        plu->AddRow(-1, std::to_string(i + 1) + "|" + std::to_string(1000 + i) + "|PLU " + std::to_string(i) + "|");
    for (int i = 0; i < kCards; ++i) {
        auto card = std::make_unique<TSkladKarta>();
        // Numbers run from 5000 down to 1, so sorting by number has to reverse the whole list.
        card->Number = kCards - i;
        card->Name = "Karta " + std::to_string(i);
        card->Unit = "ks";
        // 10500 thousandths is 10.5.
        card->Price = StockQuantity::FromThousandths(10500);
        card->OpeningStock = StockQuantity::FromThousandths(i * 1000LL);
        // l runs up to i % 3, so cards get one, two or three links in turn.
        for (int l = 0; l <= i % 3; ++l)
            card->Links[static_cast<size_t>(l)] = {std::to_string(1000 + (i * 7 + l) % kReportRows),
                                                   StockQuantity::FromThousandths(500 + l * 1000LL)};
        set->SkladKarty.Add(std::move(card));
    }
    return set;
}

struct Fixture {
    // A member initialiser, so the set already exists when the constructor body installs the hook.
    std::unique_ptr<TSoubory> set = StockSet();
    NoServices services;
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    StockCommands *commands = nullptr;
    Fixture()
    {
        StockCommands::Hooks hooks;
        // The commands open the fixture's set through this hook.
        hooks.OpenSet = [this] { return set.get(); };
        commands = new StockCommands(services, owner.get(), std::move(hooks));
        // The pages are taken from the owner and shown as separate 1000×700 windows, so grab
        // paints them at that size.
        for (QWidget *page : {static_cast<QWidget *>(commands->DefPage()), static_cast<QWidget *>(commands->ListPage())}) {
            page->setParent(nullptr);
            page->resize(1000, 700);
            page->show();
        }
        // Lets the first show and layout finish before any timing starts.
        QApplication::processEvents();
    }
    ~Fixture()
    {
        // The pages are deleted by hand because they no longer have a parent.
        delete commands->DefPage();
        delete commands->ListPage();
    }
};

// A global rather than a function-local static, so main can destroy the widgets while the
// QApplication still exists.
std::unique_ptr<Fixture> g_fixture;

Fixture &Pages()
{
    // Built lazily on first use, which is after main has created the QApplication and the
    // language.
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_FillAndPaintDefinition(benchmark::State &state)
{
    Fixture &f = Pages();
    for (auto _ : state) {
        f.commands->FillSklDefGrid(0);
        QPixmap picture = f.commands->DefPage()->grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    state.counters["cards"] = kCards;
}
BENCHMARK(BM_FillAndPaintDefinition)->Unit(benchmark::kMillisecond);

void BM_FillAndPaintList(benchmark::State &state)
{
    Fixture &f = Pages();
    for (auto _ : state) {
        f.commands->FillSklSezGrid(0);
        QPixmap picture = f.commands->ListPage()->grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    state.counters["cards"] = kCards;
}
BENCHMARK(BM_FillAndPaintList)->Unit(benchmark::kMillisecond);

void BM_SalesLoad(benchmark::State &state)
{
    Fixture &f = Pages();
    // Report rows with codes 1000..3999 and quantities "0.500" to "8.500", built outside the timed
    // loop.
    std::vector<SalesLoad::ReportRow> rows;
    for (int i = 0; i < kReportRows; ++i)
        rows.push_back({std::to_string(1000 + i), std::to_string(i % 9) + ".500"});
    const TSoubory &set = *f.set;
    for (auto _ : state) {
        // The code mapping passes codes through unchanged.
        SalesLoad::Result result = SalesLoad::Run(f.set->SkladKarty, rows, true, SaleDocument::Heading::FromLanguage(),
                                                  [](const std::string &code) { return code; });
        benchmark::DoNotOptimize(result.Matches);
    }
    state.counters["cards"] = set.SkladKarty.Count();
    state.counters["rows"] = kReportRows;
}
BENCHMARK(BM_SalesLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Only set when unset, so another platform can be chosen from the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Language language(12000);
    const Language::Use inLanguage(language);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroys the pages and widgets before the QApplication goes away at the end of main.
    g_fixture.reset();
    return 0;
}
