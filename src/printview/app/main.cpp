// Tiskomat: shows a print file of VIT-Manager in a print preview, prints it or saves it as
// PDF. Headless modes turn a print file into a PDF, a text dump or a window screenshot.
#include "printview/PrintMarkupParser.h"
#include "printview/PrintRenderer.h"
#include "printview/PrintTreeDump.h"
#include "printview/ViewerArguments.h"
#include "printview/app/PrintViewWindow.h"

#include "platform/CodePage.h"
#include "platform/FileSizeLimitSignal.h"
#include "widgets/ApplicationIcon.h"
#include "widgets/QtTranslations.h"

#include <QApplication>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

void PrintError(const QString &text) { std::fprintf(stderr, "Tiskomat: %s\n", text.toLocal8Bit().constData()); }

int Run(int argc, char **argv)
{
    // --help is handled before anything else. It prints the usage and exits 0 without building the
    // application, even when the other arguments are invalid.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("%s\n", printview::ViewerArguments::Usage().toLocal8Bit().constData());
            return 0;
        }
    bool headless = false;
    // These arguments are scanned before QApplication exists, because the platform plugin is
    // chosen when the application is built.
    for (int i = 1; i < argc; ++i)
        headless = headless || std::strcmp(argv[i], "--pdf") == 0 || std::strcmp(argv[i], "--dump") == 0;
    // PDF and dump runs use the offscreen platform unless the environment already names one, so
    // they need no display.
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tiskomat"));
    QApplication::setWindowIcon(widgets::ApplicationIcon());
    // The program's UI language: the viewer's own texts, Qt's dialogs and the dates of the prints.
    const printview::ViewerTexts texts = printview::ViewerTexts::Stored();
    // Qt's own dialog texts follow the same language base.
    widgets::QtTranslations::Follow(texts.Base());
    using printview::ViewerArguments;
    // The program path is dropped before parsing. A parse error is printed with the usage and
    // exits with 2.
    const ViewerArguments args = ViewerArguments::Parse(QApplication::arguments().mid(1));
    if (!args.error.isEmpty()) {
        PrintError(args.error + QLatin1Char('\n') + ViewerArguments::Usage());
        return 2;
    }
    const QString path = ViewerArguments::Resolve(args.file, QApplication::applicationDirPath(), QDir::currentPath());
    if (args.mode == ViewerArguments::Mode::Window) {
        // Open shows its own message box for an unreadable file and gives null; the console line
        // and exit code 2 come on top of that.
        const auto window = printview::PrintViewWindow::Open(path, texts);
        if (!window) {
            PrintError(QStringLiteral("cannot read \"%1\"").arg(QDir::toNativeSeparators(path)));
            return 2;
        }
        window->show();
        return QApplication::exec();
    }
    std::string bytes;
    QString error;
    QString cause;
    // In the other modes the file is read here, and cause explains a failure in the printed
    // message.
    if (!ViewerArguments::ReadFile(path, bytes, error, &cause)) {
        // The console error speaks the program's language, as the window's message does.
        PrintError(texts.Text("CannotRead").arg(QDir::toNativeSeparators(path), cause));
        return 2;
    }

    const printview::PrintDocument doc = printview::PrintMarkupParser::Parse(bytes);
    const QString title = platform::ToQ(doc.title);
    const printview::QtTextMeasure measure(printview::FontFamilyFor(platform::ToQ(doc.fontName)));
    // The layout is built once, with the current time and the texts' locale, and serves the dump,
    // PDF and screenshot modes alike.
    auto layout =
        std::make_unique<printview::PrintLayout>(doc, measure, QDateTime::currentDateTime(), texts.Locale());

    switch (args.mode) {
    case ViewerArguments::Mode::Dump: {
        // The dump is the parsed tree followed by the layout's own dump, written to stdout as raw
        // bytes.
        const std::string out = printview::PrintTreeDump::Write(doc) + layout->Dump();
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    }
    case ViewerArguments::Mode::Pdf: {
        QString writeError;
        // A write failure exits with 1, which keeps it apart from exit code 2 for bad arguments or
        // unreadable input.
        if (!printview::PrintRenderer::WritePdf(*layout, title, args.output, &writeError)) {
            PrintError(QStringLiteral("cannot write \"%1\": %2").arg(args.output, writeError));
            return 1;
        }
        return 0;
    }
    case ViewerArguments::Mode::Screenshot: {
        printview::PrintViewWindow window(std::move(layout), title, texts);
        window.show();
        window.Preview()->updatePreview();
        // Grabbed from the event loop once it has had a few rounds to lay the window out and
        // paint the preview.
        int result = 0;
        // The zero-interval timer fires once per round of the event loop. The first four timeouts
        // only count down; the fifth grabs the window, stops the timer and ends the loop with
        // result.
        int rounds = 5;
        QTimer grabber;
        QObject::connect(&grabber, &QTimer::timeout, &window, [&] {
            if (--rounds > 0)
                return;
            grabber.stop();
            if (!window.grab().save(args.output)) {
                PrintError(QStringLiteral("cannot write \"%1\"").arg(args.output));
                result = 1;
            }
            QApplication::exit(result);
        });
        grabber.start(0);
        QApplication::exec();
        return result;
    }
    // Window mode has already returned above; this case only completes the switch.
    case ViewerArguments::Mode::Window:
        break;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    // Any exception escaping Run is printed with its message and gives exit code 1.
    try {
        return Run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Tiskomat: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Tiskomat: unexpected error\n");
    }
    return 1;
}
