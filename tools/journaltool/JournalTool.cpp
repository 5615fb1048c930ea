// journaltool: tells how a journal file is coded, reads the register's journal into a file, prints
// a saved journal and opens a journal table text file the way the journal page does, without a
// window; a test tool, not a feature of the program.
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
//   journaltool print FILE (--data SET.zfd | --model NAME [--fiscal]) [--copies] [--size 0|1|2]
//       [--language cs|sk|en|de] --out PRINT.txt
//       writes the print the page hands to the viewer (code page 1250, CR LF): the whole journal,
//       or with --copies the receipt copies; --size is the print-size item (default 0). Only
//       the set's fiscal flag counts. Exit status 0 written, 1 the print file not written, 2 the
//       print refused ("warning: " and the page's message) or a wrong command line or data file.
//   journaltool open TEXTFILE (--data SET.zfd | --model NAME [--fiscal]) [--language cs|sk|en|de]
//       [--save OUT [--existing append|overwrite]]
//       prints the lines the viewer window shows (UTF-8), then with --save saves them as
//       readable text; an existing OUT is left alone unless --existing says what to do. Exit
//       status 0 shown (and saved), 1 not saved, 2 the file not opened (its message printed)
//       or a wrong command line or data file.
//   journaltool srr-info FILE.srr
//       prints what the card-reader dialog shows, one "name<TAB>text" line each (file, model,
//       serial, created, first, last, count; UTF-8). Exit status 0, or 2 with the dialog's
//       message when the head cannot be read.
//   journaltool srr FILE.srr --out OUT [--existing overwrite|cancel] [--show]
//       converts the card file into the journal file OUT as the dialog does and keeps the copy
//       in the program folder's "SRR_Files"; --show prints the viewer's lines instead of the
//       success message. An existing OUT is overwritten only with --existing overwrite. Exit
//       status 0 converted, 1 not converted (existing OUT), 2 failed (the dialog's message) or a
//       wrong command line.

#include "../common/ConsoleServices.h"
#include "../common/ToolLanguage.h"
#include "../common/ToolSettings.h"
#include "../common/ToolUsage.h"
#include "link/ModemSession.h"
#include "link/PortTransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TransferEngine.h"
#include "model/files/RegisterFileTable.h"
#include "model/files/TSoubory.h"
#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "records/journal/EngineJournalTransfer.h"
#include "records/journal/JournalFileFormat.h"
#include "records/journal/JournalOpen.h"
#include "records/journal/JournalPageRules.h"
#include "records/journal/JournalPrintBuilder.h"
#include "records/journal/JournalReadFlow.h"
#include "records/journal/KeepSrrCopy.h"
#include "records/journal/SrrFile.h"
#include "records/journal/SrrToJournalConverter.h"
#include "records/journal/PlainJournalWriter.h"
#include "records/print/PrintHelpers.h"
#include "platform/FileSizeLimitSignal.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

constexpr char kUsageText[] =
    "usage: journaltool header FILE\n"
    "       journaltool read --ini SETTINGS.ini --data SET.zfd --out FILE [--language cs|sk|en|de]\n"
    "                        [--sifra 0|1] [--existing append|overwrite|cancel] [--clear yes|no]\n"
    "                        [--gol LOG]\n"
    "       journaltool print FILE (--data SET.zfd | --model NAME [--fiscal]) [--copies] [--size 0|1|2]\n"
    "                        [--language cs|sk|en|de] --out PRINT.txt\n"
    "       journaltool open TEXTFILE (--data SET.zfd | --model NAME [--fiscal]) [--language cs|sk|en|de]\n"
    "                        [--save OUT [--existing append|overwrite]]\n"
    "       journaltool srr-info FILE.srr\n"
    "       journaltool srr FILE.srr --out OUT [--existing overwrite|cancel] [--show]\n"
    "  --english: messages in English (else the language the program stored, Czech without one)\n";

int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

struct Options {
    std::string Ini;
    std::string Data;
    std::string Out;
    std::string Language; // empty: the tool's language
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

struct SetChoice {
    std::string Data;  // a data file, or
    std::string Model; // a new, empty set of this model
    bool Fiscal = false;
};

// Makes language ("cs", "sk", "en", "de") current; none keeps the tool's language.
void SetLanguage(const std::string &language)
{
    if (language.empty())
        return;
    static const std::map<std::string, int> bases = {
        {"cs", 12000}, {"en", 27000}, {"sk", 39000}, {"de", 51000}};
    Language::Current().SetBase(bases.at(language));
}

bool IsLanguage(const std::string &v)
{
    return v == "cs" || v == "sk" || v == "en" || v == "de";
}

// The open data set as the main window holds it; error (UTF-8) says why there is none.
std::unique_ptr<TSoubory> LoadSet(const SetChoice &choice, std::string &error)
{
    try {
        if (!choice.Model.empty()) {
            const std::vector<std::string> names = ModelNames();
            const std::string model = platform::FromQ(QString::fromStdString(choice.Model));
            if (std::find(names.begin(), names.end(), model) == names.end()) {
                error = "unknown model: " + choice.Model;
                return nullptr;
            }
            auto set = std::make_unique<TSoubory>();
            set->ModelName = model;
            set->Fiscal = choice.Fiscal;
            set->ApplyModel();
            set->LoadDescriptions();
            set->ApplyModelKeyFunctions();
            return set;
        }
        const int version = DetectFileType(choice.Data);
        if (version == 0) {
            error = "not a data file: " + choice.Data;
            return nullptr;
        }
        std::unique_ptr<TSoubory> set = ZefaDataFile::Load(choice.Data, version);
        set->LoadDescriptions();
        set->ApplyModelKeyFunctions();
        return set;
    } catch (const std::exception &e) {
        error = Utf8(e.what());
        return nullptr;
    }
}

// The page's questions answered from the command line; every message printed.
class ConsolePorts : public IJournalReadPorts, public IUserMessages {
public:
    using Title = IUserMessages::Title;
    using Icon = IUserMessages::Icon;
    IUserMessages &UserMessages() override { return *this; }
    ConsolePorts(const Options &o, const TNastaveni &settings, const TSoubory &set)
        : m_o(o), m_settings(settings), m_set(set)
    {}
    bool CanAccessFile(int) override { return true; }
    bool HasResetRight() override { return true; }
    platform::Path ChooseTargetFile(const platform::Path &) override
    {
        return platform::PathFromQ(QFileInfo(platform::PathToQ(platform::Path(m_o.Out))).absoluteFilePath());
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
        JournalTransferOutcome outcome = RunEngineJournalTransfer(m_settings, m_modem, m_set, request, clock);
        if (outcome.ErrorCount > 0 || outcome.DataErrorCount > 0)
            std::printf("transfer: %d errors, %d data errors\n%s\n", outcome.ErrorCount,
                        outcome.DataErrorCount, Utf8(outcome.ErrorText).c_str());
        return outcome;
    }
    platform::Path ReadZurnalDir() override { return {}; }
    void WriteZurnalDir(const platform::Path &) override {}
    platform::Path ProgramFolder() override { return platform::Path(platform::ProgramFolder::Path()); }
    void CommLog(const std::string &line) override { WriteCommLog(line); }

private:
    const Options &m_o;
    const TNastaveni &m_settings;
    ModemSession m_modem; // the tool dials no modem: always a port of its own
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
    SetLanguage(o.Language);
    if (!o.Gol.empty())
        CommLog::Current().SetFileName(o.Gol);

    std::string error;
    const std::optional<TNastaveni> settings = LoadToolSettings(o.Ini, error);
    if (!settings) {
        std::fprintf(stderr, "journaltool: %s\n", error.c_str());
        return kRefused;
    }
    const std::unique_ptr<TSoubory> set = LoadSet({o.Data, {}, false}, error);
    if (!set) {
        std::fprintf(stderr, "journaltool: %s\n", error.c_str());
        return kRefused;
    }

    // The enciphered choice counts only where the page shows it.
    const JournalPageState page = JournalPageRules(Language::Current().Base(), set->Fiscal, true, set->JournalTexts);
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

struct PrintOptions {
    std::string File;
    SetChoice Set;
    bool Copies = false;
    int Size = 0;
    std::string Language; // empty: the tool's language
    std::string Out;
};

struct OpenOptions {
    std::string File;
    SetChoice Set;
    std::string Language; // empty: the tool's language
    std::string Save;
    std::string Existing; // empty: an existing target is left alone
};

// Reads the options the print and the open share; true when argv[i] was one of them (i then
// stands on its value). ok turns false on a bad value.
bool ParseShared(int argc, char **argv, int &i, SetChoice &set, std::string &language, bool &ok)
{
    const std::string a = argv[i];
    if (a == "--fiscal") {
        set.Fiscal = true;
        return true;
    }
    if (a != "--data" && a != "--model" && a != "--language")
        return false;
    if (i + 1 >= argc) {
        ok = false;
        return true;
    }
    const std::string v = argv[++i];
    if (a == "--data")
        set.Data = v;
    else if (a == "--model")
        set.Model = v;
    else if (IsLanguage(v))
        language = v;
    else
        ok = false;
    return true;
}

// One of --data and --model; --fiscal belongs to --model.
bool SetChosen(const SetChoice &set)
{
    return set.Data.empty() != set.Model.empty() && (!set.Fiscal || !set.Model.empty());
}

std::optional<PrintOptions> ParsePrint(int argc, char **argv)
{
    if (argc < 3)
        return std::nullopt;
    PrintOptions o;
    o.File = argv[2];
    bool ok = true;
    for (int i = 3; i < argc && ok; ++i) {
        if (ParseShared(argc, argv, i, o.Set, o.Language, ok))
            continue;
        const std::string a = argv[i];
        if (a == "--copies") {
            o.Copies = true;
            continue;
        }
        if ((a != "--size" && a != "--out") || i + 1 >= argc)
            return std::nullopt;
        const std::string v = argv[++i];
        if (a == "--out")
            o.Out = v;
        else if (v == "0" || v == "1" || v == "2")
            o.Size = v[0] - '0';
        else
            return std::nullopt;
    }
    if (!ok || !SetChosen(o.Set) || o.Out.empty())
        return std::nullopt;
    return o;
}

std::optional<OpenOptions> ParseOpen(int argc, char **argv)
{
    if (argc < 3)
        return std::nullopt;
    OpenOptions o;
    o.File = argv[2];
    bool ok = true;
    for (int i = 3; i < argc && ok; ++i) {
        if (ParseShared(argc, argv, i, o.Set, o.Language, ok))
            continue;
        const std::string a = argv[i];
        if ((a != "--save" && a != "--existing") || i + 1 >= argc)
            return std::nullopt;
        const std::string v = argv[++i];
        if (a == "--save")
            o.Save = v;
        else if (v == "append" || v == "overwrite")
            o.Existing = v;
        else
            return std::nullopt;
    }
    if (!ok || !SetChosen(o.Set) || (!o.Existing.empty() && o.Save.empty()))
        return std::nullopt;
    return o;
}

std::string WithText(int id, const std::string &text)
{
    std::string message = LoadLangString(id);
    if (const size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, text);
    return message;
}

// The file dialogs of the page let only an existing file through.
bool IsFile(const std::string &path)
{
    if (QFileInfo(QString::fromStdString(path)).isFile())
        return true;
    std::fprintf(stderr, "journaltool: no file %s\n", path.c_str());
    return false;
}

void PrintMessage(const char *kind, const std::string &cp1250)
{
    std::printf("%s: %s\n", kind, Utf8(cp1250).c_str());
}

int Print(const PrintOptions &o)
{
    SetLanguage(o.Language);
    if (!IsFile(o.File))
        return kRefused;
    std::string error;
    const std::unique_ptr<TSoubory> set = LoadSet(o.Set, error);
    if (!set) {
        std::fprintf(stderr, "journaltool: %s\n", error.c_str());
        return kRefused;
    }
    const JournalPrintResult result = JournalPrintBuilder::Build(
        o.File, set->Fiscal, o.Copies ? JournalPrintBuilder::Kind::ReceiptCopies : JournalPrintBuilder::Kind::Whole,
        o.Size, LoadLangString(236));
    if (result.Refused()) {
        std::string text = LoadLangString(result.RefusalId);
        if (!result.Detail.empty())
            text += "\n\n" + result.Detail;
        PrintMessage("warning", text);
        return kRefused;
    }
    if (!platform::AtomicFile::Write(o.Out, result.Text.FileBytes(), &error)) {
        std::fprintf(stderr, "journaltool: %s\n", Utf8(error).c_str());
        return kNotRead;
    }
    return kSaved;
}

int Open(const OpenOptions &o)
{
    constexpr int ExistingFileStringId = 125;
    constexpr int SavedStringId = 126;
    constexpr int BadImportStringId = 420;
    constexpr int NoTempFileStringId = 460;
    constexpr int SavingStringId = 463;

    SetLanguage(o.Language);
    if (!IsFile(o.File))
        return kRefused;
    std::string error;
    const std::unique_ptr<TSoubory> set = LoadSet(o.Set, error);
    if (!set) {
        std::fprintf(stderr, "journaltool: %s\n", error.c_str());
        return kRefused;
    }
    JournalOpen::RefreshNameCopies(*set);
    // The decoded text waits in a file of the user's cache folder, removed on every way out.
    JournalTempText temp;
    if (!temp.Ok()) {
        PrintMessage("warning", LoadLangString(NoTempFileStringId));
        return kRefused;
    }
    std::vector<std::string> lines;
    try {
        lines = JournalOpen::LoadAndDecode(*set, o.File);
    } catch (const std::exception &e) {
        PrintMessage("warning", WithText(BadImportStringId, e.what()));
        return kRefused;
    }
    if (!temp.Write(lines)) {
        PrintMessage("warning", LoadLangString(NoTempFileStringId));
        return kRefused;
    }
    for (const std::string &line : lines)
        std::printf("%s\n", Utf8(line).c_str());
    if (o.Save.empty())
        return kSaved;

    const QString target = QFileInfo(QString::fromStdString(o.Save)).absoluteFilePath();
    const std::string shown = platform::FromQ(target);
    PlainJournalWriter::Mode mode = PlainJournalWriter::Mode::Overwrite;
    if (QFileInfo::exists(target)) {
        const std::string answer = o.Existing.empty() ? "cancel" : o.Existing;
        std::printf("choice: %s -> %s\n", Utf8(WithText(ExistingFileStringId, shown)).c_str(), answer.c_str());
        if (o.Existing.empty())
            return kNotRead;
        mode = o.Existing == "append" ? PlainJournalWriter::Mode::Append : PlainJournalWriter::Mode::Overwrite;
    }
    try {
        const std::vector<std::string> saved = temp.ReadLines();
        std::printf("progress: %s, %zu steps\n", Utf8(LoadLangString(SavingStringId)).c_str(), saved.size());
        PlainJournalWriter writer(target.toStdString(), mode);
        for (const std::string &line : saved)
            writer.AddLine(line);
        writer.Commit();
    } catch (const std::exception &e) {
        PrintMessage("warning", e.what());
        return kNotRead;
    }
    PrintMessage("information", WithText(SavedStringId, shown));
    return kSaved;
}

// The card-reader dialog's texts (its messages fill "%s" in order).
constexpr int SrrLoadFailedStringId = 1972;
constexpr int SrrConvertFailedStringId = 1973;
constexpr int SrrConvertedStringId = 1974;
constexpr int SrrNoFolderStringId = 1975;
constexpr int SrrCopyFailedStringId = 1976;
constexpr int SrrExistingFileStringId = 125;
constexpr int SrrOverwriteStringId = 282;

std::string WithTexts(int id, std::initializer_list<std::string> texts)
{
    return WithValues(LoadLangString(id), texts);
}

std::string ShownPath(const std::string &path)
{
    return platform::FromQ(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
}

int SrrInfo(const std::string &path)
{
    try {
        const SrrFile::Head head = SrrFile::ReadHead(SrrFile::LoadBytes(path));
        const std::pair<const char *, std::string> lines[] = {
            {"file", ShownPath(path)}, {"model", head.Model}, {"serial", head.Serial},
            {"created", head.Created}, {"first", head.First}, {"last", head.Last},
            {"count", std::to_string(head.LineCount)}};
        for (const auto &[name, text] : lines)
            std::printf("%s\t%s\n", name, Utf8(text).c_str());
        return kSaved;
    } catch (const std::exception &e) {
        PrintMessage("warning", WithTexts(SrrLoadFailedStringId, {ShownPath(path), e.what()}));
        return kRefused;
    }
}

struct SrrOptions {
    std::string File;
    std::string Out;
    bool Overwrite = false;
    bool Show = false;
};

std::optional<SrrOptions> ParseSrr(int argc, char **argv)
{
    if (argc < 3)
        return std::nullopt;
    SrrOptions o;
    o.File = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--show") {
            o.Show = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string v = argv[++i];
        if (a == "--out")
            o.Out = v;
        else if (a == "--existing" && (v == "overwrite" || v == "cancel"))
            o.Overwrite = v == "overwrite";
        else
            return std::nullopt;
    }
    if (o.Out.empty())
        return std::nullopt;
    return o;
}

int Srr(const SrrOptions &o)
{
    const std::string target = ShownPath(o.Out);
    if (!IsFile(o.File))
        return kRefused;
    if (QFileInfo::exists(QString::fromStdString(o.Out))) {
        std::printf("question: %s -> %s\n",
                    Utf8(WithTexts(SrrExistingFileStringId, {target}) + "\n\n" + LoadLangString(SrrOverwriteStringId) + "?")
                        .c_str(),
                    o.Overwrite ? "yes" : "no");
        if (!o.Overwrite)
            return kNotRead;
    }
    std::vector<std::string> lines;
    try {
        lines = SrrToJournalConverter::Convert(o.File, o.Out);
    } catch (const std::exception &e) {
        PrintMessage("warning", WithTexts(SrrConvertFailedStringId, {target, e.what()}));
        return kRefused;
    }
    const SrrCopyResult copy = KeepSrrCopy(o.File, platform::ProgramFolder::Path());
    const std::string folder = platform::FromQ(QString::fromStdString(copy.Folder));
    if (copy.Result == SrrCopyResult::Outcome::NoFolder)
        PrintMessage("warning", WithTexts(SrrNoFolderStringId, {folder}));
    else if (copy.Result == SrrCopyResult::Outcome::CopyFailed)
        PrintMessage("warning", WithTexts(SrrCopyFailedStringId, {ShownPath(o.File), folder}));
    if (o.Show) {
        for (const std::string &line : lines)
            std::printf("%s\n", Utf8(line).c_str());
    } else {
        PrintMessage("information", WithTexts(SrrConvertedStringId, {target}));
    }
    return kSaved;
}

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    const bool english = tool_language::TakeEnglish(argc, argv);
    QCoreApplication app(argc, argv);
    // The tool's language, current for the whole run: --language or --english, else the stored one.
    Language language;
    const Language::Use inLanguage(language);
    tool_language::Use(english);
    // The tool's communication log (none until an option names a file).
    CommLog commLog;
    const CommLog::Use inCommLog(commLog);
    try {
        if (argc == 3 && std::string(argv[1]) == "header")
            return Header(argv[2]);
        if (argc >= 2 && std::string(argv[1]) == "read") {
            const std::optional<Options> o = ParseRead(argc, argv);
            return o ? Read(*o) : Usage();
        }
        if (argc >= 2 && std::string(argv[1]) == "print") {
            const std::optional<PrintOptions> o = ParsePrint(argc, argv);
            return o ? Print(*o) : Usage();
        }
        if (argc == 3 && std::string(argv[1]) == "srr-info")
            return SrrInfo(argv[2]);
        if (argc >= 2 && std::string(argv[1]) == "srr") {
            const std::optional<SrrOptions> o = ParseSrr(argc, argv);
            return o ? Srr(*o) : Usage();
        }
        if (argc >= 2 && std::string(argv[1]) == "open") {
            const std::optional<OpenOptions> o = ParseOpen(argc, argv);
            return o ? Open(*o) : Usage();
        }
        return Usage();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "journaltool: %s\n", Utf8(e.what()).c_str());
        return kRefused;
    }
}
