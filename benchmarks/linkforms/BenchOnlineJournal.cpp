// The online windows' work on the PC side of a poll, the transfer left out: the journal
// window's first poll listing 20000 records, a poll adding 5 lines to a list of 60000, and the
// table detail of 70 items. Targets: 300 ms, 5 ms and 1 ms.
//
//   BenchOnlineJournal [--benchmark_filter=...]

#include "link/OnlineViews.h"
#include "linkforms/JournalListModel.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A sale, a payment and a log-in in turn, as the register's journal is full of them.
const char *const kRecords[] = {"01000000000125500101", "210000000002000001", "3026030500090701"};

std::unique_ptr<TSoubory> MakeSet()
{
    Language::Current().SetBase(12000);
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 707T/707TF";
    set->ApplyModel();
    return set;
}

// File 88 as the register sends it: newest first, lines first..last.
void FillJournal(TSoubor &file88, int first, int last)
{
    file88.ClearRows();
    for (int line = last; line >= first; --line)
        file88.AddRow(-1, "0|" + std::string(kRecords[line % 3]) + "|" + std::to_string(line) + "|");
}

// One poll as the window makes it: the choice of lines, their decoding, the list.
void Poll(const TSoubory &set, const TSoubor &file88, int &last, JournalListModel &list)
{
    const online_view::JournalPoll poll = online_view::SelectJournal(file88, last);
    list.Append(online_view::JournalTexts(set, file88, poll.Rows));
    last = poll.NewLast;
}

void BM_JournalFirstPoll20000(benchmark::State &state)
{
    auto set = MakeSet();
    TSoubor &file88 = *set->GetSoubor(88);
    FillJournal(file88, 1, 20000);
    for (auto _ : state) {
        JournalListModel list;
        int last = -1;
        Poll(*set, file88, last, list);
        benchmark::DoNotOptimize(list.rowCount());
    }
}
BENCHMARK(BM_JournalFirstPoll20000)->Unit(benchmark::kMillisecond);

void BM_JournalAddFiveTo60000(benchmark::State &state)
{
    auto set = MakeSet();
    TSoubor &file88 = *set->GetSoubor(88);
    FillJournal(file88, 1, 60000);
    JournalListModel list;
    int last = -1;
    Poll(*set, file88, last, list);
    for (auto _ : state) {
        state.PauseTiming();
        FillJournal(file88, last, last + 5); // the last shown line and five new ones
        state.ResumeTiming();
        Poll(*set, file88, last, list);
    }
    state.counters["lines"] = list.rowCount();
}
BENCHMARK(BM_JournalAddFiveTo60000)->Unit(benchmark::kMicrosecond);

void BM_TableDetail70(benchmark::State &state)
{
    auto set = MakeSet();
    for (int i = 1; i <= 99; ++i)
        set->JournalCopy(3)->AddRow(-1, std::to_string(i) + "|" + std::to_string(1000 + i) + "|ZBOZI " +
                                            std::to_string(i) + "|");
    set->JournalCopy(30)->AddRow(-1, "1|2100|0|");
    TSoubor &file91 = *set->GetSoubor(91);
    for (int i = 1; i <= 70; ++i)
        file91.AddRow(-1, std::to_string(i) + "|1500|0001|" + std::to_string(1000 + i) + "|1|5|1250|");
    for (auto _ : state)
        benchmark::DoNotOptimize(online_view::Detail(*set, file91).Total);
}
BENCHMARK(BM_TableDetail70)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The benchmark's language, current for the whole run.
    Language language;
    const Language::Use inLanguage(language);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
