// linkcli: runs one transfer of a data set against a register, silently, over the current
// connection of a settings file; a test tool, not a feature of the program.
//
//   linkcli --ini SETTINGS.ini --data SET.zfd
//           (--receive N[,N...] | --send N[,N...] [--plu-update] [--all-rows] | --reset K | --probe
//            | --dump OUT | --rawsend FILE | --firmware FILE.mot
//            | --online fin | journal[=LAST] | plu=N[,N...] | tables | table=T)
//           [--save OUT.zfd] [--gol LOG]
//   extensions: --model NAME [--fiscal]   a new, empty set of that model instead of --data
//               --english                 messages in English (default: the language stored by
//                                         the program, Czech without one)
//
// Prints each error, then what the register reported; exits with the number of errors
// (0 on success). --firmware, --dump and --rawsend print each state and message and exit 0 on
// success, else 1. --online runs one poll of an online window through the program's own code
// and prints what the window would show, one "objectName: text" per line (grid rows with their
// cells tab-separated; the journal prints the lines it adds, its caption and the last line
// number); it exits 0 when the poll had no error, else 1. A wrong command line exits with 2
// (the usage), a value or file that cannot be used with 126.
#include "../common/ToolLanguage.h"
#include "../common/ToolSettings.h"
#include "../common/ToolUsage.h"
#include "link/FirmwareFile.h"
#include "link/FirmwareUpload.h"
#include "link/LinkProtocolRules.h"
#include "link/MemoryDump.h"
#include "link/OnlineRequests.h"
#include "link/OnlineViews.h"
#include "link/PortTransferLink.h"
#include "link/RawFileSend.h"
#include "link/ServiceLink.h"
#include "link/ServiceTexts.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "link/TransferEngine.h"
#include "link/TransferOrder.h"
#include "model/files/TSoubory.h"
#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/AppLog.h"
#include "model/text/EKomError.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/FileSizeLimitSignal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The exit status for a value or file that cannot be used. It is kept apart from error counts,
// which Run caps at 125.
constexpr int kUnusable = 126;

// Converts code page 1250 text to UTF-8 for console output.
std::string Utf8(const std::string &cp1250)
{
    return platform::ToQ(cp1250).toUtf8().toStdString();
}
// Converts UTF-8 command-line text into code page 1250 for names passed to the program's code.
std::string Cp1250(const std::string &utf8)
{
    return platform::FromQ(QString::fromUtf8(utf8.c_str()));
}

// Prints CR-separated program text as one output line per line, dropping the LF of each CR LF pair
// and every empty line. For example "A\r\nB\r\r" prints A and B.
void PrintLines(FILE *to, const std::string &cp1250Text)
{
    std::istringstream in(cp1250Text);
    for (std::string line; std::getline(in, line, '\r');) {
        if (!line.empty() && line.front() == '\n')
            line.erase(0, 1);
        if (!line.empty())
            std::fprintf(to, "%s\n", Utf8(line).c_str());
    }
}

// Prints the cause, already in UTF-8, on stderr and returns kUnusable as the exit status.
int Fail(const std::string &utf8Text)
{
    std::fprintf(stderr, "linkcli: %s\n", utf8Text.c_str());
    return kUnusable;
}

// Printed with status 2 on a wrong command line, and printed on a request for help.
constexpr char kUsageText[] =
    "usage: linkcli --ini SETTINGS.ini --data SET.zfd\n"
    "         (--receive N[,N...] | --send N[,N...] [--plu-update] [--all-rows] | --reset K\n"
    "          | --probe | --dump OUT | --rawsend FILE | --firmware FILE.mot\n"
    "          | --online fin|journal[=LAST]|plu=N[,N...]|tables|table=T)\n"
    "         [--save OUT.zfd] [--gol LOG] [--model NAME [--fiscal]] [--english]\n";

int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

// Argument holds the value of the single action option: file numbers, the reset number, a file, or
// the online kind. The flags count only for the actions Parse allows them with.
struct Options {
    std::string Ini;
    std::string Data;
    std::string Model;
    bool Fiscal = false;
    std::string Action; // receive, send, reset, probe, dump, rawsend, firmware
    std::string Argument;
    bool PluUpdate = false;
    bool AllRows = false;
    std::string Save;
    std::string Gol;
    bool English = false;
};

// Walks the Qt argument list from index 1; value() takes the next argument and fails when none is
// left. Exactly one action may be given, and --probe is the only action without a value. An
// unknown option, a second action or a missing value is a wrong call.
std::optional<Options> Parse(const QStringList &args)
{
    Options o;
    const std::map<std::string, std::string> actions = {{"--receive", "receive"}, {"--send", "send"},
                                                        {"--reset", "reset"},     {"--dump", "dump"},
                                                        {"--rawsend", "rawsend"}, {"--firmware", "firmware"},
                                                        {"--online", "online"}};
    for (int i = 1; i < args.size(); ++i) {
        const std::string a = args[i].toStdString();
        auto value = [&](std::string &to) {
            if (i + 1 >= args.size())
                return false;
            to = args[++i].toStdString();
            return true;
        };
        bool ok = true;
        if (a == "--ini")
            ok = value(o.Ini);
        else if (a == "--data")
            ok = value(o.Data);
        else if (a == "--model")
            ok = value(o.Model);
        else if (a == "--save")
            ok = value(o.Save);
        else if (a == "--gol")
            ok = value(o.Gol);
        else if (a == "--fiscal")
            o.Fiscal = true;
        else if (a == "--plu-update")
            o.PluUpdate = true;
        else if (a == "--all-rows")
            o.AllRows = true;
        else if (a == "--english")
            o.English = true;
        else if (a == "--probe") {
            if (!o.Action.empty())
                return std::nullopt;
            o.Action = "probe";
        } else if (actions.count(a)) {
            if (!o.Action.empty())
                return std::nullopt;
            o.Action = actions.at(a);
            ok = value(o.Argument);
        } else {
            return std::nullopt;
        }
        if (!ok)
            return std::nullopt;
    }
    // --ini and an action are required, and so is --data or --model. When both are given, LoadSet
    // uses the model.
    if (o.Ini.empty() || o.Action.empty() || (o.Data.empty() && o.Model.empty()))
        return std::nullopt;
    // --plu-update and --all-rows change only a send, so with any other action they are a wrong
    // call.
    if ((o.PluUpdate || o.AllRows) && o.Action != "send")
        return std::nullopt;
    return o;
}

// A plain decimal number of at most nine digits.
bool ParseNumber(const std::string &text, int &value)
{
    // At most nine digits keep the result below 1,000,000,000, so value * 10 never overflows an
    // int. Signs, spaces and empty text are refused.
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::optional<std::vector<int>> Numbers(const std::string &list)
{
    // Each comma-separated item goes through ParseNumber, so "3,87" gives {3, 87}. An empty item
    // as in "3,,87", or any non-digit, fails the whole list. "3,87," is accepted, because getline
    // yields no final empty item. An empty list gives nothing.
    std::vector<int> numbers;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        int n = 0;
        if (!ParseNumber(item, n))
            return std::nullopt;
        numbers.push_back(n);
    }
    if (numbers.empty())
        return std::nullopt;
    return numbers;
}

std::unique_ptr<TSoubory> LoadSet(const Options &o, std::string &error)
{
    // Builds a set of the --model model, with the fiscal flag set before ApplyModel, or loads the
    // --data file; descriptions and key functions follow in both cases. Any exception becomes the
    // UTF-8 error text and a null result.
    try {
        if (!o.Model.empty()) {
            auto set = std::make_unique<TSoubory>();
            set->ModelName = Cp1250(o.Model);
            set->Fiscal = o.Fiscal;
            set->ApplyModel();
            set->LoadDescriptions();
            set->ApplyModelKeyFunctions();
            return set;
        }
        const int version = DetectFileType(o.Data);
        // A version of 0 means DetectFileType did not recognise the file.
        if (version == 0) {
            error = "not a data file: " + o.Data;
            return nullptr;
        }
        auto set = ZefaDataFile::Load(o.Data, version);
        set->LoadDescriptions();
        set->ApplyModelKeyFunctions();
        return set;
    } catch (const std::exception &e) {
        error = Utf8(e.what());
        return nullptr;
    }
}

// The modem panel's services for a tool without windows.
class ConsoleModemServices : public IModemServices {
public:
    // The modem panel's services cut down to the console: only a non-empty modem state text and
    // warnings reach stderr, and every other call does nothing.
    void SuspendAutoClosure() override {}
    void ResumeAutoClosure() override {}
    void ProcessEvents() override {}
    void ShowModemState(const ModemStateView &view) override
    {
        if (!view.Text.empty())
            std::fprintf(stderr, "modem: %s\n", Utf8(view.Text).c_str());
    }
    void SetStornoButtonVisible(bool) override {}
    void AddMemoLine(const std::string &) override {}
    void SetBusyCursor(bool) override {}
    void ShowInformation(const std::string &) override {}
    void ShowWarning(const std::string &text) override { std::fprintf(stderr, "%s\n", Utf8(text).c_str()); }
};

// The enquiry of the register search: [EnqCode, IRC, 01h] answered with the model code and
// the firmware version.
int Probe(const TNastaveni &settings, ModemSession &modem, const TSoubory &set, int irc)
{
    // Opens the port only when the link owns it, discards stale input, sends the request and
    // collects up to four answer bytes before the link timeout. Any exception closes the link,
    // prints its text and gives 1.
    PortTransferLink link(settings, modem);
    try {
        if (link.IsOwnPort())
            link.Open();
        link.DiscardInput();
        if (link.Write(RequestFrame(set.EnqCode(), irc, 0x01)) != 0)
            throw EKomError(4);
        std::string answer;
        SteadyTransferClock clock;
        // One deadline covers every read, so each Read waits only for the time still left.
        const std::int64_t deadline = clock.NowMs() + link.TimeoutMs();
        while (answer.size() < 4 && clock.NowMs() < deadline)
            answer +=
                link.Read(static_cast<int>(4 - answer.size()), static_cast<int>(deadline - clock.NowMs()));
        // No answer at all and a short answer raise different EKomError codes; for no answer, the
        // code depends on whether the link is TCP.
        if (answer.empty())
            throw EKomError(link.Kind() == LinkKind::Tcp ? 5 : 4);
        if (answer.size() < 4)
            throw EKomError(5);
        if (!CheckFrameChecksums(answer))
            throw EKomError(16);
        link.Close();
        // Byte 0 prints as the model code and byte 1 as the firmware, cast to unsigned char so
        // values above 127 print as positive numbers. The model code is also checked against the
        // set's model.
        std::printf("model code: %d\nfirmware: %d\nmodel matches: %s\n",
                    static_cast<unsigned char>(answer[0]), static_cast<unsigned char>(answer[1]),
                    ModelCodeMatches(set.ModelName, set.Meridan, static_cast<unsigned char>(answer[0]))
                        ? "yes"
                        : "no");
        return 0;
    } catch (const std::exception &e) {
        link.Close();
        PrintLines(stdout, std::string(e.what()) + "\r");
        return 1;
    }
}

// The firmware page's texts on the console.
class ConsoleFirmwareView : public IFirmwareView {
public:
    // Prints the status text for the string id.
    void SetStatus(int stringId) override { PrintLines(stdout, ServiceTexts::Status(stringId) + "\r"); }
    void SetProgress(int percent) override
    {
        // A percentage prints only when it changes and only after progress has once been 0. For
        // example 5, 0, 1, 1, 2 prints 1 and 2: the 0 itself is checked before m_loading is set.
        if (percent != m_shown && m_loading)
            std::printf("%d %%\n", percent);
        m_shown = percent;
        if (percent == 0)
            m_loading = true;
    }
    void SetTimes(std::int64_t, std::int64_t) override {}

private:
    int m_shown = -1;
    bool m_loading = false;
};

// The firmware upload of the firmware page, the question answered yes.
int Firmware(TNastaveni &settings, const TSoubory &set, const std::string &path)
{
    // The name is converted for the program's texts, while Load gets the path as given. A file
    // that is not firmware prints that text and gives 1.
    const std::string fileName = Cp1250(path);
    const std::optional<FirmwareFile> file = FirmwareFile::Load(path);
    if (!file) {
        PrintLines(stdout, ServiceTexts::NotFirmware(fileName) + "\r");
        return 1;
    }
    // The question is printed and taken as answered yes; the service port is then opened for the
    // firmware command and the upload runs.
    PrintLines(stdout, ServiceTexts::Question(fileName, file->Version, file->LanguageName) + "\r");
    TPort port;
    ConsoleFirmwareView view;
    SteadyTransferClock clock;
    try {
        ServiceLink::Open(port, settings, ServiceLink::Command::Firmware, set.ModelName);
        FirmwareUpload upload(port, clock, view);
        const FirmwareOutcome outcome = upload.Run(*file, [] { return QDateTime::currentDateTime(); });
        port.Close();
        // A refusal prints its own text and shows the failure status. Any outcome other than Done
        // gives 1.
        if (outcome == FirmwareOutcome::Refused) {
            PrintLines(stdout, LoadLangString(559) + "\r");
            view.SetStatus(569);
        }
        if (outcome != FirmwareOutcome::Done)
            return 1;
        PrintLines(stdout, ServiceTexts::Success(set.ModelName) + "\r");
        return 0;
    } catch (const std::exception &e) {
        port.Close();
        // On an exception the port is closed and the failure status shown before the upload error
        // text.
        view.SetStatus(569);
        PrintLines(stdout, ServiceTexts::UploadError(e.what()) + "\r");
        return 1;
    }
}

// The memory dump of the /READRAM switch into the file out.
int Dump(TNastaveni &settings, const TSoubory &set, const std::string &out)
{
    TPort port;
    try {
        // Opens the service port for the dump command and reads every block, printing progress as
        // "blocks / maximum".
        ServiceLink::Open(port, settings, ServiceLink::Command::MemoryDump, set.ModelName);
        MemoryDump dump(port,
                        [](int blocks) { std::printf("%d / %d\n", blocks, MemoryDump::kProgressMaximum); });
        const std::vector<std::string> blocks = dump.Read();
        // The port is closed before the blocks are written out. A write failure is thrown into the
        // same catch as a read failure, which prints the dump error and gives 1.
        port.Close();
        std::string error;
        if (!MemoryDump::WriteFile(out, blocks, error))
            throw std::runtime_error(error);
        PrintLines(stdout, ServiceTexts::DumpDone(Cp1250(out)) + "\r");
        return 0;
    } catch (const std::exception &e) {
        port.Close();
        PrintLines(stdout, ServiceTexts::DumpError(e.what()) + "\r");
        return 1;
    }
}

// The file send of the /ODESLATBINDATA switch.
int RawSend(TNastaveni &settings, const TSoubory &set, const std::string &path)
{
    TPort port;
    try {
        // Sends the file over the service port opened for the raw send command, then prints the
        // done text or the error text and returns 0 or 1.
        ServiceLink::Open(port, settings, ServiceLink::Command::RawSend, set.ModelName);
        RawFileSend::Send(port, path);
        port.Close();
        PrintLines(stdout, std::string(RawFileSend::DoneText()) + "\r");
        return 0;
    } catch (const std::exception &e) {
        port.Close();
        PrintLines(stdout, std::string(e.what()) + "\r");
        return 1;
    }
}

// The program's side of an online poll in the tool: every right, no closures to hold back.
class ToolOnlineHost : public IOnlineHost {
public:
    // Grants every right and keeps the busy flag the requests set and clear; OpenSet always
    // returns the loaded set.
    ToolOnlineHost(TNastaveni &settings, TSoubory &set) : m_settings(settings), m_set(set) {}
    void SuspendAutoClosure() override {}
    void ResumeAutoClosure() override {}
    bool IsCommBusy() const override { return m_busy; }
    void SetCommBusy(bool busy) override { m_busy = busy; }
    bool HasRight(UserRight) const override { return true; }
    void ShowNoRight(const std::string &text) override { std::fprintf(stderr, "%s\n", Utf8(text).c_str()); }
    TNastaveni &Settings() override { return m_settings; }
    TSoubory *OpenSet() override { return &m_set; }

private:
    TNastaveni &m_settings;
    TSoubory &m_set;
    bool m_busy = false;
};

void Show(const std::string &name, const std::string &cp1250)
{
    // One "name: text" line, with the text taken as code page 1250.
    std::printf("%s: %s\n", name.c_str(), Utf8(cp1250).c_str());
}

std::string Joined(const std::vector<std::string> &cells)
{
    // Separates cells by tabs, with no tab at either end: {"a", "b"} gives "a\tb", and an empty
    // list gives "".
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i)
        row += (i ? "\t" : "") + cells[i];
    return row;
}

// The tool has no windows to keep working: it waits for each answer in an event loop of its own.
template <typename Start> OnlineResult Await(Start start)
{
    // start receives a callback that stores the answer and quits the loop. The result is returned
    // only after exec ends, so each request is finished before the next one starts.
    OnlineResult result;
    QEventLoop loop;
    start([&](const OnlineResult &answer) {
        result = answer;
        loop.quit();
    });
    loop.exec(); // the answer always comes from the event loop, never before this
    return result;
}

// One poll of an online window; 0 when it had no error, 1 otherwise.
int Online(TNastaveni &settings, ModemSession &modem, TSoubory &set, const std::string &what)
{
    // The host, the silent runner on the tool's modem session and the requests object serve every
    // poll of this call.
    ToolOnlineHost host(settings, set);
    SilentTransfer runner(modem);
    OnlineRequests requests(host, runner);
    // The argument is split at the first '=' into kind and value, and each kind checks that its
    // value is present or absent.
    const size_t eq = what.find('=');
    const std::string kind = what.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : what.substr(eq + 1);
    if (kind == "fin" && value.empty()) {
        const OnlineResult result =
            Await([&](OnlineRequests::Done done) { requests.RequestFinOnline(nullptr, done); });
        // The financial texts are built from the error and the short financial file even when the
        // poll failed; the exit status follows result.Ok().
        const online_view::FinancialTexts texts =
            online_view::Financial(result.Error, set.GetSoubor(RegisterFile::ShortFinancial));
        Show("caption", texts.Caption);
        for (const auto &[name, text] : texts.Labels)
            Show(name, text);
        Show("interval", std::to_string(texts.IntervalMs));
        return result.Ok() ? 0 : 1;
    }
    if (kind == "journal") {
        // -1 stands for no line number, and value.empty() tells the request that none was given.
        int last = -1;
        if (!value.empty() && !ParseNumber(value, last))
            return Fail("journal=LAST expects a line number");
        const OnlineResult result = Await([&](OnlineRequests::Done done) {
            requests.RequestJournalOnline(last, value.empty(), nullptr, done);
        });
        const TSoubor *file88 = set.GetSoubor(RegisterFile::OnlineJournal);
        if (!result.Ok() || file88 == nullptr) {
            Show("caption", online_view::ShownError(result.Error));
            return 1;
        }
        // SelectJournal chooses the rows and caption for the given last line; its NewLast prints
        // as "last".
        const online_view::JournalPoll poll = online_view::SelectJournal(*file88, last);
        for (const std::string &line : online_view::JournalTexts(set, *file88, poll.Rows))
            Show("ZurnalListBox", line);
        Show("caption", LoadLangString(poll.CaptionId));
        Show("last", std::to_string(poll.NewLast));
        return 0;
    }
    if (kind == "plu" && !value.empty()) {
        std::vector<std::string> numbers;
        std::istringstream in(value);
        for (std::string item; std::getline(in, item, ',');) {
            int n = 0;
            // Items stay strings: each must be 1 to 13 digits, and items of up to nine digits also
            // pass ParseNumber. Longer numbers would not fit ParseNumber's int, so only the digit
            // check covers them; "12345678901" passes and "12a" fails.
            if (item.size() > 13 || (item.size() <= 9 && !ParseNumber(item, n)) ||
                item.find_first_not_of("0123456789") != std::string::npos || item.empty())
                return Fail("plu=N[,N...] expects PLU numbers");
            numbers.push_back(item);
        }
        // The PLU poll is started once; when that fails, no number is queried.
        const OnlineResult start =
            Await([&](OnlineRequests::Done done) { requests.RequestPluOnlineStart(nullptr, done); });
        if (!start.Ok()) {
            Show("ErrorLabel", online_view::ShownError(start.Error));
            return 1;
        }
        int exitCode = 0;
        // Every number is queried even after a failure, and any failed one makes the status 1.
        // Each row shows the number, its watched name from the journal copy of the PLU file and
        // the three answer cells.
        for (const std::string &plu : numbers) {
            const OnlineResult result =
                Await([&](OnlineRequests::Done done) { requests.RequestPluOnline(plu, nullptr, done); });
            const online_view::PluAnswer answer =
                online_view::Plu(result.Error, set.GetSoubor(RegisterFile::OnlinePlu), plu);
            Show("DataGrid", Joined({plu, online_view::WatchedName(set.JournalCopy(RegisterFile::Plu), plu),
                                     answer.Cells[0], answer.Cells[1], answer.Cells[2]}));
            if (!answer.Error.empty())
                Show("ErrorLabel", answer.Error);
            if (!result.Ok())
                exitCode = 1;
        }
        return exitCode;
    }
    if ((kind == "tables" && value.empty()) || (kind == "table" && !value.empty())) {
        // Both tables and table=T first read the list of open tables; the detail uses that list
        // for its clerk line.
        const OnlineResult list =
            Await([&](OnlineRequests::Done done) { requests.ReadOpenTables(true, nullptr, done); });
        const TSoubor *file89 = set.GetSoubor(RegisterFile::OpenTables);
        if (!list.Ok() || file89 == nullptr) {
            Show("caption", online_view::ShownError(list.Error));
            return 1;
        }
        if (kind == "tables") {
            Show("caption", LoadLangString(509));
            for (int r = 0; r < file89->RowCount(); ++r) {
                const online_view::TableTile tile =
                    online_view::Tile(*file89, r, set.JournalCopy(RegisterFile::Clerks));
                Show("StolyGrid", Joined({tile.Table, tile.Clerk, tile.Amount}));
            }
            Show("interval", std::to_string(online_view::TablesIntervalMs(0)));
            return 0;
        }
        int table = 0;
        if (!ParseNumber(value, table))
            return Fail("table=T expects a table number");
        // The number is rewritten from its parsed value, so "007" is asked for and shown as "7".
        const std::string number = std::to_string(table);
        const OnlineResult detail =
            Await([&](OnlineRequests::Done done) { requests.ReadTableDetail(number, nullptr, done); });
        const TSoubor *file91 = set.GetSoubor(RegisterFile::OpenTableDetail);
        Show("StulLabel", LoadLangString(510) + " " + number);
        Show("ObsluhaLabel", online_view::ClerkLine(file89, set.JournalCopy(RegisterFile::Clerks), number));
        // An empty detail counts as a failure even when the request had no error.
        if (!detail.Ok() || file91 == nullptr || file91->RowCount() == 0) {
            Show("caption", online_view::ShownError(detail.Error));
            return 1;
        }
        Show("caption", LoadLangString(516) + " " + number);
        const online_view::TableDetail items = online_view::Detail(set, *file91);
        for (const std::vector<std::string> &row : items.Rows)
            Show("PolGrid", Joined(row));
        Show("CastkaLabel", LoadLangString(511) + " " + online_view::AmountText(items.Total));
        return 0;
    }
    // Ends here, with kUnusable, any other kind: fin or tables with a value, or plu or table
    // without one.
    return Fail("--online fin | journal[=LAST] | plu=N[,N...] | tables | table=T expected");
}

int Run(int argc, char **argv)
{
    // QCoreApplication is created here so that its argument list is ready for Parse. The language
    // and the log file are set from the options before the settings and the set are loaded; a load
    // failure ends with kUnusable.
    QCoreApplication app(argc, argv);
    const std::optional<Options> parsed = Parse(QCoreApplication::arguments());
    if (!parsed)
        return Usage();
    const Options &o = *parsed;
    tool_language::Use(o.English);
    if (!o.Gol.empty())
        CommLog::Current().SetFileName(o.Gol);

    std::string error;
    std::optional<TNastaveni> settings = LoadToolSettings(o.Ini, error);
    if (!settings)
        return Fail(error);
    std::unique_ptr<TSoubory> set = LoadSet(o, error);
    if (!set)
        return Fail(error);
    // The service commands open their own port, without the transfer or a modem.
    if (o.Action == "firmware")
        return Firmware(*settings, *set, o.Argument);
    if (o.Action == "dump")
        return Dump(*settings, *set, o.Argument);
    if (o.Action == "rawsend")
        return RawSend(*settings, *set, o.Argument);
    // The tool's modem connection; the online polls run before any dial.
    ModemSession session;
    if (o.Action == "online")
        return Online(*settings, session, *set, o.Argument);
    // The register number of the current connection goes into both the probe and the transfer
    // order.
    const int irc = settings->CurrentConnection()->IRC;

    // A modem connection is dialled first and hung up at the end.
    ConsoleModemServices modemServices;
    TModemLink modem(session, modemServices);
    // Only a modem connection that is not TCP/IP is dialled.
    if (settings->Modem && !settings->TCPIP) {
        modem.DialModem(*settings, false, true);
        // A port that would not open is a failed connection with its cause, as in a transfer.
        if (session.State != ModemConnected && !session.DialFailure.empty()) {
            PrintLines(stdout, KomErrorText(9) + " (" + session.DialFailure + ")\r");
            return 1;
        }
        // A dial that failed without a stated cause is reported as unusable.
        if (session.State != ModemConnected)
            return Fail("the modem did not connect");
    }

    int exitCode = 0;
    // The probe uses the dialled session; every other action becomes a transfer order.
    if (o.Action == "probe") {
        exitCode = Probe(*settings, session, *set, irc);
    } else {
        // Every action but receive runs in send mode, reset included.
        const bool send = o.Action != "receive";
        std::vector<TSoubor *> files;
        if (o.Action == "reset") {
            const std::optional<std::vector<int>> k = Numbers(o.Argument);
            // Exactly one reset number below ResetCommandCount is allowed; it selects one of the
            // set's reset commands as the only file.
            if (!k || k->size() != 1 || (*k)[0] < 0 || (*k)[0] >= TSoubory::ResetCommandCount)
                return Fail("reset number 0 to 18 expected");
            files.push_back(set->ResetCommand((*k)[0]));
        } else {
            const std::optional<std::vector<int>> numbers = Numbers(o.Argument);
            if (!numbers)
                return Fail("file numbers expected: " + o.Argument);
            for (int n : *numbers) {
                // A number the model has no file for is refused before anything is sent.
                TSoubor *file = set->GetSoubor(n);
                if (file == nullptr)
                    return Fail("the model " + Utf8(set->ModelName) + " has no file " + std::to_string(n));
                files.push_back(file);
            }
        }
        TransferOrder order = TransferOrder::For(*set, send, std::move(files));
        // A send carries the set's model variant; a receive passes 0.
        order.ModelCode = send ? set->ModelVariant : 0;
        order.Irc = irc;
        order.Options.PluUpdateMode = o.PluUpdate;
        order.Options.SendAllRows = o.AllRows;
        order.Options.Silent = true;
        const TransferJob job = MakeTransferJob(order, &*settings);

        PortTransferLink link(*settings, session);
        SteadyTransferClock clock;
        TransferEngine engine(link, clock);
        const TransferResults results = engine.Run(job);
        // Both error texts are printed line by line, and empty ones print nothing.
        PrintLines(stdout, results.ErrorText);
        PrintLines(stdout, results.DataErrorText);
        // A silent transfer only logs the failure that ended it (a port that would not open);
        // the tool must still say it and not end as if all went well.
        const bool endedByFailure = results.ErrorCount == 0 && !results.FailureMessage.empty();
        if (endedByFailure)
            PrintLines(stdout, results.FailureMessage + "\r");
        // After a receive, each file's row count is printed. A non-zero model code from the
        // results replaces the set's model variant, which --save then stores.
        if (!job.SendMode) {
            for (TSoubor *file : job.Files)
                std::printf("file %d: %d rows\n", file->Number, file->RowCount());
            set->ModelVariant = results.ModelCode != 0 ? results.ModelCode : set->ModelVariant;
        }
        std::printf("key position: %s\nmodel code: %d\nfinished: %s\n", Utf8(results.KeyPosition).c_str(),
                    results.ModelCode, results.Finished ? "yes" : "no");
        // The exit status is the error count, or 1 for a transfer that ended by a failure without
        // counting an error.
        exitCode = endedByFailure ? 1 : results.ErrorCount;
    }

    // The modem is hung up only when it is still connected.
    if (session.State == ModemConnected)
        modem.HangUpModem();
    // The set is saved last, after the hang-up, so a received set includes the new model variant.
    // A failed save returns kUnusable in place of the transfer's status.
    if (!o.Save.empty()) {
        try {
            ZefaDataFile::Save(*set, o.Save);
        } catch (const std::exception &e) {
            return Fail(Utf8(e.what()));
        }
    }
    // Error counts above 125 are capped, so they never read as kUnusable or as a status above it.
    return exitCode > 125 ? 125 : exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    // Help is answered before any language or log exists. The Language and CommLog guards stay
    // current for the whole of Run; an exception escaping Run prints its cause and ends with
    // kUnusable, and any other thrown object ends the same way.
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    // The tool's language, current for the whole run.
    Language language;
    const Language::Use inLanguage(language);
    // The tool's communication log (none until an option names a file).
    CommLog commLog;
    const CommLog::Use inCommLog(commLog);
    // Whatever goes wrong, the tool ends with the cause on stderr rather than an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception &e) {
        return Fail(Utf8(e.what()));
    } catch (...) {
        return Fail("unknown failure");
    }
}
