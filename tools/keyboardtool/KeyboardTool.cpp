// keyboardtool: the keyboard of a register model and of a data file.
//
//   keyboardtool layout --model NAME [--variant N]
//   keyboardtool codes --data FILE [--level L] [--gol LOG]
//   keyboardtool render --data FILE [--level L] [--zoom Z] [--select I,J,...] --png OUT
//
// layout prints the model's default keyboard as JSON (null for a model without one); codes
// gives the data file's default keyboard its key codes from file 15 for the level and prints
// {"drawn": [[index, counter, position, code]...], "keys": [[code, position]...]}, logging
// every drawn key to the communication log LOG; render paints the level as the designer page
// does, at Z pixels per tenth of a millimetre (96 dpi true size by default), with the keys of
// the listed indices selected, and writes the picture as PNG. Texts are UTF-8. Exit status 0
// on success, 1 when the data file cannot be read or the picture not written (the error on
// standard error), 2 on a wrong command line.
#include "keyboard/DefaultKeyboards.h"
#include "keyboard/KeyboardPaintSize.h"
#include "keyboardforms/KeyboardPainter.h"
#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPalette>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

int Usage()
{
    std::fputs("usage: keyboardtool layout --model NAME [--variant N]\n"
               "       keyboardtool codes --data FILE [--level L] [--gol LOG]\n"
               "       keyboardtool render --data FILE [--level L] [--zoom Z] [--select I,J,...] --png OUT\n",
               stderr);
    return 2;
}

int Fail(const QString &text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "keyboardtool: %s\n", text.toUtf8().constData());
    return 1;
}

void Print(const QJsonValue &value)
{
    QByteArray out;
    if (value.isNull())
        out = "null";
    else if (value.isObject())
        out = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    std::fputc('\n', stdout);
}

QJsonValue LayoutJson(const TKlavesnice *k)
{
    if (!k)
        return QJsonValue::Null;
    QJsonArray keys;
    for (const TKlavesa &key : k->Keys)
        keys.append(QJsonObject{{QStringLiteral("type"), key.KeyType},
                                {QStringLiteral("colour"), key.Colour},
                                {QStringLiteral("special"), key.Special}});
    return QJsonObject{
        {QStringLiteral("keysPerRow"), k->KeysPerRow},
        {QStringLiteral("rows"), k->Rows},
        {QStringLiteral("specialKeyCount"), k->SpecialKeyCount},
        {QStringLiteral("upperLevelKeysPerRow"), k->UpperLevelKeysPerRow},
        {QStringLiteral("squareKeys"), k->SquareKeys},
        {QStringLiteral("width1"), k->Width1},
        {QStringLiteral("height1"), k->Height1},
        {QStringLiteral("width2"), k->Width2},
        {QStringLiteral("height2"), k->Height2},
        {QStringLiteral("width3"), k->Width3},
        {QStringLiteral("height3"), k->Height3},
        {QStringLiteral("width4"), k->Width4},
        {QStringLiteral("height4"), k->Height4},
        {QStringLiteral("gapX"), k->GapX},
        {QStringLiteral("gapY"), k->GapY},
        {QStringLiteral("marginX"), k->MarginX},
        {QStringLiteral("marginY"), k->MarginY},
        {QStringLiteral("keys"), keys},
    };
}

// The data file's set with its descriptions, key functions and default keyboard.
std::unique_ptr<TSoubory> LoadSet(const QString &path, QString &error)
{
    const std::string file = path.toStdString();
    const int version = DetectFileType(file);
    if (version == 0) {
        error = QStringLiteral("\"%1\" is no data file of any version").arg(path);
        return nullptr;
    }
    try {
        std::unique_ptr<TSoubory> set = ZefaDataFile::Load(file, version);
        set->LoadDescriptions();
        set->ApplyModelKeyFunctions();
        set->BuildDefaultKeyboard();
        return set;
    } catch (const std::exception &e) {
        error = QStringLiteral("%1: %2").arg(path, platform::ToQ(e.what()));
        return nullptr;
    }
}

int Run(const QStringList &args)
{
    if (args.isEmpty())
        return Usage();
    const QString command = args[0];
    QString model, data, gol, png, select;
    int variant = 0, level = 0;
    double zoom = 96.0 / 254.0;
    bool ok = true;
    for (qsizetype i = 1; i < args.size() && ok; ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (!hasValue)
            return Usage();
        const QString value = args[++i];
        if (a == QStringLiteral("--model"))
            model = value;
        else if (a == QStringLiteral("--variant"))
            variant = value.toInt(&ok);
        else if (a == QStringLiteral("--data"))
            data = value;
        else if (a == QStringLiteral("--level"))
            level = value.toInt(&ok);
        else if (a == QStringLiteral("--gol"))
            gol = value;
        else if (a == QStringLiteral("--zoom"))
            zoom = value.toDouble(&ok), ok = ok && zoom > 0 && zoom <= 20;
        else if (a == QStringLiteral("--select"))
            select = value;
        else if (a == QStringLiteral("--png"))
            png = value;
        else
            return Usage();
    }
    if (!ok || level < 0 || level > 2)
        return Usage();

    if (command == QStringLiteral("layout")) {
        if (model.isEmpty())
            return Usage();
        const auto keyboard = DefaultKeyboards::Build(platform::FromQ(model), variant);
        Print(LayoutJson(keyboard.get()));
        return 0;
    }
    if ((command != QStringLiteral("codes") && command != QStringLiteral("render")) || data.isEmpty())
        return Usage();
    if (command == QStringLiteral("render") && png.isEmpty())
        return Usage();

    QString error;
    const std::unique_ptr<TSoubory> set = LoadSet(data, error);
    if (!set)
        return Fail(error);

    if (command == QStringLiteral("codes")) {
        CommLogFileName = gol.toStdString();
        QJsonArray drawn, keys;
        if (set->Keyboard) {
            const TSoubor *file = set->GetSoubor(15);
            const auto found = KeyCodeAssignment::Assign(
                *set->Keyboard,
                [file](int start, int length) {
                    return file ? file->ReadTextBlock(start, length) : std::string();
                },
                set->ModelName, set->ModelVariant, level,
                [](const std::string &line) { WriteCommLog(line); });
            for (const DrawnKey &d : found) {
                const TKlavesa &key = set->Keyboard->Keys[static_cast<size_t>(d.Index)];
                drawn.append(QJsonArray{d.Index, d.Counter, key.Position, platform::ToQ(key.Code)});
            }
            for (const TKlavesa &key : set->Keyboard->Keys)
                keys.append(QJsonArray{platform::ToQ(key.Code), key.Position});
        }
        CommLogFileName.clear();
        Print(QJsonObject{{QStringLiteral("drawn"), drawn}, {QStringLiteral("keys"), keys}});
        return 0;
    }

    if (!set->Keyboard)
        return Fail(
            QStringLiteral("%1: the model \"%2\" has no keyboard").arg(data, platform::ToQ(set->ModelName)));
    if (!select.isEmpty()) {
        for (const QString &part : select.split(QLatin1Char(','))) {
            const int index = part.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= static_cast<int>(set->Keyboard->Keys.size()))
                return Usage();
            set->Keyboard->Keys[static_cast<size_t>(index)].Selected = true;
        }
    }
    QImage image(KeyboardPaintSize(*set->Keyboard, zoom), QImage::Format_RGB32);
    if (image.isNull())
        return Fail(QStringLiteral("the picture is too large"));
    image.fill(QGuiApplication::palette().color(QPalette::Window));
    {
        QPainter painter(&image);
        KeyboardPainter::Paint(painter, *set, level, zoom);
    }
    if (!image.save(png, "PNG"))
        return Fail(QStringLiteral("cannot write \"%1\"").arg(png));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    LanguageBase = 27000; // English texts
    try {
        return Run(QCoreApplication::arguments().mid(1));
    } catch (const std::exception &e) {
        return Fail(platform::ToQ(e.what()));
    }
}
