// keyboardtool: the keyboard of a register model and of a data file.
//
//   keyboardtool layout --model NAME [--variant N]
//   keyboardtool default-codes --model NAME [--variant N]
//   keyboardtool default-designs --model NAME [--variant N]
//   keyboardtool codes --data FILE [--level L] [--gol LOG]
//   keyboardtool render --data FILE [--level L] [--zoom Z] [--select I,J,...] --png OUT
//   keyboardtool print --data FILE [--dpi N] [--width keep|+MM|-MM] [--height keep|+MM|-MM]
//                      (--geometry | --pdf OUT)
//   keyboardtool hit --data FILE [--zoom Z] [--level L] X Y
//   keyboardtool band --data FILE [--zoom Z] [--level L] X1 Y1 X2 Y2
//   keyboardtool click --data FILE --x X --y Y [--zoom Z] [--level L] [--design] [--pick CODE]
//                      [--save OUT]
//
// default-codes prints the "#15" sub-section of the default data that puts a code on every key
// of the model's default keyboard (DefaultKeyCodes); default-designs prints its "#KD"
// sub-section (DefaultKeyDesigns) in the four languages of the description sources (Czech,
// English, Slovak, German; one line where all four agree, else the four separated by tabs); layout prints the model's default keyboard as JSON (null for a model without one); codes
// gives the data file's default keyboard its key codes from file 15 for the level and prints
// {"drawn": [[index, counter, position, code]...], "keys": [[code, position]...]}, logging
// every drawn key to the communication log LOG; render paints the level as the designer page
// does, at Z pixels per tenth of a millimetre (96 dpi true size by default), with the keys of
// the listed indices selected, and writes the picture as PNG. print lays the keyboard out on an
// A4 landscape page without margins at N dots per inch (600 by default), enlarged or reduced by
// the millimetres given, and either lists the layout (--geometry: lines "page w h", "W n",
// "H n", "sx f", "sy f", "Wp n", "Hp n", "ox n", "oy n", "frame 0|1", then "key index left top
// right bottom" per printed key) or prints it into the PDF file OUT as the keyboard print does.
// Texts are UTF-8. Exit status 0 on success, 1 when the data file cannot be read or the picture
// or PDF not written (the error on standard error), 2 on a wrong command line or a reduction
// that leaves nothing to print.
// hit, band and click work on the keyboard of the level as the designer page shows it at zoom Z
// (pixel coordinates of the picture), the codes assigned as a paint does: hit prints the index of
// the key at X Y (-1 for none); band drags a design-mode band from X1 Y1 to X2 Y2 and prints the
// selected indices joined by ","; click presses and releases the left button at X Y in the
// key-function mode (the design mode with --design) and prints what the page does: "message ID[
// ID]" (UI string ids), "error TEXT" for a register name that cannot be read, "picker CODE LEVEL"
// (then, with --pick, the code written into file 15: "written POSITION CODE"), "design LABEL" or
// "none"; --save writes the data file OUT afterwards.
#include "../common/ToolUsage.h"
#include "keyboard/DefaultKeyCodes.h"
#include "keyboard/DefaultKeyDesigns.h"
#include "keyboard/KeyCodeAssignment.h"
#include "keyboard/DefaultKeyboards.h"
#include "model/files/TSoubory.h"
#include "keyboard/KeyboardPaintSize.h"
#include "keyboardforms/KeyboardPageLogic.h"
#include "keyboardforms/KeyboardPainter.h"
#include "keyboardforms/KeyboardPrinter.h"
#include "keyboardforms/PrintSizeChange.h"
#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/FileSizeLimitSignal.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kUsageText[] =
    "usage: keyboardtool layout --model NAME [--variant N]\n"
    "       keyboardtool default-codes --model NAME [--variant N]\n"
    "       keyboardtool default-designs --model NAME [--variant N]\n"
    "       keyboardtool codes --data FILE [--level L] [--gol LOG]\n"
    "       keyboardtool render --data FILE [--level L] [--zoom Z] [--select I,J,...] --png OUT\n"
    "       keyboardtool print --data FILE [--dpi N] [--width keep|+MM|-MM] [--height keep|+MM|-MM]\n"
    "                          (--geometry | --pdf OUT)\n"
    "       keyboardtool hit --data FILE [--zoom Z] [--level L] X Y\n"
    "       keyboardtool band --data FILE [--zoom Z] [--level L] X1 Y1 X2 Y2\n"
    "       keyboardtool click --data FILE --x X --y Y [--zoom Z] [--level L] [--design] [--pick CODE]\n"
    "                          [--save OUT]\n";

int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

int Fail(const QString &text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "keyboardtool: %s\n", text.toUtf8().constData());
    return 1;
}

// A new file set of the model in the current language and its default keyboard with the codes
// DefaultKeyCodes gives it, the model's own key-function catalogue deciding which functions
// exist; level 0's codes are on the keys. Null when the model has no keyboard.
std::unique_ptr<TKlavesnice> CodedDefaultKeyboard(TSoubory &set, const std::string &model, int variant,
                                                  std::string &text)
{
    set.ModelName = model;
    set.ModelVariant = variant;
    set.ApplyModel();
    set.LoadDescriptions();
    set.ApplyModelKeyFunctions();
    auto keyboard = DefaultKeyboards::Build(model, variant);
    if (!keyboard)
        return nullptr;
    text = DefaultKeyCodes::Text(*keyboard, model, variant,
                                 [&set](int n) { return set.KeyFunctions.FindFunction(n) != nullptr; });
    KeyCodeAssignment::Assign(*keyboard, text, model, variant, 0);
    return keyboard;
}

// The "#15" sub-section of the model's default data.
int PrintDefaultCodes(const std::string &model, int variant)
{
    TSoubory set;
    std::string text;
    if (!CodedDefaultKeyboard(set, model, variant, text))
        return Fail(QStringLiteral("the model has no keyboard"));
    const std::vector<std::string> records = DefaultKeyCodes::Records(text);
    std::printf("#15\n%zu\n", records.size());
    for (const std::string &record : records)
        std::printf("%s\n", record.c_str());
    return 0;
}

// The "#KD" sub-section of the model's default data, its captions in each language.
int PrintDefaultDesigns(const std::string &model, int variant)
{
    std::vector<std::vector<QString>> byLanguage;
    for (int base : {12000, 27000, 39000, 51000}) {
        Language::Current().SetBase(base);
        TSoubory set;
        std::string text;
        const auto keyboard = CodedDefaultKeyboard(set, model, variant, text);
        if (!keyboard)
            return Fail(QStringLiteral("the model has no keyboard"));
        const KeyDesignList designs = DefaultKeyDesigns::Designs(
            *keyboard, [&set](const std::string &code) { return set.KeyFunctions.KeyCodeToText(code, 0, &set); },
            set.KeyFunctions.BonCaption, set.KeyFunctions.JournalCaption);
        std::vector<QString> lines;
        for (const auto &design : designs)
            lines.push_back(platform::ToQ(design->ToText()));
        if (!byLanguage.empty() && lines.size() != byLanguage.front().size())
            return Fail(QStringLiteral("the languages give different keys designs"));
        byLanguage.push_back(std::move(lines));
    }
    std::printf("#KD\n%zu\n", byLanguage.front().size());
    for (size_t i = 0; i < byLanguage.front().size(); ++i) {
        QStringList fields;
        for (const auto &lines : byLanguage)
            fields.append(lines[i]);
        const bool same = fields.count(fields.front()) == fields.size();
        std::printf("%s\n", (same ? fields.front() : fields.join(QLatin1Char('\t'))).toUtf8().constData());
    }
    return 0;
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

// "keep", "+MM" or "-MM" as tenths of a millimetre; false for anything else.
bool SizeChange(const QString &text, int &tenths)
{
    if (text == QStringLiteral("keep")) {
        tenths = 0;
        return true;
    }
    if (text.size() < 2 || (text[0] != QLatin1Char('+') && text[0] != QLatin1Char('-')))
        return false;
    const QString number = text.mid(1);
    bool ok = false;
    number.toDouble(&ok);
    if (!ok || number[0] == QLatin1Char('+') || number[0] == QLatin1Char('-'))
        return false;
    tenths =
        print_size::Tenths(text[0] == QLatin1Char('+') ? print_size::Enlarge : print_size::Reduce, number);
    return true;
}

// An A4 landscape page without margins, the way a PDF is printed.
QPageLayout PdfPage()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
}

int PrintKeyboard(TSoubory &set, const QString &data, int dpi, int dW, int dH, bool geometry,
                  const QString &pdf)
{
    if (!set.Keyboard)
        return Fail(
            QStringLiteral("%1: the model \"%2\" has no keyboard").arg(data, platform::ToQ(set.ModelName)));
    const TKlavesnice &k = *set.Keyboard;
    const int w = KeyboardPrintGeometry::KeyboardWidth(k), h = KeyboardPrintGeometry::KeyboardHeight(k);
    if (KeyboardPrintGeometry::ChangeRefused(w, dW) || KeyboardPrintGeometry::ChangeRefused(h, dH)) {
        std::fprintf(stderr,
                     "keyboardtool: a reduction by the keyboard's whole width (%d) or height (%d) "
                     "or more leaves nothing to print\n",
                     w, h);
        return 2;
    }
    if (geometry) {
        const QRect page(QPoint(0, 0), PdfPage().fullRectPixels(dpi).size());
        const KeyboardPrintGeometry g = KeyboardPrintGeometry::Compute(k, dpi, dpi, page.size(), dW, dH);
        std::printf("page %d %d\nW %d\nH %d\nsx %.6f\nsy %.6f\nWp %d\nHp %d\nox %d\noy %d\nframe %d\n",
                    page.width(), page.height(), g.W, g.H, g.sx, g.sy, g.Wp, g.Hp, g.ox, g.oy,
                    g.Frame ? 1 : 0);
        for (const KeyboardPrintGeometry::Key &key : g.Keys)
            std::printf("key %d %d %d %d %d\n", key.Index, key.Rect.Left, key.Rect.Top, key.Rect.Right,
                        key.Rect.Bottom);
        return 0;
    }
    QPdfWriter writer(pdf);
    writer.setResolution(dpi);
    writer.setPageLayout(PdfPage());
    writer.setTitle(platform::ToQ(LoadLangString(830)));
    QPainter painter;
    if (!painter.begin(&writer))
        return Fail(QStringLiteral("cannot write \"%1\"").arg(pdf));
    KeyboardPrinter::Print(painter, QRect(0, 0, writer.width(), writer.height()), dpi, dpi, set, dW, dH);
    if (!painter.end())
        return Fail(QStringLiteral("cannot write \"%1\"").arg(pdf));
    return 0;
}

struct PageArgs {
    double zoom = 0;
    int level = 0;
    std::vector<int> numbers; // hit: X Y; band: X1 Y1 X2 Y2; click: X Y
    bool design = false;
    bool pick = false;
    QString pickCode, save;
};

// hit, band and click on the page's logic.
int RunPage(const QString &command, TSoubory &set, const PageArgs &a)
{
    KeyboardPageLogic logic([](const std::string &) {});
    logic.SetFileSet(&set);
    logic.SetZoom(a.zoom);
    logic.SetLevelButton(a.level);
    logic.AssignCodes();
    const std::vector<int> &n = a.numbers;
    if (command == QStringLiteral("hit")) {
        std::printf("%d\n", logic.KeyboardHitTest(n[0], n[1]));
        return 0;
    }
    if (command == QStringLiteral("band")) {
        logic.SetMode(KeyboardPageLogic::Mode::Design);
        logic.MouseDown(n[0], n[1], true, false);
        logic.MouseMove(n[2], n[3]);
        std::printf("%s\n", logic.GetSelectedKeysText().c_str());
        return 0;
    }
    logic.SetMode(a.design ? KeyboardPageLogic::Mode::Design : KeyboardPageLogic::Mode::KeyFunctions);
    logic.MouseDown(n[0], n[1], true, false);
    const KeyboardPageAction action = logic.MouseUp(n[0], n[1], true);
    switch (action.What) {
    case KeyboardPageAction::Kind::Message:
        if (action.Message.IsError()) {
            std::printf("error %s\n", platform::ToQ(action.Message.ErrorText).toUtf8().constData());
        } else {
            std::printf("message");
            for (int id : action.Message.TextIds)
                std::printf(" %d", id);
            std::printf("\n");
        }
        break;
    case KeyboardPageAction::Kind::Picker:
        std::printf("picker %s %d\n", platform::ToQ(action.Code).toUtf8().constData(), action.Level);
        if (a.pick) {
            const std::string code = platform::FromQ(a.pickCode);
            if (logic.ApplyPickedCode(action, code))
                std::printf("written %d %s\n",
                            set.Keyboard->Keys[static_cast<size_t>(action.KeyIndex)].Position,
                            a.pickCode.toUtf8().constData());
        }
        break;
    case KeyboardPageAction::Kind::DesignDialog:
        std::printf("design %s\n", platform::ToQ(action.Dialog.Label).toUtf8().constData());
        break;
    default:
        std::printf("none\n");
        break;
    }
    if (!a.save.isEmpty()) {
        std::fflush(stdout);
        ZefaDataFile::Save(set, a.save.toStdString());
    }
    return 0;
}

int Run(const QStringList &args)
{
    if (args.isEmpty())
        return Usage();
    const QString command = args[0];
    QString model, data, gol, png, select, pdf;
    int variant = 0, level = 0, dpi = 600, dW = 0, dH = 0;
    bool geometry = false;
    double zoom = 96.0 / 254.0;
    bool ok = true;
    PageArgs page;
    int x = -1, y = -1;
    bool hasX = false, hasY = false;
    for (qsizetype i = 1; i < args.size() && ok; ++i) {
        const QString &a = args[i];
        if (a == QStringLiteral("--geometry")) {
            geometry = true;
            continue;
        }
        if (a == QStringLiteral("--design")) {
            page.design = true;
            continue;
        }
        if (!a.startsWith(QStringLiteral("--"))) {
            page.numbers.push_back(a.toInt(&ok));
            continue;
        }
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
        else if (a == QStringLiteral("--pdf"))
            pdf = value;
        else if (a == QStringLiteral("--dpi"))
            dpi = value.toInt(&ok), ok = ok && dpi >= 10 && dpi <= 4800;
        else if (a == QStringLiteral("--width"))
            ok = SizeChange(value, dW);
        else if (a == QStringLiteral("--height"))
            ok = SizeChange(value, dH);
        else if (a == QStringLiteral("--x"))
            x = value.toInt(&ok), hasX = true;
        else if (a == QStringLiteral("--y"))
            y = value.toInt(&ok), hasY = true;
        else if (a == QStringLiteral("--pick"))
            page.pick = true, page.pickCode = value;
        else if (a == QStringLiteral("--save"))
            page.save = value;
        else
            return Usage();
    }
    if (!ok || level < 0 || level > 2)
        return Usage();

    if (command == QStringLiteral("default-codes")) {
        if (model.isEmpty())
            return Usage();
        return PrintDefaultCodes(platform::FromQ(model), variant);
    }
    if (command == QStringLiteral("default-designs")) {
        if (model.isEmpty())
            return Usage();
        return PrintDefaultDesigns(platform::FromQ(model), variant);
    }
    if (command == QStringLiteral("layout")) {
        if (model.isEmpty())
            return Usage();
        const auto keyboard = DefaultKeyboards::Build(platform::FromQ(model), variant);
        Print(LayoutJson(keyboard.get()));
        return 0;
    }
    const bool pageCommand = command == QStringLiteral("hit") || command == QStringLiteral("band") ||
                             command == QStringLiteral("click");
    if ((command != QStringLiteral("codes") && command != QStringLiteral("render") &&
         command != QStringLiteral("print") && !pageCommand) ||
        data.isEmpty())
        return Usage();
    if (command == QStringLiteral("click")) {
        if (!hasX || !hasY || !page.numbers.empty())
            return Usage();
        page.numbers = {x, y};
    } else if ((command == QStringLiteral("hit") && page.numbers.size() != 2) ||
               (command == QStringLiteral("band") && page.numbers.size() != 4) ||
               (!pageCommand && !page.numbers.empty()) || hasX || hasY || page.design || page.pick ||
               !page.save.isEmpty()) {
        return Usage();
    }
    if (pageCommand && (zoom < KeyboardPageLogic::MinZoom || zoom > KeyboardPageLogic::MaxZoom))
        return Usage();
    if (page.pick && platform::ToQ(platform::FromQ(page.pickCode)) != page.pickCode)
        return Usage(); // a code the key-code file cannot hold
    if (command == QStringLiteral("print") && geometry == !pdf.isEmpty())
        return Usage();
    if (command == QStringLiteral("render") && png.isEmpty())
        return Usage();

    QString error;
    const std::unique_ptr<TSoubory> set = LoadSet(data, error);
    if (!set)
        return Fail(error);

    if (command == QStringLiteral("print"))
        return PrintKeyboard(*set, data, dpi, dW, dH, geometry, pdf);
    if (pageCommand) {
        page.zoom = zoom;
        page.level = level;
        return RunPage(command, *set, page);
    }

    if (command == QStringLiteral("codes")) {
        CommLog::Current().SetFileName(gol.toStdString());
        QJsonArray drawn, keys;
        if (set->Keyboard) {
            const TSoubor *file = set->GetSoubor(RegisterFile::Keyboard);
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
        CommLog::Current().SetFileName({});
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
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    QGuiApplication app(argc, argv);
    // The tool's language, current for the whole run: English texts.
    Language language(27000);
    const Language::Use inLanguage(language);
    // The tool's communication log (none until an option names a file).
    CommLog commLog;
    const CommLog::Use inCommLog(commLog);
    try {
        return Run(QCoreApplication::arguments().mid(1));
    } catch (const std::exception &e) {
        return Fail(platform::ToQ(e.what()));
    }
}
