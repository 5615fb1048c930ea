// closurecli: looks at the stored closures and sent-PLU files from outside the program (test
// tool). It works in the program folder (VITM_PROGRAM_DIR, else the folder the program would
// use) with the program's own file names, and prints UTF-8.
//
//   closurecli list [--register N]   the closure index "Uzaverky.bin", one record a line:
//                                    number, yyyy-MM-dd HH:mm:ss, gross PLU, gross total,
//                                    status, periodic flag, closure file (relative path),
//                                    separated by TAB
//   closurecli sections FILE         "version V", then per section loaded "~FILE<n> <rows>"
//                                    and its rows
//   closurecli sentplu FILE          "<n> PLU", then the ten fields of each PLU, TAB-separated
//   closurecli print REPORT (--record K | --period FROM TO) [--register N] [--size 0|1|2] --out FILE
//                                    the print of stored closures into FILE (code page 1250,
//                                    CR LF) instead of the viewer. REPORT: financial, journal,
//                                    cards or copies, each of one closure: --record K, the K-th
//                                    record of the index in file order (from 1). --register N
//                                    must name its register and gives the register text as the
//                                    overview's register box does; --size is the print-size
//                                    item (default 0). FROM and TO: a time T.
//                                    REPORT turnover, plu, hourly or operators adds up the
//                                    closure --record K, or with --period the closures of the
//                                    overview's rows (newest first, of register N or of all)
//                                    as the print-range dialog chooses them.
//   closurecli money-import --register N --rows FILE [--now T]
//                                    the goods-movement table of a closure of register N: the
//                                    "|"-terminated lines of FILE (code page 1250) are the
//                                    register's PLU report (daily or periodic as the entry
//                                    says), the sent PLU come from its P<nn>PLU.bin; writes
//                                    OZBOZI.DBF into the entry's import folder as a closure does
//                                    (log lines also on standard error) and prints
//                                    "GrossPLU <x.xx>". T starts the clock of the file and the log.
//   closurecli run --register N [--now T] [--gol LOG]
//                                    an unattended closure of register N over the link its entry
//                                    names (TCP/IP, modem or serial port; the port's device as
//                                    the program maps it), then the PLU update, with the program's log beside
//                                    the settings; prints "status S" (the closure's status bits)
//                                    and exits 0 when the closure was completed, else 1. T
//                                    starts a clock
//                                    on which the closure's own waits and the pauses between
//                                    the files of its transfers pass at once; without it the
//                                    real clock and real waits. LOG: the communication log.
//                                    VITM_CLOSURECLI_KILL_AFTER=STEP kills the tool (SIGKILL) once
//                                    the run has done STEP: closure-file, import, index,
//                                    reset-<code>, plu-reset-asked, plu-reset-answered,
//                                    hand-over or final (a run cut off there, for the tests).
//   closurecli ticks --from T --to T [--jump AT TO]... [--gol LOG]
//                                    the closure timetable and queue of the main window on a
//                                    clock of their own: the list is built from the settings at
//                                    T of --from; every 5 s of that clock until --to, a timetable
//                                    tick and a queue-runner tick (closures allowed, no data set
//                                    open); when the clock reaches AT it goes on at TO (forward:
//                                    the computer slept; back: the clock was set back). Prints
//                                    "queued N <time>" for each register queued and
//                                    "closure N <time> status S" for each closure run (as run
//                                    does it; "closure N <time> failed (status S)" for one that
//                                    was not completed); a closure's own waits pass at once and move the
//                                    clock on, the pauses between the files of its transfers
//                                    pass at once.
//   closurecli update-plu --register N [--now T] [--gol LOG]
//                                    the PLU update after a completed closure of register
//                                    entry N over the entry's link; the log lines also go to
//                                    standard output. T: the clock starts
//                                    there; LOG: the communication log. Exit 1 when the update
//                                    logged an error.
// Every time (T, FROM, TO) is yyyy-MM-ddTHH:mm:ss or yyyy-MM-dd HH:mm:ss.
//
// Exit status 0 on success, 1 on a failure (message on standard error; a broken index tail
// comes after the records read), 2 on a wrong command line.
#include "../common/ToolLanguage.h"
#include "../common/ToolUsage.h"
#include "UpdatePluCommand.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "link/TNastaveni.h"
#include "model/text/LangStrings.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemEnvironment.h"
#include "link/TModemLink.h"
#include "model/text/AppLog.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureQueueRunner.h"
#include "records/closures/ClosureRunner.h"
#include "records/closures/ClosureSet.h"
#include "records/closures/SilentClosureLink.h"
#include "records/exchange/PluUpdateAfterClosure.h"
#include "model/editing/RecordSort.h"
#include "records/closures/ClosureFileReader.h"
#include "records/closures/ClosureChoice.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/ClosurePrintBuilder.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/closures/ClosureReports.h"
#include "records/closures/TMoneyPLUList.h"

#include "CliShared.h"
#include "TicksCommand.h"
#include "records/exchange/WriteMoneyImportFile.h"
#include "model/text/AppLog.h"
#include "platform/FileSizeLimitSignal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace {

using namespace closurecli;

constexpr char kUsageText[] =
    "usage: closurecli list [--register N]\n"
    "       closurecli sections FILE\n"
    "       closurecli sentplu FILE\n"
    "       closurecli print REPORT (--record K | --period FROM TO) [--register N] [--size 0|1|2] "
    "--out FILE\n"
    "       closurecli money-import --register N --rows FILE [--now T]\n"
    "       closurecli run --register N [--now T] [--gol LOG]\n"
    "       closurecli ticks --from T --to T [--jump AT TO]... [--gol LOG]\n"
    "       closurecli update-plu --register N [--now T] [--gol LOG]\n"
    "  T: yyyy-MM-ddTHH:mm:ss or yyyy-MM-dd HH:mm:ss\n"
    "  --english: messages in English (else the language the program stored, Czech without one)\n";

int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

int List(std::optional<uint32_t> filter)
{
    const ClosureIndex index = ClosureIndex::InProgramFolder();
    std::vector<TMoneyUzaverka> records;
    std::string error;
    const bool ok = index.Read(&records, &error);
    for (const TMoneyUzaverka &record : records) {
        if (filter && *filter != record.Number)
            continue;
        QDate date;
        QTime time;
        closure_time::ToDateAndTime(record.DateTime, &date, &time);
        const QString when = QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        std::printf("%u\t%s\t%.2f\t%.2f\t%d\t%u\t%s\n", record.Number, when.toUtf8().constData(),
                    record.GrossPLU, record.GrossTotal, record.Status, static_cast<unsigned>(record.Periodic),
                    ClosureFileName(record, "").c_str());
    }
    return ok ? kOk : Fail(Utf8(error));
}

int Sections(const std::string &path)
{
    TSoubory set;
    set.LoadDescriptions();
    const ClosureFileReader::Result result = ClosureFileReader::LoadClosureFile(path, set);
    std::printf("version %d\n", result.Version);
    for (const ClosureFileReader::Section &section : result.Sections) {
        std::printf("~FILE%d %d\n", section.FileNumber, section.RowsAdded);
        const TSoubor &file = *set.GetSoubor(section.FileNumber);
        for (int i = section.FirstRow; i < section.FirstRow + section.RowsAdded; ++i)
            std::printf("%s\n", Utf8(file.Row(i).GetText(0)).c_str());
    }
    return result.Ok() ? kOk : Fail(Utf8(ClosureFileReader::Message(result)));
}

int SentPlu(const std::string &path)
{
    TMoneyPLUList list;
    std::string error;
    try {
        list.LoadFromFile(path);
    } catch (const std::exception &e) {
        error = e.what();
    }
    std::printf("%d PLU\n", list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const TMoneyPLU &p = list.Item(i);
        std::printf("%s\t%d\t%d\t%d\t%d\t%s\t%s\t%s\t%s\t%d\n", Utf8(p.SaleCode).c_str(), p.CardNumber,
                    p.StockNumber, p.Price, p.VatRate, Utf8(p.UKod).c_str(), Utf8(p.Unit).c_str(),
                    Utf8(p.GoodsName).c_str(), Utf8(p.ShortName).c_str(), p.DobZar);
    }
    return error.empty() ? kOk : Fail(Utf8(error));
}

struct PrintRequest {
    std::string Report;
    std::optional<uint32_t> Record;
    bool Period = false;
    double From = 0;
    double To = 0;
    std::optional<uint32_t> Register;
    int Size = 0;
    std::string Out;
};

std::optional<ClosureReportKind> OverClosures(const std::string &name)
{
    if (name == "turnover")
        return ClosureReportKind::Turnover;
    if (name == "plu")
        return ClosureReportKind::PluSales;
    if (name == "hourly")
        return ClosureReportKind::Hourly;
    if (name == "operators")
        return ClosureReportKind::Operators;
    return std::nullopt;
}

int PrintOverClosures(const PrintRequest &request, ClosureReportKind kind, const TNastaveni &settings,
                      const std::vector<TMoneyUzaverka> &records)
{
    // The overview's rows: the register's closures or all, newest first.
    std::vector<const TMoneyUzaverka *> rows;
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (!request.Register || it->Number == *request.Register)
            rows.push_back(&*it);
    std::vector<int> chosen;
    if (request.Period) {
        std::vector<double> times;
        for (const TMoneyUzaverka *row : rows)
            times.push_back(row->DateTime);
        const ClosureChoice::Result choice = ClosureChoice::Period(times, request.From, request.To);
        if (!choice.Message.empty())
            return Fail(Utf8(choice.Message));
        chosen = choice.Rows;
    } else {
        if (*request.Record > records.size())
            return Fail("the index holds " + std::to_string(records.size()) + " records, not " +
                        std::to_string(*request.Record));
        const TMoneyUzaverka *record = &records[*request.Record - 1];
        if (request.Register && *request.Register != record->Number)
            return Fail("record " + std::to_string(*request.Record) + " is a closure of register " +
                        std::to_string(record->Number));
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row] == record)
                chosen.push_back(static_cast<int>(row));
    }
    std::vector<ClosureReportItem> items;
    for (int row : chosen) {
        ClosureReportItem item{*rows[static_cast<size_t>(row)], {}, {}};
        if (const TMoneyPokladna *entry = settings.FindPokladna(static_cast<int32_t>(item.Closure.Number))) {
            item.RegisterName = entry->Name;
            item.Model = entry->Type;
        }
        items.push_back(std::move(item));
    }
    std::string registerText;
    if (request.Register) {
        const TMoneyPokladna *entry = settings.FindPokladna(static_cast<int32_t>(*request.Register));
        registerText = entry ? entry->Name : std::string();
    }
    const std::unique_ptr<ClosureReport> report = MakeClosureReport(kind);
    const ClosureReportRun::Result result = ClosureReportRun::Run(*report, items, registerText,
                                                                  platform::ProgramFolder::Path(), LoadLangString(236));
    if (!result.Ok()) {
        for (size_t i = 0; i + 1 < result.Messages.size(); ++i)
            std::fprintf(stderr, "closurecli: %s\n", Utf8(result.Messages[i]).c_str());
        return Fail(Utf8(result.Messages.back()));
    }
    std::string cause;
    if (!platform::AtomicFile::Write(request.Out, result.Text.FileBytes(), nullptr, &cause))
        return Fail(request.Out + ": " + Utf8(cause));
    return kOk;
}

int Print(const PrintRequest &request)
{
    const std::optional<ClosureReportKind> over = OverClosures(request.Report);
    ClosurePrintBuilder::Report report = ClosurePrintBuilder::Report::Financial;
    if (request.Report == "financial")
        report = ClosurePrintBuilder::Report::Financial;
    else if (request.Report == "journal")
        report = ClosurePrintBuilder::Report::Journal;
    else if (request.Report == "cards")
        report = ClosurePrintBuilder::Report::CardPayments;
    else if (request.Report == "copies")
        report = ClosurePrintBuilder::Report::ReceiptCopies;
    else if (!over)
        return Usage();
    if (over && !request.Period && (!request.Record || *request.Record == 0))
        return Usage();
    if (!over && (request.Period || !request.Record || *request.Record == 0)) {
        std::fputs("closurecli: this report prints one closure: give --record K\n", stderr);
        return kUsage;
    }

    TNastaveni settings;
    if (QFileInfo(QString::fromStdString(TNastaveni::IniFileName())).isFile()) {
        const SettingsFileResult loaded = settings.Load();
        if (!loaded.Ok)
            return Fail(Utf8(loaded.MessageText()));
    }
    const ClosureIndex index = ClosureIndex::InProgramFolder();
    std::vector<TMoneyUzaverka> records;
    std::string error;
    index.Read(&records, &error); // a broken tail: the whole records before it still count
    if (over)
        return PrintOverClosures(request, *over, settings, records);
    if (*request.Record > records.size())
        return Fail("the index holds " + std::to_string(records.size()) + " records, not " +
                    std::to_string(*request.Record));
    const TMoneyUzaverka &record = records[*request.Record - 1];
    if (request.Register && *request.Register != record.Number)
        return Fail("record " + std::to_string(*request.Record) + " is a closure of register " +
                    std::to_string(record.Number));
    const TMoneyPokladna *entry = settings.FindPokladna(static_cast<int32_t>(record.Number));
    const std::string registerText = entry ? entry->Name : std::string();
    const std::string path = ClosureFileName(record, platform::ProgramFolder::Path());
    if (!QFileInfo(QString::fromStdString(path)).isFile())
        return Fail(Utf8(platform::FromQ(
            QString::fromUtf8("Nebyl nalezen soubor \"%1\" z uloženými finančními zprávami z uzávěrky.")
                .arg(QString::fromStdString(path)))));
    const ClosurePrintBuilder::Result result = ClosurePrintBuilder::Build(
        report, path, registerText, record.DateTime, request.Size, LoadLangString(236));
    if (!result.Ok())
        return Fail(Utf8(result.Error));
    std::string cause;
    if (!platform::AtomicFile::Write(request.Out, result.Text.FileBytes(), nullptr, &cause))
        return Fail(request.Out + ": " + Utf8(cause));
    return kOk;
}

int ParsePrint(int argc, char **argv)
{
    if (argc < 3)
        return Usage();
    PrintRequest request;
    request.Report = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        if (option == "--record") {
            const auto text = value();
            request.Record = text ? ParseNumber(*text) : std::nullopt;
            if (!request.Record)
                return Usage();
        } else if (option == "--period") {
            const auto from = value();
            const auto to = value();
            if (!from || !to)
                return Usage();
            double *bounds[] = {&request.From, &request.To};
            int n = 0;
            for (const std::string &when : {*from, *to}) {
                const std::optional<QDateTime> at = ParseTime(when);
                if (!at)
                    return Usage();
                *bounds[n++] = closure_time::FromDateTime(at->date(), at->time());
            }
            request.Period = true;
        } else if (option == "--register") {
            const auto text = value();
            request.Register = text ? ParseNumber(*text) : std::nullopt;
            if (!request.Register)
                return Usage();
        } else if (option == "--size") {
            const auto text = value();
            if (!text || (*text != "0" && *text != "1" && *text != "2"))
                return Usage();
            request.Size = (*text)[0] - '0';
        } else if (option == "--out") {
            const auto text = value();
            if (!text || text->empty())
                return Usage();
            request.Out = *text;
        } else {
            return Usage();
        }
    }
    if (request.Out.empty() || request.Record.has_value() == request.Period)
        return Usage();
    return Print(request);
}

int MoneyImport(int argc, char **argv)
{
    const std::optional<RegisterOptions> options = ParseRegisterOptions(argc, argv, {.Rows = true});
    if (!options || options->Rows.empty())
        return Usage();
    const uint32_t number = options->Register;
    const std::string &rowsPath = options->Rows;
    const std::optional<QDateTime> &start = options->Now;

    TNastaveni settings;
    if (QFileInfo(QString::fromStdString(TNastaveni::IniFileName())).isFile()) {
        const SettingsFileResult loaded = settings.Load();
        if (!loaded.Ok)
            return Fail(Utf8(loaded.MessageText()));
    }
    const TMoneyPokladna *entry = settings.FindPokladna(static_cast<int32_t>(number));
    if (!entry)
        return Fail("no register " + std::to_string(number) + " in " + TNastaveni::IniFileName());

    TSoubory set;
    set.ModelName = entry->Type;
    set.Fiscal = entry->Fiskal;
    set.ApplyModel();
    set.LoadDescriptions();
    TSoubor *report = set.GetSoubor(entry->PLUReportFile());
    if (!report)
        return Fail("the model \"" + Utf8(entry->Type) + "\" has no file " + std::to_string(entry->PLUReportFile()));
    QFile rows(QString::fromStdString(rowsPath));
    if (!rows.open(QIODevice::ReadOnly))
        return Fail(rowsPath + ": " + rows.errorString().toStdString());
    report->ClearRows();
    for (QByteArray line : rows.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            report->AddRow(-1, line.toStdString());
    }

    TMoneyPLUList sent;
    sent.LoadFromFile(SentPluFileName(*entry));
    QElapsedTimer running;
    running.start();
    const QDateTime origin = start ? *start : QDateTime::currentDateTime();
    const ExchangeClock clock = [&] { return origin.addMSecs(running.elapsed()); };
    // The log lines are dated by the same clock as the file.
    if (start)
        platform::SystemEnvironment::SetClockForTesting(clock);
    TMoneyUzaverka record;
    record.Number = number;
    const ExchangeLog log = [](const std::string &tag, const std::string &text) {
        AppendLogFile(tag, text);
        std::fprintf(stderr, "%s %s\n", tag.c_str(), Utf8(text).c_str());
    };
    if (!WriteMoneyImportFile(record, *report, sent, *entry, platform::ProgramFolder::Path(), log, clock))
        return kFailed;
    std::printf("GrossPLU %.2f\n", record.GrossPLU);
    return kOk;
}

// The closure's clock: from --now on, the waits pass at once and move it on; else the real one.
class RunClock : public IClosureClock {
public:
    explicit RunClock(std::optional<QDateTime> start) : m_now(std::move(start)) {}
    QDateTime Now() override { return m_now ? *m_now : QDateTime::currentDateTime(); }
    void Wait(int ms) override
    {
        if (m_now)
            *m_now = m_now->addMSecs(ms);
        else
            QThread::msleep(static_cast<unsigned long>(ms));
    }

private:
    std::optional<QDateTime> m_now;
};

int RunClosureCommand(int argc, char **argv)
{
    const std::optional<RegisterOptions> options =
        ParseRegisterOptions(argc, argv, {.CommLog = true});
    if (!options)
        return Usage();
    const uint32_t number = options->Register;
    const std::optional<QDateTime> &start = options->Now;
    if (!options->CommLog.empty())
        CommLog::Current().SetFileName(options->CommLog);

    TNastaveni settings;
    if (!QFileInfo(QString::fromStdString(TNastaveni::IniFileName())).isFile())
        return Fail("no settings file " + TNastaveni::IniFileName());
    const SettingsFileResult loaded = settings.Load();
    if (!loaded.Ok)
        return Fail(Utf8(loaded.MessageText()));
    const TMoneyPokladna *found = settings.FindPokladna(static_cast<int32_t>(number));
    if (!found)
        return Fail("no register " + std::to_string(number) + " in " + TNastaveni::IniFileName());
    TMoneyPokladna entry;
    entry.Assign(*found);
    settings.IRC = true;
    ClosureQueueRunner::ApplyEntryLink(settings, entry);

    const std::unique_ptr<TSoubory> set = BuildClosureSet(entry);
    ConsoleModemServices modemServices;
    ModemSession session;
    TModemLink modem(session, modemServices);
    SilentClosureLink link(settings, *set, session, &modem);
    RunClock clock(start);
    PausePassingClock transferClock;
    if (start)
        link.Silent().SetClock(&transferClock);
    // The program log is dated by the same clock.
    if (start)
        platform::SystemEnvironment::SetClockForTesting([&clock] { return clock.Now(); });
    ConsolePluHost pluHost;
    ClosureRunnerPorts ports;
    ports.Clock = &clock;
    ports.Link = &link;
    ports.UpdatePlu = [&] { UpdatePLUAfterAutoClosure(entry, settings, *set, link.Silent(), pluHost); };
    if (const char *killAfter = std::getenv("VITM_CLOSURECLI_KILL_AFTER"))
        ports.StepDone = [step = std::string(killAfter)](const std::string &done) {
            if (done == step)
                std::raise(SIGKILL);
        };
    ClosureRunner runner(settings, entry, *set, platform::Path(platform::ProgramFolder::Path()), std::move(ports));
    const ClosureRunner::Result result = runner.RunClosure();
    platform::SystemEnvironment::SetClockForTesting({});
    std::printf("status %d\n", result.Record.Status);
    return result.Completed ? kOk : kFailed;
}

int Run(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    platform::ProgramFolder::SetExecutableNameForTesting("vit-manager");
    const std::string command = argv[1];
    if (command == "list") {
        std::optional<uint32_t> filter;
        if (argc == 4 && std::string(argv[2]) == "--register") {
            filter = ParseNumber(argv[3]);
            if (!filter)
                return Usage();
        } else if (argc != 2) {
            return Usage();
        }
        return List(filter);
    }
    if (command == "sections" && argc == 3)
        return Sections(argv[2]);
    if (command == "sentplu" && argc == 3)
        return SentPlu(argv[2]);
    if (command == "print")
        return ParsePrint(argc, argv);
    if (command == "money-import")
        return MoneyImport(argc, argv);
    if (command == "run")
        return RunClosureCommand(argc, argv);
    if (command == "ticks")
        return TicksCommand(argc, argv);
    if (command == "update-plu")
        return UpdatePluCommand(argc, argv);
    return Usage();
}

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    const bool english = tool_language::TakeEnglish(argc, argv);
    QCoreApplication app(argc, argv);
    // The tool's language, current for the whole run: English with --english, else the stored one.
    Language language;
    const Language::Use inLanguage(language);
    tool_language::Use(english);
    // The tool's communication log (none until an option names a file).
    CommLog commLog;
    const CommLog::Use inCommLog(commLog);
    try {
        return Run(argc, argv);
    } catch (const std::exception &e) {
        return Fail(Utf8(e.what()));
    } catch (...) {
        return Fail("unexpected failure");
    }
}
