// stockcli: runs the operations of the stock list on the cards of a data file, each as the page
// does it after the user said Yes; a test tool, not a feature of the program.
//
//   stockcli --data SET.zfd [OP]... [--save OUT.zfd]
//   OP: --sort number|name
//       --zero opening|receipts|sales|physical
//       --balance                      expected stock into the physical stock
//       --settle                       physical stock into the opening stock, the rest 0
//       --load-sales daily|periodic --add|--replace [--doc OUT]
//                                      over the current connection of vit-manager.ini in the
//                                      program folder; --doc writes the sale document
//       --print 1|2|3 --out OUT        the stock print into a file (code page 1250, CR LF)
// The operations run in the order given; the sort mode is the last --sort (default number).
// Exit status 0 done, 1 an operation failed (with a message), 2 a wrong command line.

#include "../common/ConsoleServices.h"
#include "../common/ToolLanguage.h"
#include "../common/ToolSettings.h"
#include "../common/ToolUsage.h"
#include "link/ModemSession.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TransferEngine.h"
#include "model/files/TSoubory.h"
#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/LangStrings.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "records/journal/EngineJournalTransfer.h"
#include "records/stock/SalesLoadFlow.h"
#include "records/stock/StockBook.h"
#include "records/stock/StockPrint.h"
#include "platform/FileSizeLimitSignal.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Turns code page 1250 text into UTF-8 for the console by decoding it through platform::ToQ, then
// replaces each CR with LF, so "a\r\nb" prints as "a", an empty line, then "b".
std::string Utf8(const std::string &cp1250)
{
    std::string text = platform::ToQ(cp1250).toUtf8().toStdString();
    for (char &c : text)
        if (c == '\r')
            c = '\n';
    return text;
}

constexpr char kUsageText[] =
    "usage: stockcli --data SET.zfd [OP]... [--save OUT.zfd]\n"
    "  OP: --sort number|name | --zero opening|receipts|sales|physical | --balance | --settle\n"
    "      | --load-sales daily|periodic --add|--replace [--doc OUT] | --print 1|2|3 --out OUT\n"
    "  --english: messages in English (else the language the program stored, Czech without one)\n";

int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

// One command-line operation. kind picks which fields count: column for Column, periodic and
// replace for LoadSales, variant (1 to 3) for Print, and out for both LoadSales and Print.
struct Operation {
    enum class Kind { Column, LoadSales, Print } kind = Kind::Column;
    StockBook::Operation column = StockBook::Operation::ZeroOpening;
    bool periodic = false;
    bool replace = false;
    std::string out; // --doc or --out
    int variant = 1;
};

struct Options {
    std::string data;
    std::string save;
    // 0 sorts by number, 1 by name. Each --sort overwrites it, so the last one wins.
    int sortMode = 0;
    std::vector<Operation> operations;
};

// Returns nullopt, which main turns into the usage status, on an unknown argument, a missing or
// wrong value, or no --data. A repeated --data or --save keeps the last path.
std::optional<Options> Parse(const std::vector<std::string> &args)
{
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Consumes the next argument by moving i past it. At the end of args it returns nullopt
        // and leaves i unchanged.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == "--data" || a == "--save") {
            const auto v = value();
            if (!v)
                return std::nullopt;
            (a == "--data" ? o.data : o.save) = *v;
        } else if (a == "--sort") {
            const auto v = value();
            if (!v || (*v != "number" && *v != "name"))
                return std::nullopt;
            o.sortMode = *v == "name" ? 1 : 0;
        } else if (a == "--zero") {
            const auto v = value();
            Operation op;
            // If --zero was last, v is nullopt and every comparison is false, so the else branch
            // rejects the line.
            if (v == "opening")
                op.column = StockBook::Operation::ZeroOpening;
            else if (v == "receipts")
                op.column = StockBook::Operation::ZeroReceipts;
            else if (v == "sales")
                op.column = StockBook::Operation::ZeroSales;
            else if (v == "physical")
                op.column = StockBook::Operation::ZeroPhysical;
            else
                return std::nullopt;
            o.operations.push_back(op);
        } else if (a == "--balance" || a == "--settle") {
            Operation op;
            op.column = a == "--balance" ? StockBook::Operation::Balance : StockBook::Operation::Settle;
            o.operations.push_back(op);
        } else if (a == "--load-sales") {
            const auto report = value();
            // The mode is simply the next argument, so "--load-sales daily --add" reads "daily" as
            // the report and "--add" as the mode.
            const auto mode = value();
            if (!report || !mode || (*report != "daily" && *report != "periodic") ||
                (*mode != "--add" && *mode != "--replace"))
                return std::nullopt;
            Operation op;
            op.kind = Operation::Kind::LoadSales;
            op.periodic = *report == "periodic";
            op.replace = *mode == "--replace";
            // --doc is optional and only peeked at. ++i steps onto "--doc" so that value() returns
            // the path after it.
            if (i + 1 < args.size() && args[i + 1] == "--doc") {
                ++i;
                const auto doc = value();
                if (!doc)
                    return std::nullopt;
                op.out = *doc;
            }
            o.operations.push_back(op);
        } else if (a == "--print") {
            const auto variant = value();
            // After value() i points at the variant. The i + 2 check makes sure both "--out" and
            // its path follow, so the unchecked *value() below always has an argument.
            if (!variant || (*variant != "1" && *variant != "2" && *variant != "3") || i + 2 >= args.size() ||
                args[i + 1] != "--out")
                return std::nullopt;
            ++i;
            Operation op;
            op.kind = Operation::Kind::Print;
            op.variant = std::stoi(*variant);
            op.out = *value();
            o.operations.push_back(op);
        } else {
            return std::nullopt;
        }
    }
    // --data is the only required option.
    if (o.data.empty())
        return std::nullopt;
    return o;
}

// The report read through the transfer engine; messages on stderr, the document into a file.
class ConsoleSalesPorts : public ISalesLoadPorts {
public:
    ConsoleSalesPorts(const TNastaveni &settings, std::string documentPath)
        : m_settings(settings), m_documentPath(std::move(documentPath))
    {}
    // Runs the engine's journal transfer for the single report file. Started is always true, and
    // ErrorCount adds the transfer and data errors, so any error of either kind counts.
    Transfer ReadReport(TSoubory &set, TSoubor &report) override
    {
        SteadyTransferClock clock;
        JournalTransferRequest request;
        request.Files = {&report};
        const JournalTransferOutcome outcome = RunEngineJournalTransfer(m_settings, m_modem, set, request, clock);
        Transfer transfer;
        transfer.Started = true;
        transfer.ErrorCount = outcome.ErrorCount + outcome.DataErrorCount;
        transfer.ErrorText = outcome.ErrorText;
        // NetworkId stays at its default when no connection is current.
        if (const TPripojeni *connection = m_settings.CurrentConnection())
            transfer.NetworkId = connection->IRC;
        if (transfer.ErrorCount > 0)
            std::fprintf(stderr, "stockcli: the report was not read: %s\n", Utf8(outcome.ErrorText).c_str());
        return transfer;
    }
    std::string ConnectionName() override
    {
        const TPripojeni *connection = m_settings.CurrentConnection();
        return connection != nullptr ? connection->Name : std::string();
    }
    bool IrcNetwork() override { return m_settings.IRC; }
    void ShowError(const std::string &text) override { std::fprintf(stderr, "stockcli: %s\n", Utf8(text).c_str()); }
    void PrintDocument(const PrintText &document) override
    {
        // Without --doc the document is dropped. WriteFailed holds the result of the latest write
        // only.
        if (!m_documentPath.empty())
            WriteFailed = !WriteText(m_documentPath, document);
    }
    // Writes the file's bytes through AtomicFile. On failure it prints the path and the error and
    // returns false.
    static bool WriteText(const std::string &path, const PrintText &text)
    {
        std::string error;
        if (platform::AtomicFile::Write(path, text.FileBytes(), &error))
            return true;
        std::fprintf(stderr, "stockcli: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    bool WriteFailed = false;

private:
    const TNastaveni &m_settings;
    ModemSession m_modem; // the tool dials no modem: always a port of its own
    std::string m_documentPath;
};

// Builds the grid for the stock print: a heading row of ten language strings, then one row per
// card in the book's current order.
std::vector<std::vector<std::string>> ListTexts(const TSoubory &set)
{
    static const int headings[] = {953, 904, 907, 908, 909, 910, 911, 912, 913, 954};
    std::vector<std::vector<std::string>> grid;
    std::vector<std::string> heading;
    for (int id : headings)
        heading.push_back(LoadLangString(id));
    grid.push_back(std::move(heading));
    // Currency text passed into every row.
    const std::string currency = LoadLangString(156);
    for (int i = 0; i < set.SkladKarty.Count(); ++i) {
        const auto row = StockBook::ListRow(set.SkladKarty.Card(i), currency);
        grid.emplace_back(row.begin(), row.end());
    }
    if (set.SkladKarty.Count() == 0)
        grid.emplace_back(10);
    return grid;
}

// Reads the settings again from vit-manager.ini in the program folder for each --load-sales. It
// fails when they cannot be loaded, when the flow ends in anything but Loaded, or when the
// document could not be written.
int LoadSales(TSoubory &set, const Operation &op)
{
    std::string error;
    const std::string ini = platform::ProgramFolder::Path() + "vit-manager.ini";
    const std::optional<TNastaveni> settings = LoadToolSettings(ini, error);
    if (!settings) {
        std::fprintf(stderr, "stockcli: %s\n", error.c_str());
        return kFailed;
    }
    ConsoleServices services;
    ConsoleSalesPorts ports(*settings, op.out);
    const SalesLoadFlow::Result result = SalesLoadFlow(services, ports).Run(&set, op.replace, op.periodic);
    if (result != SalesLoadFlow::Result::Loaded)
        return kFailed;
    return ports.WriteFailed ? kFailed : kDone;
}

int Run(const Options &o)
{
    std::unique_ptr<TSoubory> set;
    try {
        // Zero means the file type was not recognised. Any other value is the version handed to
        // Load.
        const int version = DetectFileType(o.data);
        if (version == 0) {
            std::fprintf(stderr, "stockcli: not a data file: %s\n", o.data.c_str());
            return kFailed;
        }
        set = ZefaDataFile::Load(o.data, version);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "stockcli: %s\n", Utf8(e.what()).c_str());
        return kFailed;
    }
    // Sorted before the first operation and again after each one, so every operation, including a
    // print, sees the cards in the chosen order.
    StockBook book(set->SkladKarty);
    const StockBook::SortMode mode = StockBook::ModeOf(o.sortMode);
    book.Sort(mode);
    for (const Operation &op : o.operations) {
        switch (op.kind) {
        case Operation::Kind::Column:
            // A refused balance changes no card and saves nothing.
            if (const TSkladKarta *refused = book.Apply(op.column)) {
                std::fprintf(stderr, "stockcli: %s\n", Utf8(StockBook::BalanceRefusal(*refused)).c_str());
                return kFailed;
            }
            // Marks the set as changed only after an applied column operation.
            set->Modified = true;
            break;
        case Operation::Kind::LoadSales:
            if (const int rc = LoadSales(*set, op); rc != kDone)
                return rc;
            break;
        case Operation::Kind::Print: {
            // Title string ids for variants 1, 2 and 3. Parse allows only those, so variant - 1 is
            // always 0, 1 or 2.
            static const int titles[] = {937, 938, 939};
            const PrintText text =
                StockPrint::Build(op.variant, ListTexts(*set), LoadLangString(titles[op.variant - 1]),
                                  LoadLangString(236), StockBook::QuantityText(StockQuantity()));
            // A failed print stops the run, so the operations after it do not run and nothing is
            // saved.
            if (!ConsoleSalesPorts::WriteText(op.out, text))
                return kFailed;
            break;
        }
        }
        book.Sort(mode);
    }
    // The set is saved only when every operation succeeded and --save was given. Otherwise the
    // changes stay in memory and are lost.
    if (!o.save.empty()) {
        try {
            ZefaDataFile::Save(*set, o.save);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "stockcli: %s\n", Utf8(e.what()).c_str());
            return kFailed;
        }
    }
    return kDone;
}

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    const bool english = tool_language::TakeEnglish(argc, argv);
    // Built after the --help check, so help works without an application object.
    QCoreApplication app(argc, argv);
    // The tool's language, current for the whole run: English with --english, else the stored one.
    Language language;
    const Language::Use inLanguage(language);
    tool_language::Use(english);
    try {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i)
            args.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
        const std::optional<Options> o = Parse(args);
        // A rejected command line returns the usage status 2 through WrongCall.
        return o ? Run(*o) : Usage();
    } catch (const std::exception &e) {
        // Catches exceptions that Run and Parse do not handle themselves. Each ends the tool with
        // status 1 and a message.
        std::fprintf(stderr, "stockcli: %s\n", Utf8(e.what()).c_str());
        return kFailed;
    }
}
