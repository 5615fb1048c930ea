// printtool: the prints of the table and label commands without the main window.
//
//   printtool [--language cs|sk|en|de] table --data SET.zfd --file N [--widths W0,W1,...] --out PRINT.txt
//   printtool [--language cs|sk|en|de] labels --data SET.zfd --copies N --missing N --across N --down N
//             --top N --bottom N --left N --right N --out PRINT.txt
//   printtool [--language cs|sk|en|de] launch PRINT.txt
//
// table writes the print of register file N as the data grid shows it, each grid column W
// pixels wide (64 by default; the first is the fixed column when the file has one). labels
// checks the eight values as the label dialog does, prints "labels N pages P", stores the
// geometry in the registry as the dialog does and writes the label sheet of the PLU table.
// launch hands a print file (code page 1250) to the print viewer. Print files are written as
// the viewer reads them (code page 1250, CR LF). Texts on the terminal are UTF-8 in the chosen
// language (Czech by default). Exit status 0 on success; 1 when the data file cannot be read or
// the print file not written; 2 on a wrong command line, a value the dialog refuses or a print
// the hand-off refuses (the message on standard error).
#include "../common/ToolUsage.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ReportFiller.h"
#include "mainwindow/table/ReportTableModel.h"
#include "mainwindow/table/TableFill.h"
#include "mainwindow/table/TablePageHooks.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/LangStrings.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "records/print/LabelCounts.h"
#include "records/print/LabelDialogRules.h"
#include "records/print/LabelPrintBuilder.h"
#include "records/print/PrintLauncher.h"
#include "records/print/TablePrintBuilder.h"
#include "recordsforms/GridSnapshotFromView.h"
#include "platform/FileSizeLimitSignal.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr char kUsageText[] =
    "usage: printtool [--language cs|sk|en|de] table --data SET.zfd --file N [--widths W0,W1,...] "
    "--out PRINT.txt\n"
    "       printtool [--language cs|sk|en|de] labels --data SET.zfd --copies N --missing N "
    "--across N --down N\n"
    "                 --top N --bottom N --left N --right N --out PRINT.txt\n"
    "       printtool [--language cs|sk|en|de] launch PRINT.txt\n";

int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

int Fail(int code, const std::string &cp1250)
{
    std::fflush(stdout);
    std::fprintf(stderr, "printtool: %s\n", platform::ToQ(cp1250).toUtf8().constData());
    return code;
}

// Messages of the hand-off go to standard error.
class TerminalMessages : public IPrintMessagePort {
public:
    void PrintWarning(const std::string &title, const std::string &text) override
    {
        std::fprintf(stderr, "%s: %s\n", platform::ToQ(title).toUtf8().constData(),
                     platform::ToQ(text).toUtf8().constData());
    }
};

std::unique_ptr<TSoubory> LoadSet(const std::string &path, std::string &error)
{
    const int version = DetectFileType(path);
    if (version == 0) {
        error = "\"" + path + "\" is no data file of any version";
        return nullptr;
    }
    try {
        std::unique_ptr<TSoubory> set = ZefaDataFile::Load(path, version);
        set->LoadDescriptions();
        return set;
    } catch (const std::exception &e) {
        error = path + ": " + e.what();
        return nullptr;
    }
}

int WritePrint(const PrintText &text, const std::string &out)
{
    std::string error;
    if (!platform::AtomicFile::Write(out, text.FileBytes(), &error))
        return Fail(1, error);
    return 0;
}

int Table(TSoubory &set, int number, const QString &widths, const std::string &out)
{
    TSoubor *file = set.GetSoubor(number);
    if (file == nullptr)
        return Fail(2, "the data set has no register file " + std::to_string(number));
    QTableView view;
    RegisterFileModel fileModel;
    ReportTableModel reportModel;
    if (TablePageHooks::IsReportFile(number)) {
        FillReportTable(*file, set, reportModel);
        view.setModel(&reportModel);
        view.horizontalHeader()->setVisible(false);
        view.verticalHeader()->setVisible(false);
    } else {
        TableFill::PrepareRows(*file, {});
        fileModel.Reset(file, &set);
        view.setModel(&fileModel);
        view.verticalHeader()->setVisible(fileModel.Grid().LeadingColumns() > 0);
    }
    const int leading = view.verticalHeader()->isHidden() ? 0 : 1;
    const int columns = leading + view.model()->columnCount();
    const QStringList given = widths.isEmpty() ? QStringList() : widths.split(QLatin1Char(','));
    for (int c = 0; c < columns; ++c) {
        bool ok = true;
        const int width = c < given.size() ? given[c].toInt(&ok) : 64;
        if (!ok || width < 0)
            return Fail(2, "bad width \"" + given[c].toStdString() + "\"");
        if (c < leading)
            view.verticalHeader()->setFixedWidth(width);
        else
            view.setColumnWidth(c - leading, width);
    }
    const GridSnapshot snapshot = GridSnapshotFromView(view, *file);
    return WritePrint(TablePrintBuilder::Build(snapshot, LoadLangString(236)), out);
}

int Labels(TSoubory &set, const std::map<QString, QString> &values, const std::string &out)
{
    using R = LabelDialogRules;
    static const char *const kNames[R::FieldCount] = {"--copies", "--missing", "--across", "--down",
                                                      "--top",    "--bottom",  "--left",   "--right"};
    TSoubor *file = set.GetSoubor(RegisterFile::Plu);
    if (file == nullptr)
        return Fail(2, "the data set has no PLU table");
    R::EditTexts texts;
    for (int f = 0; f < R::FieldCount; ++f) {
        const auto it = values.find(QString::fromLatin1(kNames[f]));
        texts[static_cast<size_t>(f)] = it == values.end() ? std::string() : platform::FromQ(it->second);
        // The across, down and margin edits take two characters.
        if (f >= R::Across && texts[static_cast<size_t>(f)].size() > 2)
            texts[static_cast<size_t>(f)].resize(2);
    }
    const LabelCounts counts = LabelCounts::Compute(file->RowCount(), texts[R::Copies], texts[R::Missing],
                                                    texts[R::Across], texts[R::Down]);
    std::printf("labels %s pages %s\n", counts.Labels.c_str(), counts.Pages.c_str());
    const R::Check check = R::Validate(texts);
    if (!check.Ok)
        return Fail(2, LoadLangString(check.MessageId));
    // The label command does nothing on an empty table: no dialog, nothing stored.
    if (file->RowCount() < 1)
        return Fail(2, "the PLU table has no records");
    R::Store(texts);
    return WritePrint(LabelPrintBuilder::Build(*file, check.Sheet), out);
}

int Launch(const std::string &path)
{
    QFile in(QString::fromStdString(path));
    if (!in.open(QIODevice::ReadOnly))
        return Fail(1, "cannot read \"" + path + "\"");
    PrintText text;
    // The file's lines, CR LF or LF, as the builder wrote them.
    const QList<QByteArray> lines = in.readAll().split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (i + 1 == lines.size() && line.isEmpty())
            break;
        text.Add(line.toStdString());
    }
    TerminalMessages messages;
    return PrintTextViaViewer(text, messages) == PrintLauncher::Result::Started ? 0 : 2;
}

int Run(QStringList args)
{
    Language::Current().SetBase(12000);
    if (args.size() >= 2 && args[0] == QStringLiteral("--language")) {
        static const std::map<QString, int> kBases = {{QStringLiteral("cs"), 12000},
                                                      {QStringLiteral("en"), 27000},
                                                      {QStringLiteral("sk"), 39000},
                                                      {QStringLiteral("de"), 51000}};
        const auto it = kBases.find(args[1]);
        if (it == kBases.end())
            return Usage();
        Language::Current().SetBase(it->second);
        args = args.mid(2);
    }
    if (args.isEmpty())
        return Usage();
    const QString command = args.takeFirst();
    if (command == QStringLiteral("launch"))
        return args.size() == 1 ? Launch(args[0].toStdString()) : Usage();
    std::map<QString, QString> values;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (!args[i].startsWith(QStringLiteral("--")))
            return Usage();
        values[args[i]] = args[i + 1];
    }
    if (args.size() % 2 != 0 || !values.count(QStringLiteral("--data")) ||
        !values.count(QStringLiteral("--out")))
        return Usage();
    std::string error;
    std::unique_ptr<TSoubory> set = LoadSet(values[QStringLiteral("--data")].toStdString(), error);
    if (!set)
        return Fail(1, error);
    const std::string out = values[QStringLiteral("--out")].toStdString();
    if (command == QStringLiteral("table")) {
        bool ok = false;
        const int number = values[QStringLiteral("--file")].toInt(&ok);
        if (!ok)
            return Usage();
        return Table(*set, number, values[QStringLiteral("--widths")], out);
    }
    if (command == QStringLiteral("labels"))
        return Labels(*set, values, out);
    return Usage();
}

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    QApplication app(argc, argv);
    // The tool's language, current for the whole run.
    Language language;
    const Language::Use inLanguage(language);
    try {
        return Run(QCoreApplication::arguments().mid(1));
    } catch (const std::exception &e) {
        return Fail(1, e.what());
    }
}
