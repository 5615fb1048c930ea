// lekarcli: the surgery's receipt read, receipt-file list and insurer list the way the surgery
// page runs them, without a window; a test tool, not a feature of the program. The receipt
// folder is the program folder (VITM_PROGRAM_DIR; for read the settings file's folder) + "Lekar/".
// Every message box goes to standard output as one line "title: text" (UTF-8, CR as "\n").
//
//   lekarcli read --ini SETTINGS.ini (--data SET.zfd | --model NAME) [--clear yes|no]
//       [--key-not-off yes|no] [--rights XXXXXXXX] [--denied N,N,...|[NN][NN]...]
//       [--now YYYY-MM-DDThh:mm:ss] [--gol LOG] [--language cs|sk|en|de]
//       prints "written FILE"; exit 0 when a file was written, 1 otherwise, 2 on a wrong call
//   lekarcli list [--language ...]      per grid row: the four cells, the key, the file name
//   lekarcli insurers [--add CODE NAME] [--language ...]   "code;name" per insurer, or adds one
//   lekarcli copies FILE --tag 1..6 [--out PRINT] [--language ...]
//   lekarcli overview --from D.M.YYYY --to D.M.YYYY [--insurer CODE] [--size 0|1|2] [--out PRINT]
//       [--language ...]
//       the print text to standard output (UTF-8), or with --out into PRINT as the print file is
//       written (code page 1250, CR LF); exit 0 when there is a print, 1 otherwise
//   lekarcli backup --to TARGET.zip | restore --from SOURCE.zip
//   lekarcli delete --from D.M.YYYY --to D.M.YYYY [--yes]   (without --yes the question says no)
//       the receipt backup, restore and deletion; exit 0 when done, 1 otherwise

#include "../common/ConsoleServices.h"
#include "../common/ToolSettings.h"
#include "../common/ToolLanguage.h"
#include "../common/ToolUsage.h"
#include "link/ITransferLink.h"
#include "link/ModemSession.h"
#include "link/TransferEngine.h"
#include "model/files/TSoubory.h"
#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "records/journal/EngineJournalTransfer.h"
#include "records/print/PrintText.h"
#include "records/surgery/InsurerList.h"
#include "records/surgery/InsurerOverviewBuilder.h"
#include "records/surgery/ReceiptBackup.h"
#include "records/surgery/ReceiptCopiesBuilder.h"
#include "records/surgery/LekarFileList.h"
#include "records/surgery/LekarReceiptFile.h"
#include "records/surgery/ReceiptRead.h"
#include "platform/FileSizeLimitSignal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Exit statuses of the read command: a receipt file was written, none was, or the call, its
// settings or its data file could not be used. The other commands return 0 and 1 directly, and
// Emit returns kWrongCall when the print file cannot be written.
constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kWrongCall = 2;

// Turns code page 1250 text into UTF-8 for standard output and writes each CR as the two
// characters backslash and n, so a message of several lines stays on one output line. For example
// "A\rB" prints as A\nB.
std::string Utf8(const std::string &cp1250)
{
    const std::string text = platform::ToQ(cp1250).toUtf8().toStdString();
    std::string shown;
    for (char c : text)
        shown += c == '\r' ? std::string("\\n") : std::string(1, c);
    return shown;
}

// tool_usage prints this on a wrong call and on a request for help. Keep it in step with the
// options Parse accepts.
constexpr char kUsageText[] =
    "usage: lekarcli read --ini SETTINGS.ini (--data SET.zfd | --model NAME) [--clear yes|no]\n"
    "                     [--key-not-off yes|no] [--rights XXXXXXXX] [--denied N,N,...|[NN]...]\n"
    "                     [--now YYYY-MM-DDThh:mm:ss] [--gol LOG] [--language cs|sk|en|de]\n"
    "       lekarcli list [--language cs|sk|en|de]\n"
    "       lekarcli insurers [--add CODE NAME] [--language cs|sk|en|de]\n"
    "       lekarcli copies FILE --tag 1..6 [--out PRINT] [--language cs|sk|en|de]\n"
    "       lekarcli overview --from D.M.YYYY --to D.M.YYYY [--insurer CODE] [--size 0|1|2]\n"
    "                         [--out PRINT] [--language cs|sk|en|de]\n"
    "       lekarcli backup --to TARGET.zip | restore --from SOURCE.zip\n"
    "       lekarcli delete --from D.M.YYYY --to D.M.YYYY [--yes]\n"
    "  --english: messages in English (else the language the program stored, Czech without one)\n";

int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

// The caption for message boxes that are not titled as the product: two language strings and the
// fixed number text, joined by spaces.
std::string MainTitle()
{
    return LoadLangString(236) + " " + LoadLangString(65) + " 3.04.05";
}

// The receipt folder ends with a slash, so callers append file names to it directly. Its last part
// is a language string, so it follows the language set in main.
std::string LekarFolder()
{
    return platform::ProgramFolder::Path() + LoadLangString(LekarReceiptFile::FolderStringId) + "/";
}

// Everything Parse collected for one command; a field its command does not use keeps its default.
// Rights defaults to eight 'X' characters, so HasResetRight grants the reset right unless --rights
// says otherwise.
struct Options {
    std::string Command;
    std::string Ini, Data, Model, Gol, Rights = "XXXXXXXX", Language;
    bool Clear = false, KeyNotOff = false;
    std::set<int> Denied;
    QDateTime Now;
    std::optional<std::pair<std::string, std::string>> Add;
    std::string File, Out;
    int Tag = 0, Insurer = 0, Size = 0;
    QDate From, To;
    std::string Archive;
    bool Yes = false;
};

// Reads a number with QString::toInt and returns nothing when the text is not a whole number that
// fits an int.
std::optional<int> Whole(const std::string &text)
{
    bool ok = false;
    const int value = QString::fromStdString(text).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The denied files as numbers "3,87" or as the users file keeps them, "[03][87]". Anything else
// is a wrong call: read as file 0 it would run the read unrestricted.
std::optional<std::set<int>> DeniedFiles(const std::string &text)
{
    static const QRegularExpression list(QStringLiteral("^\\s*\\d{1,4}\\s*(,\\s*\\d{1,4}\\s*)*$"));
    static const QRegularExpression tags(QStringLiteral("^(\\[\\d{2,4}\\])+$"));
    static const QRegularExpression number(QStringLiteral("\\d+"));
    const QString value = QString::fromStdString(text);
    // An empty or blank value passes and gives an empty set, which denies nothing. Any other value
    // must be, as a whole, a comma list of one- to four-digit numbers or a run of bracketed two-
    // to four-digit numbers, so "3;87" and "[3]" are refused.
    if (!value.trimmed().isEmpty() && !list.match(value).hasMatch() && !tags.match(value).hasMatch())
        return std::nullopt;
    std::set<int> denied;
    // Both forms are read by collecting every run of digits, so "[03][87]" and "3, 87" both give
    // {3, 87}; toInt drops the leading zeros.
    for (auto it = number.globalMatch(value); it.hasNext();)
        denied.insert(it.next().captured().toInt());
    return denied;
}

// Returns nothing for any wrong call. argv[1] is the command; copies takes its file as argv[2],
// before the options. An option given twice keeps its last value.
std::optional<Options> Parse(int argc, char **argv)
{
    if (argc < 2)
        return std::nullopt;
    Options o;
    o.Command = argv[1];
    int first = 2;
    if (o.Command == "copies") {
        if (argc < 3)
            return std::nullopt;
        o.File = argv[2];
        first = 3;
    }
    // Every option but --yes takes one value (--add takes two). Each is accepted only with its own
    // command and a valid value; a pair meant for another command, or a bad value such as --tag 7,
    // falls through to the wrong-call branches below.
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        // --yes stands alone and is read only for delete, so the questions of backup and restore
        // are always answered no.
        if (a == "--yes" && o.Command == "delete") {
            o.Yes = true;
            continue;
        }
        // An option given as the last argument has no value to read, which is a wrong call.
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string v = argv[++i];
        if (a == "--language" && (v == "cs" || v == "sk" || v == "en" || v == "de"))
            o.Language = v;
        else if (a == "--add" && o.Command == "insurers" && i + 1 < argc)
            o.Add = std::make_pair(v, std::string(argv[++i]));
        else if (a == "--out" && (o.Command == "copies" || o.Command == "overview"))
            o.Out = v;
        else if (a == "--tag" && o.Command == "copies" && Whole(v) && *Whole(v) >= 1 && *Whole(v) <= 6)
            o.Tag = *Whole(v);
        else if ((a == "--to" && o.Command == "backup") || (a == "--from" && o.Command == "restore"))
            o.Archive = v;
        else if ((a == "--from" || a == "--to") && (o.Command == "overview" || o.Command == "delete")) {
            // The format takes day and month with one or two digits and a four-digit year; a date
            // that does not parse or does not exist is a wrong call.
            const QDate date = QDate::fromString(QString::fromStdString(v), QStringLiteral("d.M.yyyy"));
            if (!date.isValid())
                return std::nullopt;
            (a == "--from" ? o.From : o.To) = date;
        } else if (a == "--insurer" && o.Command == "overview" && Whole(v))
            o.Insurer = *Whole(v);
        else if (a == "--size" && o.Command == "overview" && (v == "0" || v == "1" || v == "2"))
            o.Size = *Whole(v);
        else if (o.Command != "read")
            return std::nullopt;
        else if (a == "--ini")
            o.Ini = v;
        else if (a == "--data")
            o.Data = v;
        else if (a == "--model")
            o.Model = v;
        else if (a == "--gol")
            o.Gol = v;
        else if (a == "--clear" && (v == "yes" || v == "no"))
            o.Clear = v == "yes";
        else if (a == "--key-not-off" && (v == "yes" || v == "no"))
            o.KeyNotOff = v == "yes";
        else if (a == "--rights" && v.size() == 8)
            o.Rights = v;
        else if (a == "--denied") {
            const std::optional<std::set<int>> denied = DeniedFiles(v);
            if (!denied)
                return std::nullopt;
            o.Denied = *denied;
        } else if (a == "--now") {
            o.Now = QDateTime::fromString(QString::fromStdString(v), Qt::ISODate);
            if (!o.Now.isValid())
                return std::nullopt;
        } else
            return std::nullopt;
    }
    // read needs the settings file and exactly one of --data and --model; giving both or neither
    // is a wrong call.
    if (o.Command == "read" && (o.Ini.empty() || o.Data.empty() == o.Model.empty()))
        return std::nullopt;
    // Tag stays 0 only when --tag is missing, because Parse stores only the values 1 to 6.
    if (o.Command == "copies" && o.Tag == 0)
        return std::nullopt;
    if ((o.Command == "backup" || o.Command == "restore") && o.Archive.empty())
        return std::nullopt;
    // overview and delete need both dates. backup and restore never read them, so their dates stay
    // invalid.
    if ((o.Command == "overview" || o.Command == "delete") && (!o.From.isValid() || !o.To.isValid()))
        return std::nullopt;
    return o;
}

// The key question of the transfer, answered from the command line.
class ConsoleTransferUi : public ITransferUi {
public:
    // Every question gets the answer passed in, which ConsolePorts takes from --key-not-off, and
    // the question and answer print as "title: text -> yes|no". Progress and pumping do nothing,
    // and StornoRequested is always false, so the transfer is never stopped from here.
    explicit ConsoleTransferUi(bool yes) : m_yes(yes) {}
    void ShowProgress(const TransferProgress &) override {}
    bool AskYesNo(const std::string &text) override
    {
        std::printf("%s: %s -> %s\n", Utf8(MainTitle()).c_str(), Utf8(text).c_str(), m_yes ? "yes" : "no");
        return m_yes;
    }
    void Warn(const std::string &text) override { std::printf("%s: %s\n", Utf8(MainTitle()).c_str(), Utf8(text).c_str()); }
    void Pump() override {}
    bool StornoRequested() override { return false; }

private:
    bool m_yes;
};

// Answers the read's dialogs and rights from Options: denied files from --denied, the reset right
// from --rights, Ask from --clear and the clock from --now. A transfer the read asks for runs
// through the engine on this object's own modem session and prints its errors.
class ConsolePorts : public IReceiptReadPorts, public IUserMessages {
public:
    using Title = IUserMessages::Title;
    using Icon = IUserMessages::Icon;
    IUserMessages &UserMessages() override { return *this; }
    // The referenced options, settings and set must outlive this object; Read keeps all three
    // alive for the whole read.
    ConsolePorts(const Options &o, const TNastaveni &settings, const TSoubory &set)
        : m_o(o), m_settings(settings), m_set(set), m_ui(o.KeyNotOff)
    {}
    bool CanAccessFile(int number) override { return m_o.Denied.count(number) == 0; }
    // The sixth character of the rights string. Parse keeps that string at exactly eight
    // characters, so index 5 always exists.
    bool HasResetRight() override { return m_o.Rights[5] == 'X'; }
    bool Ask(Title title, const std::string &text) override
    {
        std::printf("%s: %s -> %s\n", Utf8(TitleText(title)).c_str(), Utf8(text).c_str(), m_o.Clear ? "yes" : "no");
        return m_o.Clear;
    }
    void Show(Icon, Title title, const std::string &text) override
    {
        std::printf("%s: %s\n", Utf8(TitleText(title)).c_str(), Utf8(text).c_str());
    }
    JournalTransferOutcome RunTransfer(const JournalTransferRequest &request) override
    {
        SteadyTransferClock clock;
        // When the outcome counts any error, the error text is printed under the main title. The
        // outcome is then passed back to the read unchanged.
        const JournalTransferOutcome outcome = RunEngineJournalTransfer(m_settings, m_modem, m_set, request, clock, &m_ui);
        if (outcome.ErrorCount > 0 || outcome.DataErrorCount > 0)
            std::printf("%s: %s\n", Utf8(MainTitle()).c_str(), Utf8(outcome.ErrorText).c_str());
        return outcome;
    }
    void CommLog(const std::string &line) override { WriteCommLog(line); }
    QDateTime Now() override { return m_o.Now.isValid() ? m_o.Now : QDateTime::currentDateTime(); }
    platform::Path LekarFolder() override { return platform::Path(::LekarFolder()); }

private:
    // A box titled as the product gets the first language string alone; every other title gets the
    // full main title.
    static std::string TitleText(Title title) { return title == Title::Product ? LoadLangString(236) : MainTitle(); }

    const Options &m_o;
    const TNastaveni &m_settings;
    ModemSession m_modem; // the tool dials no modem: always a port of its own
    const TSoubory &m_set;
    ConsoleTransferUi m_ui;
};

// The log file is set first, so the whole read logs into it. Settings or data that cannot be
// loaded give kWrongCall with the cause on stderr. A read that writes no file gives kNotWritten.
int Read(const Options &o)
{
    if (!o.Gol.empty())
        CommLog::Current().SetFileName(o.Gol);
    std::string error;
    const std::optional<TNastaveni> settings = LoadToolSettings(o.Ini, error);
    if (!settings) {
        std::fprintf(stderr, "lekarcli: %s\n", error.c_str());
        return kWrongCall;
    }
    std::unique_ptr<TSoubory> set;
    if (!o.Data.empty()) {
        // DetectFileType returns 0 for a file it does not recognise; any other value is the
        // version handed to the loader.
        const int version = DetectFileType(o.Data);
        if (version == 0) {
            std::fprintf(stderr, "lekarcli: not a data file: %s\n", o.Data.c_str());
            return kWrongCall;
        }
        set = ZefaDataFile::Load(o.Data, version);
    } else {
        // With --model, a new, empty set of that model takes the place of a loaded one.
        set = std::make_unique<TSoubory>();
        set->ModelName = o.Model;
        set->ApplyModel();
    }
    // Both kinds of set get their descriptions and then their key functions before the read runs.
    set->LoadDescriptions();
    set->ApplyModelKeyFunctions();
    ConsoleServices services;
    ConsolePorts ports(o, *settings, *set);
    ReceiptRead read(services, ports);
    if (read.Run(*set) != ReceiptRead::Result::Written)
        return kNotWritten;
    std::printf("written %s\n", read.WrittenFile().c_str());
    return kWritten;
}

int List()
{
    // Prints one tab-separated line per file found in the receipt folder: the four grid cells of
    // its row, then its key and file name. Rows are indexed alongside files, so this relies on
    // GridRows giving one row per file, in the same order. Always returns 0, also for an empty
    // folder.
    const std::vector<TLekarSoubor> files = LekarFileList::Scan(LekarFolder());
    const std::vector<LekarFileList::GridRow> rows = LekarFileList::GridRows(files);
    for (size_t i = 0; i < files.size(); ++i)
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", rows[i][0].c_str(), rows[i][1].c_str(), rows[i][2].c_str(),
                    rows[i][3].c_str(), files[i].Key.c_str(), files[i].FileName.c_str());
    return 0;
}

int Insurers(const Options &o)
{
    // Without --add, prints "code;name" per insurer, or prints the load error and returns 1. With
    // --add, the UTF-8 name is converted to code page 1250 and checked with the code by
    // EntryProblem, and the list is saved with the new entry. This path does not look at the load
    // result.
    const std::string path = InsurerList::FilePath(LekarFolder());
    InsurerList list;
    std::string cause;
    const bool loaded = list.Load(path, &cause);
    // The box title for the whole list, a fixed code page 1250 string; the error of a single added
    // entry uses a fixed title of its own.
    const std::string title = "Zdravotn\xED poji\x9A\x9Dovny";
    if (!o.Add) {
        if (!loaded) {
            std::printf("%s: %s\n", Utf8(title).c_str(), Utf8(InsurerList::LoadErrorText(path, cause)).c_str());
            return 1;
        }
        for (const Insurer &item : list.Items)
            std::printf("%d;%s\n", item.Code, Utf8(item.Name).c_str());
        return 0;
    }
    int code = 0;
    const std::string name = platform::FromQ(QString::fromUtf8(o.Add->second.c_str()));
    // An empty text means the entry is accepted, and code then holds the parsed number.
    const std::string problem = InsurerList::EntryProblem(o.Add->first, name, &code);
    if (!problem.empty()) {
        std::printf("%s: %s\n", Utf8("Zdravotn\xED poji\x9A\x9Dovna").c_str(), Utf8(problem).c_str());
        return 1;
    }
    // The folder is made first, so the first insurer can be saved even when the receipt folder
    // does not exist yet.
    QDir().mkpath(QString::fromStdString(LekarFolder()));
    if (!InsurerList::Save(path, InsurerList::TextWithNew(list.Items, {code, name}), &cause)) {
        std::printf("%s: %s\n", Utf8(title).c_str(), Utf8(InsurerList::SaveErrorText(path, cause)).c_str());
        return 1;
    }
    return 0;
}

// The print to standard output (UTF-8) or into the print file's form.
int Emit(const Options &o, const PrintText &text)
{
    // Without --out, each line goes to standard output converted to UTF-8. With --out, the file
    // gets the FileBytes unchanged and loses any earlier content. A file that cannot be opened or
    // fully written gives kWrongCall.
    if (o.Out.empty()) {
        for (const std::string &line : text.Lines())
            std::printf("%s\n", platform::ToQ(line).toUtf8().constData());
        return 0;
    }
    QFile out(QString::fromStdString(o.Out));
    const std::string bytes = text.FileBytes();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        std::fprintf(stderr, "lekarcli: cannot write %s\n", o.Out.c_str());
        return kWrongCall;
    }
    return 0;
}

std::string Refused(const std::string &error)
{
    // The cause, an empty line, then the conversion-failed text; the two CRs print as "\n\n"
    // through Utf8.
    return error + "\r\r" + LoadLangString(ReceiptCopiesBuilder::ConversionFailedId);
}

int Copies(const Options &o)
{
    // Builds the copies print of the receipt file for tag 1 to 6. A refusal prints its cause with
    // the conversion-failed text and returns 1; otherwise Emit writes the print.
    const ReceiptCopiesBuilder::Result result = ReceiptCopiesBuilder::Build(o.File, o.Tag, LoadLangString(236));
    if (!result.Printed) {
        std::printf("%s: %s\n", Utf8(MainTitle()).c_str(), Utf8(Refused(result.Error)).c_str());
        return 1;
    }
    return Emit(o, result.Text);
}

int Overview(const Options &o)
{
    const std::string folder = LekarFolder();
    InsurerList insurers;
    // The result of loading the insurer list is not checked. Every receipt file found goes to the
    // builder with the period, the insurer code and the size; insurer and size are 0 when their
    // options are not given.
    insurers.Load(InsurerList::FilePath(folder));
    const std::vector<TLekarSoubor> files = LekarFileList::Scan(folder);
    InsurerOverviewBuilder builder(files, insurers);
    const InsurerOverviewBuilder::Result result = builder.Build({o.From, o.To, o.Insurer, o.Size});
    // Each warning prints as a refused box and does not stop the print; only NoData ends with
    // status 1.
    for (const std::string &warning : result.Warnings)
        std::printf("%s: %s\n", Utf8(MainTitle()).c_str(), Utf8(Refused(warning)).c_str());
    if (result.NoData) {
        std::printf("%s: %s\n", Utf8(MainTitle()).c_str(), Utf8(InsurerOverviewBuilder::NoDataText).c_str());
        return 1;
    }
    return Emit(o, result.Text);
}

// The backup's dialogs answered from the command line; every box printed as "title: text".
class ConsoleBackupPorts : public IReceiptBackupPorts, public IUserMessages {
public:
    using Title = IUserMessages::Title;
    using Icon = IUserMessages::Icon;
    IUserMessages &UserMessages() override { return *this; }
    // Every choice comes from Options. The archive path, made absolute, serves as both backup
    // target and restore source, the period comes from --from and --to, and every question gets
    // the --yes answer, which only delete can set.
    explicit ConsoleBackupPorts(const Options &o) : m_o(o) {}
    platform::Path ChooseBackupTarget(const platform::Path &, const std::string &) override
    {
        return platform::Path(Absolute());
    }
    platform::Path ChooseRestoreSource(const platform::Path &) override { return platform::Path(Absolute()); }
    // Always accepts the period. For backup and restore these dates are invalid, because Parse
    // reads them only for overview and delete.
    bool ChoosePeriod(QDate &from, QDate &to) override
    {
        from = m_o.From;
        to = m_o.To;
        return true;
    }
    bool Ask(Title title, const std::string &text) override
    {
        std::printf("%s: %s -> %s\n", Utf8(TitleText(title)).c_str(), Utf8(text).c_str(), m_o.Yes ? "yes" : "no");
        return m_o.Yes;
    }
    void Show(Icon, Title title, const std::string &text) override
    {
        std::printf("%s: %s\n", Utf8(TitleText(title)).c_str(), Utf8(text).c_str());
    }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    // The tool keeps no settings.
    platform::Path BackupFolderSetting() override { return {}; }
    void SetBackupFolderSetting(const platform::Path &) override {}
    platform::Path ProgramFolder() override { return platform::Path(platform::ProgramFolder::Path()); }
    platform::Path LekarFolder() override { return platform::Path(::LekarFolder()); }
    void SetBusyCursor(bool) override {}
    // Scans the receipt folder again on every call.
    std::vector<TLekarSoubor> ScanLekarFiles() override { return LekarFileList::Scan(::LekarFolder()); }

private:
    // A relative archive path is resolved against the current directory.
    std::string Absolute() const { return QFileInfo(QString::fromStdString(m_o.Archive)).absoluteFilePath().toStdString(); }
    static std::string TitleText(Title title) { return title == Title::Product ? LoadLangString(236) : MainTitle(); }
    const Options &m_o;
};

// Runs the backup, the restore or the deletion by period; any result other than Done returns 1.
int BackupCommand(const Options &o)
{
    ConsoleServices services;
    ConsoleBackupPorts ports(o);
    ReceiptBackup backup(services, ports);
    const ReceiptBackup::Result result =
        o.Command == "backup" ? backup.Backup() : o.Command == "restore" ? backup.Restore() : backup.DeleteByPeriod();
    return result == ReceiptBackup::Result::Done ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // The file-size signal is set to be ignored and a help request is answered before anything
    // else. --english is taken from the arguments before QCoreApplication and Parse see them. The
    // Language and CommLog guards stay current until main returns, so every command runs inside
    // them.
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
        const std::optional<Options> o = Parse(argc, argv);
        if (!o)
            return Usage();
        // Parse stores only these four codes, so at() cannot throw here. The base is set after
        // tool_language::Use, so --language takes the place of --english.
        static const std::map<std::string, int> bases = {{"cs", 12000}, {"en", 27000}, {"sk", 39000}, {"de", 51000}};
        if (!o->Language.empty())
            Language::Current().SetBase(bases.at(o->Language));
        if (o->Command == "read")
            return Read(*o);
        if (o->Command == "list")
            return List();
        if (o->Command == "insurers")
            return Insurers(*o);
        if (o->Command == "copies")
            return Copies(*o);
        if (o->Command == "overview")
            return Overview(*o);
        if (o->Command == "backup" || o->Command == "restore" || o->Command == "delete")
            return BackupCommand(*o);
        // Parse keeps any command word, so a word that none of these branches handles ends here as
        // a wrong call.
        return Usage();
    } catch (const std::exception &e) {
        // An exception from any command prints its text, taken as code page 1250, on stderr and
        // returns kWrongCall.
        std::fprintf(stderr, "lekarcli: %s\n", Utf8(e.what()).c_str());
        return kWrongCall;
    }
}
