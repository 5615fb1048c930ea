/*
 * Runs every open and save dialog: ShowFileDialog passes the request to the handler installed by
 * ScopedFileDialogHandler, or to ShowReal when there is none. ShowReal builds Qt's non-native
 * dialog. A save answer without an extension then gets the suffix of its chosen filter. The
 * helpers turn the "desc|pat;pat" string into Qt's name filters and into a suffix, both through
 * the same 1-based filter index, and move a start in the program folder to documents.
 */
#include "widgets/FileDialog.h"

#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <utility>

namespace widgets {

namespace {

// The one handler slot, made on first use; an empty function means the real dialog is shown.
FileDialogHandler &FileDialogHandlerSlot()
{
    static FileDialogHandler handler;
    return handler;
}

// The patterns of the filter at a 0-based index.
QStringList FilterPatterns(const QString &windowsFilter, int index)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    // Patterns stand at odd places of the split string: for "Text|*.txt;*.log|All|*.*" index 0
    // reads part 1, giving "*.txt" and "*.log"; index 2 would read part 5, past the four parts,
    // and gives nothing.
    const qsizetype at = 2 * static_cast<qsizetype>(index) + 1;
    if (index < 0 || at >= parts.size())
        return {};
    return parts[at].split(QRegularExpression(QStringLiteral("[;, ]+")), Qt::SkipEmptyParts);
}

FileDialogResult ShowReal(QWidget *parent, const FileDialogRequest &request)
{
    const platform::Path start =
        DialogStartFolder(request.folder, platform::Path(platform::ProgramFolder::Path()), DocumentsFolder());
    QFileDialog dialog(parent, request.title, platform::PathToQ(start));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile
                                    : (request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts filters from 1 and Qt's list from 0; an index outside the list leaves
        // Qt's own first choice.
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    // The extension follows the filter the user has chosen, also for the overwrite question.
    auto suffixFor = [&](int index) { return SuffixForFilter(request.filter, index, request.defaultSuffix); };
    dialog.setDefaultSuffix(suffixFor(request.filterIndex));
    if (request.save)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &chosen) {
            dialog.setDefaultSuffix(suffixFor(static_cast<int>(filters.indexOf(chosen)) + 1));
        });
    FileDialogResult result;
    // A cancelled dialog, or one with no selected file, answers accepted false with an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.accepted = true;
    result.path = platform::PathFromQ(QDir::fromNativeSeparators(dialog.selectedFiles().first()));
    // A filter name not found (-1) is reported as filter 1.
    result.filterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return result;
}

} // namespace

FileDialogResult ShowFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    FileDialogResult result;
    if (const FileDialogHandler &handler = FileDialogHandlerSlot())
        result = handler(parent, request);
    else
        result = ShowReal(parent, request);
    // Qt's dialog has added it already; an answer given another way gets it here.
    if (request.save && result.accepted && !result.path.empty() &&
        QFileInfo(platform::PathToQ(result.path)).suffix().isEmpty()) {
        const QString suffix = SuffixForFilter(request.filter, result.filterIndex, request.defaultSuffix);
        if (!suffix.isEmpty())
            result.path = platform::PathFromQ(platform::PathToQ(result.path) + QLatin1Char('.') + suffix);
    }
    return result;
}

platform::Path DialogStartFolder(const platform::Path &requested, const platform::Path &programFolder,
                                 const platform::Path &documents)
{
    // Without all three paths there is nothing to compare, so the request stands.
    if (requested.empty() || programFolder.empty() || documents.empty())
        return requested;
    const QString program = QDir::cleanPath(platform::PathToQ(programFolder));
    const QString asked = QDir::cleanPath(platform::PathToQ(requested));
    if (asked == program)
        return documents;
    // A name with a closing slash is a folder, whether it exists yet or not.
    const QFileInfo proposed(asked);
    // requested is not empty here, so back() has a character to read.
    const bool folder = requested.Native().back() == '/' || proposed.isDir();
    // A file proposed directly in the program folder P keeps its name in documents: "P/out.csv"
    // becomes "documents/out.csv", while "P/logs/a.txt" has the parent "P/logs" and is kept.
    if (!folder && QDir::cleanPath(proposed.path()) == program)
        return platform::PathFromQ(QDir(platform::PathToQ(documents)).filePath(proposed.fileName()));
    return requested;
}

platform::Path DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The standard location can be empty or not exist; the home folder is used then.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return platform::PathFromQ(documents);
    return platform::PathFromQ(QDir::homePath());
}

QString SuffixForFilter(const QString &windowsFilter, int filterIndex, const QString &fallback)
{
    QStringList suffixes;
    // Only a plain "*.ext" pattern names an extension; "*.*" and "*.tar.gz" give none.
    static const QRegularExpression plain(QStringLiteral("^\\*\\.([^*?\\[\\].]+)$"));
    for (const QString &pattern : FilterPatterns(windowsFilter, filterIndex - 1)) {
        const QRegularExpressionMatch match = plain.match(pattern);
        if (match.hasMatch())
            suffixes << match.captured(1);
    }
    // For "Data|*.zfd;*.wvt" at index 1, a fallback "WVT" is returned as it stands, since it is
    // matched without case; a fallback "txt" gives "zfd".
    if (suffixes.isEmpty() || suffixes.contains(fallback, Qt::CaseInsensitive))
        return fallback;
    return suffixes.first();
}

QStringList QtNameFilters(const QString &windowsFilter)
{
    QStringList result;
    // Without this check, an empty string would give one filter, " (*)".
    if (windowsFilter.isEmpty())
        return result;
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QStringLiteral("*");
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last brackets, so they always close the text; brackets
        // of the description that already list the same patterns give way to them.
        QString text = description;
        static const QRegularExpression trailing(QStringLiteral("\\s*\\(([^()]*)\\)$"));
        const QRegularExpressionMatch shown = trailing.match(text);
        if (shown.hasMatch()) {
            static const QRegularExpression separators(QStringLiteral("[;, ]+"));
            QStringList listed = shown.captured(1).split(separators, Qt::SkipEmptyParts);
            QStringList wanted = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            listed.sort(Qt::CaseInsensitive);
            wanted.sort(Qt::CaseInsensitive);
            // "data files (*.zfd, *.wvt)" with patterns "*.zfd;*.wvt" lists the same two once
            // sorted, so it becomes "data files (*.zfd *.wvt)". Brackets listing other patterns
            // stay, with Qt's brackets after them.
            if (listed.join(QLatin1Char(' ')).compare(wanted.join(QLatin1Char(' ')), Qt::CaseInsensitive) == 0)
                text.truncate(shown.capturedStart());
        }
        result.append(text + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

// Keeps the slot's handler and installs the new one; the destructor puts the kept one back, so
// nested scopes unwind in reverse order.
ScopedFileDialogHandler::ScopedFileDialogHandler(FileDialogHandler handler)
    : previous_(std::exchange(FileDialogHandlerSlot(), std::move(handler)))
{
}

ScopedFileDialogHandler::~ScopedFileDialogHandler() { FileDialogHandlerSlot() = std::move(previous_); }

} // namespace widgets
