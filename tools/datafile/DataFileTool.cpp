// datafile: prints what a data file of any version holds, or writes it again as version 5.
//
//   datafile [--json] [--model NAME] [--save OUT] FILE
//
// The version is found as the program finds it. The listing gives the version, model,
// variant, fiscal flag, code page, separator, key designs, stock cards, flash lines and
// every register file with its rows as text; --json prints one JSON object instead (keys
// version, model, variant, fiscal, codepage, separator, files, keydesigns, stockcards,
// flash). Texts are code page 1250 in the file and UTF-8 here. --model names the model of
// a version-1 file, which names none (a version-1 file is saved only with it), or reshapes
// a set for another model. --save writes the set as version 5. Exit status 0 on
// success, 1 when the file cannot be read or written (the error on standard error), 2 on
// a wrong command line.
#include "../common/ToolUsage.h"
#include "model/formats/DataFileType.h"
#include "model/formats/EDataFileError.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/formats/ZefaDataFile.h"
#include "platform/CodePage.h"
#include "platform/FileSizeLimitSignal.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kUsageText[] =
    "usage: datafile [--json] [--model NAME] [--save OUT] FILE\n";

int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

QString U(const std::string &cp1250)
{
    return platform::ToQ(cp1250);
}

void Print(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
    std::fputc('\n', stdout);
}

void PrintError(const std::string &cp1250)
{
    std::fprintf(stderr, "datafile: %s\n", U(cp1250).toUtf8().constData());
}

void PrintWarning(const std::string &cp1250)
{
    std::fprintf(stderr, "datafile: warning: %s\n", U(cp1250).toUtf8().constData());
}

// A card whose values have no line form is shown by its error.
std::string CardText(const TSkladKarta &card)
{
    try {
        return card.ToText();
    } catch (const EConvertError &e) {
        return std::string("<") + e.what() + ">";
    }
}

QJsonObject Json(const TSoubory &set, int version)
{
    QJsonObject files;
    for (const TSoubor *file : set.Files()) {
        QJsonArray rows;
        for (const auto &row : file->Rows())
            rows.append(U(row->GetText()));
        files.insert(QString::number(file->Number), rows);
    }
    QJsonArray designs;
    for (const auto &design : set.KeyDesigns)
        designs.append(U(design->ToText()));
    QJsonArray cards;
    for (int i = 0; i < set.SkladKarty.Count(); ++i)
        cards.append(U(CardText(set.SkladKarty.Card(i))));
    QJsonArray flash;
    for (const std::string &line : set.FlashLines)
        flash.append(U(line));

    QJsonObject o;
    o.insert(QStringLiteral("version"), version);
    o.insert(QStringLiteral("model"), U(set.ModelName));
    o.insert(QStringLiteral("variant"), set.ModelVariant);
    o.insert(QStringLiteral("fiscal"), set.Fiscal);
    o.insert(QStringLiteral("codepage"), set.CodePage);
    o.insert(QStringLiteral("separator"), U(std::string(1, set.Separator)));
    o.insert(QStringLiteral("files"), files);
    o.insert(QStringLiteral("keydesigns"), designs);
    o.insert(QStringLiteral("stockcards"), cards);
    o.insert(QStringLiteral("flash"), flash);
    return o;
}

void List(const TSoubory &set, int version)
{
    Print(QStringLiteral("version: %1").arg(version));
    Print(QStringLiteral("model: ") + U(set.ModelName));
    Print(QStringLiteral("variant: %1").arg(set.ModelVariant));
    Print(QStringLiteral("fiscal: ") + (set.Fiscal ? QStringLiteral("yes") : QStringLiteral("no")));
    Print(QStringLiteral("codepage: %1").arg(set.CodePage));
    Print(QStringLiteral("separator: ") + U(std::string(1, set.Separator)));
    Print(QStringLiteral("keydesigns: %1").arg(set.KeyDesigns.size()));
    for (const auto &design : set.KeyDesigns)
        Print(QStringLiteral("  ") + U(design->ToText()));
    Print(QStringLiteral("stockcards: %1").arg(set.SkladKarty.Count()));
    for (int i = 0; i < set.SkladKarty.Count(); ++i)
        Print(QStringLiteral("  ") + U(CardText(set.SkladKarty.Card(i))));
    Print(QStringLiteral("flash: %1").arg(set.FlashLines.size()));
    for (const std::string &line : set.FlashLines)
        Print(QStringLiteral("  ") + U(line));
    for (const TSoubor *file : set.Files()) {
        Print(QStringLiteral("file %1: %2 rows").arg(file->Number).arg(file->RowCount()));
        for (const auto &row : file->Rows())
            Print(QStringLiteral("  ") + U(row->GetText()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    QCoreApplication app(argc, argv);
    // The tool's language, current for the whole run: English messages.
    Language language(27000);
    const Language::Use inLanguage(language);
    const QStringList args = QCoreApplication::arguments().mid(1);
    bool json = false;
    QString model, save, path;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--json"))
            json = true;
        else if (args[i] == QStringLiteral("--model") && i + 1 < args.size())
            model = args[++i];
        else if (args[i] == QStringLiteral("--save") && i + 1 < args.size())
            save = args[++i];
        else if (path.isEmpty() && !args[i].startsWith(QLatin1Char('-')))
            path = args[i];
        else
            return Usage();
    }
    if (path.isEmpty())
        return Usage();

    const std::string file = path.toStdString();
    const int version = DetectFileType(file);
    if (version == 0) {
        PrintError("\"" + platform::FromQ(path) + "\" is no data file of any version");
        return 1;
    }
    try {
        if (version == 1 && model.isEmpty() && !save.isEmpty()) {
            PrintError("a version-1 file names no model: give it with --model");
            return 1;
        }
        // Loaded exactly as the program opens a file; a version-1 file without a model is
        // only listed, as read.
        std::vector<std::string> warnings;
        ZefaDataFile::LoadOptions options;
        options.warnings = &warnings;
        std::unique_ptr<TSoubory> set = version == 1 && model.isEmpty()
                                            ? ZefaDataFile::Load(file, version, options)
                                            : ZefaDataFile::Open(file, version, platform::FromQ(model), options);
        for (const std::string &warning : warnings)
            PrintWarning(warning);
        if (json)
            Print(QString::fromUtf8(QJsonDocument(Json(*set, version)).toJson(QJsonDocument::Indented))
                      .trimmed());
        else
            List(*set, version);
        if (!save.isEmpty())
            ZefaDataFile::Save(*set, save.toStdString());
    } catch (const std::exception &e) { // EDataFileError, or a description line that does not read
        std::fflush(stdout);
        PrintError(e.what());
        return 1;
    }
    return 0;
}
