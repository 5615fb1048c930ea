// The closures overview over an index of 36,500 records (10 registers, 10 years of daily
// closures): the list filled and the first paint offscreen, beside reading the index alone.
#include "link/TNastaveni.h"
#include "records/closures/ClosureIndex.h"
#include "recordsforms/closures/TUzaverkyDialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// 10 registers × 3650 days gives 36,500 index records.
constexpr int kRegisters = 10;
constexpr int kDays = 3650;

struct Fixture {
    QTemporaryDir dir;
    std::string folder;
    TNastaveni settings;

    Fixture()
    {
        folder = dir.path().toStdString() + "/";
        std::string bytes;
        // Records are written day by day, with all ten registers for one day before the next day
        // starts.
        for (int day = 0; day < kDays; ++day)
            for (int r = 1; r <= kRegisters; ++r) {
                TMoneyUzaverka record;
                record.Number = static_cast<uint32_t>(r);
                // The fraction separates registers within a day: r = 1 adds 0.01 and r = 10 adds
                // 0.10.
                record.DateTime = 42000 + day + r / 100.0;
                record.GrossPLU = 1000 + day;
                record.GrossTotal = 1500.25 + day;
                // Every 17th day from day 0 gets status 4. That is 215 days, so 2150 records.
                record.Status = day % 17 == 0 ? 4 : 0;
                // The index file is the packed records laid back to back.
                bytes += ClosureIndex::Pack(record);
            }
        QFile file(QString::fromStdString(folder + ClosureIndex::FileName));
        // The open result is not checked.
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        // Entries are numbered 1 to 10, matching the Number values in the index.
        for (int r = 1; r <= kRegisters; ++r) {
            TMoneyPokladna entry;
            entry.Number = r;
            entry.Name = "Pokladna " + std::to_string(r);
            settings.MoneyPokladny.push_back(entry);
        }
    }
};

Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_IndexReadOnly(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        std::vector<TMoneyUzaverka> records;
        std::string error;
        // Builds a fresh index reader each iteration, so the file is read from the start every
        // time.
        ClosureIndex(f.folder + ClosureIndex::FileName).Read(&records, &error);
        benchmark::DoNotOptimize(records.data());
    }
}

void BM_OverviewFillAndFirstPaint(benchmark::State &state)
{
    Fixture &f = Data();
    for (auto _ : state) {
        // Builds a new dialog each iteration, so the list starts empty each time.
        TUzaverkyDialog dialog(f.folder);
        // The runner receives the dialog when it is to be shown. Here it sizes it and grabs one
        // picture, so the timing includes one offscreen paint.
        dialog.SetRunnerForTesting([](QDialog &shown) {
            shown.resize(620, 420);
            const QPixmap picture = shown.grab();
            benchmark::DoNotOptimize(picture.cacheKey());
        });
        dialog.FillPokladnaCombo(f.settings);
    }
}

BENCHMARK(BM_IndexReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewFillAndFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is created, because the platform is chosen when QApplication is
    // built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
