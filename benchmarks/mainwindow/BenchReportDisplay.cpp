// Showing the largest report: file 74 (PLU day report) of an "ECR 707T/707TF" set with 30000
// records, named from a 30000-row file 3, in the main window offscreen: clicking the node
// lays out the report, fills the report grid, sizes its columns and paints it once. Run it
// with QT_QPA_PLATFORM=offscreen (main sets it when unset).
#include "../model/PluReportSet.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

constexpr int Records = 30000;

std::unique_ptr<TSoubory> ReportSet()
{
    auto set = PluReportSet(Records);
    set->LoadDescriptions();
    return set;
}

void BM_ShowPluReport(benchmark::State &state)
{
    auto form = std::make_unique<TMainForm>();
    FileTreeUser user;
    user.HasRight = [](int) { return true; };
    user.CanReceiveFile = [](int, int) { return true; };
    form->SetFileTreeUser(user);
    form->resize(1280, 800);
    form->SetOpenSet(ReportSet());
    form->BuildFileTree();
    form->show();
    QApplication::processEvents();
    QTreeWidget *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
    QTableView *grid = form->findChild<QTableView *>(QStringLiteral("DataGrid"));
    if (form->FileTree().FileNode(74) == nullptr) {
        state.SkipWithError("no node of file 74");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tree->setCurrentItem(form->FileTree().FileNode(1));
        state.ResumeTiming();
        tree->setCurrentItem(form->FileTree().FileNode(74));
        benchmark::DoNotOptimize(grid->viewport()->grab());
    }
    state.counters["rows"] = grid->model()->rowCount();
}
BENCHMARK(BM_ShowPluReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Language language(12000);
    const Language::Use inLanguage(language);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
