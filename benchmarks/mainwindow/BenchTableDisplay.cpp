// Showing the largest register table: file 3 (PLU) of an "ECR 904F" set with 30000 rows, in the
// main window offscreen. The first benchmark clicks the PLU node (fill, defaults, renumbering,
// sizing every column) and paints the grid once; the second pages through the whole table and
// paints every page. Run it with QT_QPA_PLATFORM=offscreen (main sets it when unset).
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>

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
        // Every tenth name has a double-size letter, as shops mark their specials.
        std::snprintf(text, sizeof text, row % 10 == 0 ? "^ZBO\xDE\xCD %05d" : "ZBO\xDE\xCD %05d \x9Elu\x9D",
                      row);
        std::string s = text;
        const int limit = column.TextKindLimit() >= 0 ? column.TextKindLimit() : column.Width;
        return s.substr(0, static_cast<size_t>(limit));
    }
    default:
        return {};
    }
}

std::unique_ptr<TSoubory> PluSet()
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 904F";
    set->ApplyModel();
    set->LoadDescriptions();
    TSoubor *plu = set->GetSoubor(3);
    for (int r = 0; r < 30000; ++r) {
        TRadek &row = plu->AddRow(-1, "");
        for (int c = 0; c < plu->ColumnCount(); ++c)
            row.SetCell(c, Cell(*plu->GetColumn(c), r, c));
        // Some empty cells for the defaults to fill.
        if (r % 100 == 0)
            row.SetCell(plu->ColumnCount() - 1, "");
    }
    return set;
}

std::unique_ptr<TMainForm> FormWithSet()
{
    auto form = std::make_unique<TMainForm>();
    FileTreeUser user;
    user.HasRight = [](int) { return true; };
    user.CanReceiveFile = [](int, int) { return true; };
    form->SetFileTreeUser(user);
    form->resize(1280, 800);
    form->SetOpenSet(PluSet());
    form->BuildFileTree();
    form->show();
    QApplication::processEvents();
    return form;
}

QTableView *Grid(TMainForm &form)
{
    return form.findChild<QTableView *>(QStringLiteral("DataGrid"));
}

void BM_ShowPluFile(benchmark::State &state)
{
    auto form = FormWithSet();
    QTreeWidget *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
    if (form->PluNode() == nullptr) {
        state.SkipWithError("no PLU node");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tree->setCurrentItem(form->FileNode(1));
        state.ResumeTiming();
        tree->setCurrentItem(form->PluNode());
        benchmark::DoNotOptimize(Grid(*form)->viewport()->grab());
    }
    state.counters["rows"] = form->GetSoubor(3)->RowCount();
}
BENCHMARK(BM_ShowPluFile)->Unit(benchmark::kMillisecond);

void BM_PageThroughPluTable(benchmark::State &state)
{
    auto form = FormWithSet();
    form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(form->PluNode());
    QTableView *grid = Grid(*form);
    QScrollBar *bar = grid->verticalScrollBar();
    if (!grid->isVisible() || grid->viewport()->height() < 100) {
        state.SkipWithError("grid not shown");
        return;
    }
    long pages = 0;
    for (auto _ : state) {
        bar->setValue(0);
        while (true) {
            benchmark::DoNotOptimize(grid->viewport()->grab());
            ++pages;
            if (bar->value() >= bar->maximum())
                break;
            bar->setValue(bar->value() + bar->pageStep());
        }
    }
    state.counters["pages"] = static_cast<double>(pages);
    // Seconds per painted page.
    state.counters["per_page"] = benchmark::Counter(
        static_cast<double>(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageThroughPluTable)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LanguageBase = 27000; // English file names and group captions
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
