// linkcli: runs one transfer of a data set against a register, silently, over the current
// connection of a settings file; a test tool, not a feature of the program.
//
//   linkcli --ini SETTINGS.ini --data SET.zfd
//           (--receive N[,N...] | --send N[,N...] [--plu-update] [--all-rows] | --reset K | --probe
//            | --dump OUT | --rawsend FILE | --firmware FILE.mot)
//           [--save OUT.zfd] [--gol LOG]
//   extensions: --model NAME [--fiscal]   a new, empty set of that model instead of --data
//               --english                 error texts in English (default Czech)
//
// Prints each error, then what the register reported; exits with the number of errors
// (0 on success). --firmware, --dump and --rawsend print each state and message and exit 0 on
// success, else 1. A command line or file that cannot be used exits with 126.
#include "../common/ToolSettings.h"
#include "link/FirmwareFile.h"
#include "link/FirmwareUpload.h"
#include "link/LinkProtocolRules.h"
#include "link/MemoryDump.h"
#include "link/PortTransferLink.h"
#include "link/RawFileSend.h"
#include "link/ServiceLink.h"
#include "link/ServiceTexts.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "link/TransferEngine.h"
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

#include <QCoreApplication>
#include <QDateTime>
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

constexpr int kUnusable = 126;

std::string Utf8(const std::string &cp1250)
{
    return platform::ToQ(cp1250).toUtf8().toStdString();
}
std::string Cp1250(const std::string &utf8)
{
    return platform::FromQ(QString::fromUtf8(utf8.c_str()));
}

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

int Fail(const std::string &utf8Text)
{
    std::fprintf(stderr, "linkcli: %s\n", utf8Text.c_str());
    return kUnusable;
}

int Usage()
{
    std::fputs("usage: linkcli --ini SETTINGS.ini --data SET.zfd\n"
               "         (--receive N[,N...] | --send N[,N...] [--plu-update] [--all-rows] | --reset K\n"
               "          | --probe | --dump OUT | --rawsend FILE | --firmware FILE.mot)\n"
               "         [--save OUT.zfd] [--gol LOG] [--model NAME [--fiscal]] [--english]\n",
               stderr);
    return kUnusable;
}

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

std::optional<Options> Parse(const QStringList &args)
{
    Options o;
    const std::map<std::string, std::string> actions = {{"--receive", "receive"}, {"--send", "send"},
                                                        {"--reset", "reset"},     {"--dump", "dump"},
                                                        {"--rawsend", "rawsend"}, {"--firmware", "firmware"}};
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
    if (o.Ini.empty() || o.Action.empty() || (o.Data.empty() && o.Model.empty()))
        return std::nullopt;
    if ((o.PluUpdate || o.AllRows) && o.Action != "send")
        return std::nullopt;
    return o;
}

// A plain decimal number of at most nine digits.
bool ParseNumber(const std::string &text, int &value)
{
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
int Probe(const TNastaveni &settings, const TSoubory &set, int irc)
{
    PortTransferLink link(settings);
    try {
        if (link.IsOwnPort())
            link.Open();
        link.DiscardInput();
        if (link.Write(RequestFrame(set.EnqCode(), irc, 0x01)) != 0)
            throw EKomError(4);
        std::string answer;
        SteadyTransferClock clock;
        const std::int64_t deadline = clock.NowMs() + link.TimeoutMs();
        while (answer.size() < 4 && clock.NowMs() < deadline)
            answer +=
                link.Read(static_cast<int>(4 - answer.size()), static_cast<int>(deadline - clock.NowMs()));
        if (answer.empty())
            throw EKomError(link.Kind() == LinkKind::Tcp ? 5 : 4);
        if (answer.size() < 4)
            throw EKomError(5);
        if (!CheckFrameChecksums(answer))
            throw EKomError(16);
        link.Close();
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
    void SetStatus(int stringId) override { PrintLines(stdout, ServiceTexts::Status(stringId) + "\r"); }
    void SetProgress(int percent) override
    {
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
    const std::string fileName = Cp1250(path);
    const std::optional<FirmwareFile> file = FirmwareFile::Load(path);
    if (!file) {
        PrintLines(stdout, ServiceTexts::NotFirmware(fileName) + "\r");
        return 1;
    }
    PrintLines(stdout, ServiceTexts::Question(fileName, file->Version, file->LanguageName) + "\r");
    TPort port;
    ConsoleFirmwareView view;
    SteadyTransferClock clock;
    try {
        ServiceLink::Open(port, settings, ServiceLink::Command::Firmware, set.ModelName);
        FirmwareUpload upload(port, clock, view);
        const FirmwareOutcome outcome = upload.Run(*file, [] { return QDateTime::currentDateTime(); });
        port.Close();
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
        ServiceLink::Open(port, settings, ServiceLink::Command::MemoryDump, set.ModelName);
        MemoryDump dump(port,
                        [](int blocks) { std::printf("%d / %d\n", blocks, MemoryDump::kProgressMaximum); });
        const std::vector<std::string> blocks = dump.Read();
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

int Run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Options> parsed = Parse(QCoreApplication::arguments());
    if (!parsed)
        return Usage();
    const Options &o = *parsed;
    ReadLanguageBase();
    LanguageBase = o.English ? 27000 : 12000;
    if (!o.Gol.empty())
        CommLogFileName = o.Gol;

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
    const int irc = settings->CurrentConnection()->IRC;

    // A modem connection is dialled first and hung up at the end.
    ConsoleModemServices modemServices;
    TModemLink modem(modemServices);
    if (settings->Modem && !settings->TCPIP) {
        modem.DialModem(*settings, false, true);
        if (ModemState != ModemConnected)
            return Fail("the modem did not connect");
    }

    int exitCode = 0;
    if (o.Action == "probe") {
        exitCode = Probe(*settings, *set, irc);
    } else {
        TransferJob job;
        job.SendMode = o.Action != "receive";
        if (o.Action == "reset") {
            const std::optional<std::vector<int>> k = Numbers(o.Argument);
            if (!k || k->size() != 1 || (*k)[0] < 0 || (*k)[0] >= TSoubory::ResetCommandCount)
                return Fail("reset number 0 to 18 expected");
            job.Files.push_back(set->ResetCommand((*k)[0]));
        } else {
            const std::optional<std::vector<int>> numbers = Numbers(o.Argument);
            if (!numbers)
                return Fail("file numbers expected: " + o.Argument);
            for (int n : *numbers) {
                TSoubor *file = set->GetSoubor(n);
                if (file == nullptr)
                    return Fail("the model " + Utf8(set->ModelName) + " has no file " + std::to_string(n));
                job.Files.push_back(file);
            }
        }
        job.ModelName = set->ModelName;
        job.ModelCode = job.SendMode ? set->ModelVariant : 0;
        job.MeridanMode = set->Meridan;
        job.Fiscal = set->Fiscal;
        job.EnqCode = set->EnqCode();
        job.DrqCode = set->DrqCode();
        job.DtxCode = set->DtxCode();
        job.Irc = irc;
        job.IrcNet = settings->IRC;
        job.Overflow = settings->Overflow;
        job.PluUpdateMode = o.PluUpdate;
        job.SendAllRows = o.AllRows;
        job.Silent = true;

        PortTransferLink link(*settings);
        SteadyTransferClock clock;
        TransferEngine engine(link, clock);
        const TransferResults results = engine.Run(job);
        PrintLines(stdout, results.ErrorText);
        PrintLines(stdout, results.DataErrorText);
        if (!job.SendMode) {
            for (TSoubor *file : job.Files)
                std::printf("file %d: %d rows\n", file->Number, file->RowCount());
            set->ModelVariant = results.ModelCode != 0 ? results.ModelCode : set->ModelVariant;
        }
        std::printf("key position: %s\nmodel code: %d\nfinished: %s\n", Utf8(results.KeyPosition).c_str(),
                    results.ModelCode, results.Finished ? "yes" : "no");
        exitCode = results.ErrorCount;
    }

    if (ModemState == ModemConnected)
        modem.HangUpModem();
    if (!o.Save.empty()) {
        try {
            ZefaDataFile::Save(*set, o.Save);
        } catch (const std::exception &e) {
            return Fail(Utf8(e.what()));
        }
    }
    return exitCode > 125 ? 125 : exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    // Whatever goes wrong, the tool ends with the cause on stderr rather than an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception &e) {
        return Fail(Utf8(e.what()));
    } catch (...) {
        return Fail("unknown failure");
    }
}
