// Showing the largest register table: file 3 (PLU) of an "ECR 904F" set with 30000 rows, in the
// main window offscreen. The first benchmark clicks the PLU node (fill, defaults, renumbering,
// sizing every column) and paints the grid once; the second pages through the whole table and
// paints every page. Run it with QT_QPA_PLATFORM=offscreen (main sets it when unset).
#include "PluTableSet.h"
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

std::unique_ptr<TMainForm> FormWithSet()
{
    auto form = std::make_unique<TMainForm>();
    FileTreeUser user;
    user.HasRight = [](int) { return true; };
    user.CanReceiveFile = [](int, int) { return true; };
    form->SetFileTreeUser(user);
    form->resize(1280, 800);
    form->SetOpenSet(PluTableSet(30000, true));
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
    if (form->FileTree().PluNode() == nullptr) {
        state.SkipWithError("no PLU node");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tree->setCurrentItem(form->FileTree().FileNode(1));
        state.ResumeTiming();
        tree->setCurrentItem(form->FileTree().PluNode());
        benchmark::DoNotOptimize(Grid(*form)->viewport()->grab());
    }
    state.counters["rows"] = form->GetSoubor(3)->RowCount();
}
BENCHMARK(BM_ShowPluFile)->Unit(benchmark::kMillisecond);

void BM_PageThroughPluTable(benchmark::State &state)
{
    auto form = FormWithSet();
    form->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(form->FileTree().PluNode());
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
    Language language(27000); // English file names and group captions
    const Language::Use inLanguage(language);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
