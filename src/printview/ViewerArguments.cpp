#include "printview/ViewerArguments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace printview {

ViewerArguments ViewerArguments::Parse(const QStringList &args)
{
    ViewerArguments result;
    const QString filePrefix = QStringLiteral("FILE ");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        auto next = [&](QString &into) {
            if (i + 1 >= args.size()) {
                result.error = QStringLiteral("%1 needs a file name").arg(arg);
                return;
            }
            into = args[++i];
        };
        if (arg == QStringLiteral("--pdf")) {
            result.mode = Mode::Pdf;
            next(result.output);
        } else if (arg == QStringLiteral("--screenshot")) {
            result.mode = Mode::Screenshot;
            next(result.output);
        } else if (arg == QStringLiteral("--dump")) {
            result.mode = Mode::Dump;
        } else if (arg == QStringLiteral("FILE")) {
            next(result.file);
        } else if (arg.startsWith(filePrefix)) {
            result.file = arg.mid(filePrefix.size());
        } else {
            result.error = QStringLiteral("unknown argument \"%1\"").arg(arg);
        }
        if (!result.error.isEmpty())
            return result;
    }
    if (result.file.isEmpty())
        result.error = QStringLiteral("no print file given");
    return result;
}

QString ViewerArguments::Resolve(const QString &file, const QString &viewerDir, const QString &workingDir)
{
    if (QFileInfo(file).isAbsolute())
        return file;
    const QString besideViewer = QDir(viewerDir).filePath(file);
    if (QFileInfo::exists(besideViewer))
        return besideViewer;
    return QDir(workingDir).filePath(file);
}

QString ViewerArguments::Usage()
{
    return QStringLiteral(
        "usage: Tiskomat FILE <print file> [--pdf OUT.pdf | --dump | --screenshot OUT.png]\n"
        "Shows a print file of VIT-Manager in a print preview, from which it is printed or saved as PDF.\n"
        "\n"
        "  FILE <print file>      the print file to show; \"FILE <print file>\" as one argument too\n"
        "  --pdf OUT.pdf          write every page into a PDF and end\n"
        "  --dump                 print the document tree and the text runs of every page and end\n"
        "  --screenshot OUT.png   show the window, save a picture of it and end\n"
        "  --help                 print this text and end");
}

bool ViewerArguments::ReadFile(const QString &path, std::string &bytes, QString &error, QString *cause)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (cause)
            *cause = file.errorString();
        error = QStringLiteral("Nemohu přečíst tiskový soubor \"%1\": %2").arg(QDir::toNativeSeparators(path),
                                                                                file.errorString());
        return false;
    }
    bytes = file.readAll().toStdString();
    return true;
}

} // namespace printview
