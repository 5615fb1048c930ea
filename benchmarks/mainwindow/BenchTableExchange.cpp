// The CSV export and import of a full PLU table (30000 rows of an "ECR 904F" set) through the
// table import and export, without dialogs, beside the data-file reader taking the same rows
// from a one-file data export; each CSV direction should stay within three times the reader.
// And the receipt logo at its largest (576 x 224) to the records of file 44 and back.
#include "mainwindow/exchange/TableExchange.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/LogoCodec.h"
#include "model/files/TSoubory.h"
#include "model/formats/SingleFileExport.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/IClosureBracket.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <string>

namespace {

// The main window reduced to what the commands need: every dialog answers with one path.
class QuietPorts : public ITableExchangePorts, public IClosureBracket, public IProgressDisplay, public IOpenFileSet {
public:
    std::string path;
    std::string folder;
    std::unique_ptr<TSoubory> set;
    int failures = 0;

    std::optional<platform::Path> AskFile(const FileAsk &) override { return platform::Path(path); }
    void Message(Icon icon, const std::string &, const std::string &) override
    {
        if (icon == Icon::Warning)
            ++failures;
    }
    void BeginProgress(const std::string &, int) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    void SetBusyCursor(bool) override {}
    void SuspendAutoClosure() override {}
    void ResumeAutoClosure() override {}
    bool CheckCommunicationFree() override { return true; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
    IClosureBracket &Closures() override { return *this; }
    IProgressDisplay &ProgressDisplay() override { return *this; }
    IOpenFileSet &Files() override { return *this; }
    platform::Path ReadSetting(const std::string &) override { return platform::Path(folder); }
    void WriteSetting(const std::string &, const platform::Path &) override {}
    platform::Path ProgramFolder() const override { return platform::Path(folder); }
    std::string ProductName() const override { return "VIT-Manager"; }
    std::string MainTitle() const override { return "VIT-Manager"; }
    TSoubory *OpenSet() const override { return set.get(); }
    TSoubor *ShownFile() override { return set->GetSoubor(3); }
    void ShowFile() override {}
    void ShowLogo() override {}
    bool SortEnabled() override { return false; }
    void Sort() override {}
    std::vector<std::vector<std::string>> GridTexts() override { return {}; }
    void PopExportMenu() override {}
};

QTemporaryDir &Dir()
{
    static QTemporaryDir dir;
    return dir;
}

std::unique_ptr<TSoubory> PluSet()
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 904F";
    set->ApplyModel();
    TSoubor &plu = *set->GetSoubor(3);
    std::mt19937 random(5);
    for (int i = 0; i < plu.MaxRows; ++i)
        plu.AddRow(-1, std::to_string(i + 1) + "|859" + std::to_string(1000000000 + i) + "|ZBO\xDE\xCD " +
                           std::to_string(random() % 100000) + "|" + std::to_string(random() % 10000) + "|" +
                           std::to_string(random() % 1000) + "|1|2|0|0|0|0|0|0|0|0|00|");
    return set;
}

QuietPorts &Ports()
{
    static QuietPorts ports = [] {
        QuietPorts p;
        p.folder = Dir().path().toStdString() + "/";
        p.set = PluSet();
        return p;
    }();
    return ports;
}

void BM_CsvExportPlu(benchmark::State &state)
{
    QuietPorts &ports = Ports();
    ports.path = ports.folder + "plu.csv";
    TableExchange exchange(ports);
    for (auto _ : state)
        exchange.ExportCSVFile(false);
    if (ports.failures != 0)
        state.SkipWithError("the export failed");
    state.counters["rows"] = ports.set->GetSoubor(3)->RowCount();
}
BENCHMARK(BM_CsvExportPlu)->Unit(benchmark::kMillisecond);

void BM_CsvImportPlu(benchmark::State &state)
{
    QuietPorts &ports = Ports();
    ports.path = ports.folder + "plu.csv";
    TableExchange exchange(ports);
    exchange.ExportCSVFile(false);
    for (auto _ : state)
        exchange.ImportCSVButtonClick();
    if (ports.failures != 0 || ports.set->GetSoubor(3)->RowCount() != 30000)
        state.SkipWithError("the import failed");
}
BENCHMARK(BM_CsvImportPlu)->Unit(benchmark::kMillisecond);

// The yardstick: the data-file reader taking the same 30000 rows.
void BM_DataFileReaderPlu(benchmark::State &state)
{
    QuietPorts &ports = Ports();
    const std::string path = ports.folder + "plu.wvt";
    SingleFileExport::Export(*ports.set, 3, path);
    for (auto _ : state)
        SingleFileExport::Import(*ports.set, 5, path);
    if (ports.set->GetSoubor(3)->RowCount() != 30000)
        state.SkipWithError("the reader failed");
}
BENCHMARK(BM_DataFileReaderPlu)->Unit(benchmark::kMillisecond);

void BM_LogoToRecordsAndBack(benchmark::State &state)
{
    LogoBitmap bitmap = LogoBitmap::Blank(576, LogoCodec::MaxHeight);
    std::mt19937 random(9);
    for (auto &dot : bitmap.Dots)
        dot = random() & 1;
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 904F";
    set->ApplyModel();
    TSoubor &logo = *set->GetSoubor(44);
    for (auto _ : state) {
        LogoCodec::WriteToFile(logo, bitmap);
        benchmark::DoNotOptimize(LogoCodec::ReadFromFile(logo, 576));
    }
    if (LogoCodec::ReadFromFile(logo, 576).Dots != bitmap.Dots)
        state.SkipWithError("the logo came back changed");
}
BENCHMARK(BM_LogoToRecordsAndBack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
