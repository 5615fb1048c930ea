#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace printview {

// The viewer's command line: "FILE <path>" as two arguments or as one ("FILE tisk.tmp", the
// way the program starts it), and the options of the headless modes.
struct ViewerArguments {
    enum class Mode { Window, Pdf, Dump, Screenshot };
    Mode mode = Mode::Window;
    QString file;
    QString output; // the PDF or PNG to write
    QString error;  // not empty: the command line is wrong

    // Arguments without the program name.
    static ViewerArguments Parse(const QStringList &args);
    // A relative path is looked for in the viewer's folder first, then the working folder.
    static QString Resolve(const QString &file, const QString &viewerDir, const QString &workingDir);
    static QString Usage();
    // The bytes of the print file; false and the message for the command line when it cannot be
    // read, with the system's cause alone in cause (the window says it in the user's language).
    static bool ReadFile(const QString &path, std::string &bytes, QString &error, QString *cause = nullptr);
};

} // namespace printview
