// The table print of the largest register table: file 3 (PLU) of an "ECR 904F" set with 30000
// rows shown in the main window offscreen. BM_TablePrint is what the print command does before
// it writes the file: the snapshot of the grid and the print text. BM_BuildFromSnapshot builds
// the text alone; BM_PlainConcatenation only joins the same cells into one string, the floor
// any builder has to pay. Run it with QT_QPA_PLATFORM=offscreen (main sets it when unset).
#include "../mainwindow/PluTableSet.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/print/TablePrintBuilder.h"
#include "recordsforms/GridSnapshotFromView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTreeWidget>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 30000;

std::unique_ptr<TMainForm> g_form;

// The main window with the PLU table shown; made once for all benchmarks, closed before the
// application ends.
TMainForm &Form()
{
    if (!g_form) {
        g_form = [] {
            auto f = std::make_unique<TMainForm>();
            FileTreeUser user;
            user.HasRight = [](int) { return true; };
            user.CanReceiveFile = [](int, int) { return true; };
            f->SetFileTreeUser(user);
            f->resize(1280, 800);
            f->SetOpenSet(PluTableSet(kRows, false));
            f->BuildFileTree();
            f->show();
            f->findChild<QTreeWidget *>(QStringLiteral("FileTree"))->setCurrentItem(f->FileTree().PluNode());
            QApplication::processEvents();
            return f;
        }();
    }
    return *g_form;
}

void BM_TablePrint(benchmark::State &state)
{
    TMainForm &form = Form();
    size_t bytes = 0;
    for (auto _ : state) {
        const GridSnapshot snapshot = GridSnapshotFromView(*form.DataGrid(), *form.ShownFile());
        const PrintText text = TablePrintBuilder::Build(snapshot, "VIT-Manager");
        bytes = text.FileBytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = form.ShownFile()->RowCount();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TablePrint)->Unit(benchmark::kMillisecond);

void BM_BuildFromSnapshot(benchmark::State &state)
{
    TMainForm &form = Form();
    const GridSnapshot snapshot = GridSnapshotFromView(*form.DataGrid(), *form.ShownFile());
    for (auto _ : state) {
        const PrintText text = TablePrintBuilder::Build(snapshot, "VIT-Manager");
        benchmark::DoNotOptimize(text.Lines().data());
    }
}
BENCHMARK(BM_BuildFromSnapshot)->Unit(benchmark::kMillisecond);

void BM_PlainConcatenation(benchmark::State &state)
{
    TMainForm &form = Form();
    const GridSnapshot snapshot = GridSnapshotFromView(*form.DataGrid(), *form.ShownFile());
    for (auto _ : state) {
        std::string all;
        for (const auto &row : snapshot.Cells)
            for (const std::string &cell : row)
                all += cell;
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_PlainConcatenation)->Unit(benchmark::kMillisecond);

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
    g_form.reset();
    return 0;
}
