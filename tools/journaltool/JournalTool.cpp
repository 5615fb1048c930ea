// journaltool: tells how a journal file is coded, or reads the register's journal into a file
// the way the journal page does, without a window; a test tool, not a feature of the program.
//
//   journaltool header FILE
//       prints "enciphered=0|1 magic=TEXT" (empty TEXT: not a journal file)
//   journaltool read --ini SETTINGS.ini --data SET.zfd --out FILE [--language cs|sk|en|de]
//       [--sifra 0|1] [--existing append|overwrite|cancel] [--clear yes|no] [--gol LOG]
//       reads over the current connection of the settings file as a user with every right;
//       --clear makes it the clearing button and answers its question; --existing answers
//       the question about an existing target (default cancel). Prints every message the
//       page would show. Exit status 0 saved, 1 journal not read, 2 refused or failed (also
//       a wrong command line or an unusable settings or data file).

#include "../common/ToolSettings.h"
#include "link/PortTransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TransferEngine.h"
#include "mainwindow/MainWindowServices.h"
#include "model/files/TSoubory.h"
#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "records/journal/EngineJournalTransfer.h"
#include "records/journal/JournalFileFormat.h"
#include "records/journal/JournalPageRules.h"
#include "records/journal/JournalReadFlow.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kSaved = 0;
constexpr int kNotRead = 1;
constexpr int kRefused = 2;

std::string Utf8(const std::string &cp1250)
{
    std::string text = platform::ToQ(cp1250).toUtf8().toStdString();
    for (char &c : text)
        if (c == '\r')
            c = '\n';
    return text;
}

int Usage()
{
    std::fputs(
        "usage: journaltool header FILE\n"
        "       journaltool read --ini SETTINGS.ini --data SET.zfd --out FILE [--language cs|sk|en|de]\n"
        "                        [--sifra 0|1] [--existing append|overwrite|cancel] [--clear yes|no]\n"
        "                        [--gol LOG]\n",
        stderr);
    return kRefused;
}

struct Options {
    std::string Ini;
    std::string Data;
    std::string Out;
    std::string Language = "cs";
    bool Sifra = false;
    std::string Existing = "cancel";
    std::optional<bool> Clear;
    std::string Gol;
};

std::optional<Options> ParseRead(int argc, char **argv)
{
    Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string v = argv[++i];
        if (a == "--ini")
            o.Ini = v;
        else if (a == "--data")
            o.Data = v;
        else if (a == "--out")
            o.Out = v;
        else if (a == "--language" && (v == "cs" || v == "sk" || v == "en" || v == "de"))
            o.Language = v;
        else if (a == "--sifra" && (v == "0" || v == "1"))
            o.Sifra = v == "1";
        else if (a == "--existing" && (v == "append" || v == "overwrite" || v == "cancel"))
            o.Existing = v;
        else if (a == "--clear" && (v == "yes" || v == "no"))
            o.Clear = v == "yes";
        else if (a == "--gol")
            o.Gol = v;
        else
            return std::nullopt;
    }
    if (o.Ini.empty() || o.Data.empty() || o.Out.empty())
        return std::nullopt;
    return o;
}

// No window: no closures to hold back, nothing else talking to the register.
class ConsoleServices : public MainWindowServices {
public:
    void SuspendAutoClosure() override {}
    void ResumeAutoClosure() override {}
    bool CheckCommunicationFree() override { return !m_busy; }
    bool IsCommBusy() const override { return m_busy; }
    void SetCommBusy(bool busy) override { m_busy = busy; }
    TSoubor *GetSoubor(int) override { return nullptr; }

private:
    bool m_busy = false;
};

// The page's questions answered from the command line; every message printed.
class ConsolePorts : public IJournalReadPorts {
public:
    ConsolePorts(const Options &o, const TNastaveni &settings, const TSoubory &set)
        : m_o(o), m_settings(settings), m_set(set)
    {}
    bool CanAccessFile(int) override { return true; }
    bool HasResetRight() override { return true; }
    std::string ChooseTargetFile(const std::string &) override
    {
        return QFileInfo(QString::fromStdString(m_o.Out)).absoluteFilePath().toStdString();
    }
    int ChoosePlainFileMode(const std::string &text) override
    {
        const int mode = m_o.Existing == "append" ? 0 : m_o.Existing == "overwrite" ? 1 : -1;
        std::printf("choice: %s -> %s\n", Utf8(text).c_str(), m_o.Existing.c_str());
        return mode;
    }
    bool Ask(Title, const std::string &text) override
    {
        // The overwrite question of a journal file, or the clearing question.
        const bool clearing =
            text.find(LoadLangString(JournalReadFlow::ClearQuestionStringId)) != std::string::npos;
        const bool yes = clearing ? m_o.Clear.value_or(false) : m_o.Existing == "overwrite";
        std::printf("question: %s -> %s\n", Utf8(text).c_str(), yes ? "yes" : "no");
        return yes;
    }
    void Show(Icon icon, Title, const std::string &text) override
    {
        const char *kind = icon == Icon::Information ? "information"
                           : icon == Icon::Warning   ? "warning"
                                                     : "error";
        std::printf("%s: %s\n", kind, Utf8(text).c_str());
    }
    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        SteadyTransferClock clock;
        JournalTransferOutcome outcome = RunEngineJournalTransfer(m_settings, m_set, request, clock);
        if (outcome.ErrorCount > 0 || outcome.DataErrorCount > 0)
            std::printf("transfer: %d errors, %d data errors\n%s\n", outcome.ErrorCount,
                        outcome.DataErrorCount, Utf8(outcome.ErrorText).c_str());
        return outcome;
    }
    std::string ReadZurnalDir() override { return {}; }
    void WriteZurnalDir(const std::string &) override {}
    std::string ProgramFolder() override { return platform::ProgramFolder::Path(); }
    void CommLog(const std::string &line) override { WriteCommLog(line); }

private:
    const Options &m_o;
    const TNastaveni &m_settings;
    const TSoubory &m_set;
};

int Header(const std::string &path)
{
    const JournalFileHeader header = ReadJournalFileHeader(path);
    std::printf("enciphered=%d magic=%s\n", header.Enciphered ? 1 : 0, header.Magic.c_str());
    return 0;
}

int Read(const Options &o)
{
    static const std::map<std::string, int> bases = {
        {"cs", 12000}, {"en", 27000}, {"sk", 39000}, {"de", 51000}};
    LanguageBase = bases.at(o.Language);
    if (!o.Gol.empty())
        CommLogFileName = o.Gol;

    std::string error;
    const std::optional<TNastaveni> settings = LoadToolSettings(o.Ini, error);
    if (!settings) {
        std::fprintf(stderr, "journaltool: %s\n", error.c_str());
        return kRefused;
    }
    std::unique_ptr<TSoubory> set;
    try {
        const int version = DetectFileType(o.Data);
        if (version == 0) {
            std::fprintf(stderr, "journaltool: not a data file: %s\n", o.Data.c_str());
            return kRefused;
        }
        set = ZefaDataFile::Load(o.Data, version);
        set->LoadDescriptions();
        set->ApplyModelKeyFunctions();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "journaltool: %s\n", Utf8(e.what()).c_str());
        return kRefused;
    }

    // The enciphered choice counts only where the page shows it.
    const JournalPageState page = JournalPageRules(LanguageBase, set->Fiscal, true, set->JournalTexts);
    const bool sifra = page.SifraCheckVisible && o.Sifra;
    ConsoleServices services;
    ConsolePorts ports(o, *settings, *set);
    switch (JournalReadFlow(services, ports).Run(*set, o.Clear.has_value(), sifra)) {
    case JournalReadFlow::Result::Saved:
        return kSaved;
    case JournalReadFlow::Result::NotRead:
        return kNotRead;
    default:
        return kRefused;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        if (argc == 3 && std::string(argv[1]) == "header")
            return Header(argv[2]);
        if (argc >= 2 && std::string(argv[1]) == "read") {
            const std::optional<Options> o = ParseRead(argc, argv);
            return o ? Read(*o) : Usage();
        }
        return Usage();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "journaltool: %s\n", Utf8(e.what()).c_str());
        return kRefused;
    }
}
