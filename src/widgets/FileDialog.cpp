#include "widgets/FileDialog.h"

#include <QFileDialog>

#include <utility>

namespace widgets {

namespace {

FileDialogHandler &Handler()
{
    static FileDialogHandler handler;
    return handler;
}

FileDialogResult ShowReal(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile
                                    : (request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.accepted = true;
    result.path = dialog.selectedFiles().first();
    result.filterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return result;
}

} // namespace

FileDialogResult ShowFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (const FileDialogHandler &handler = Handler())
        return handler(parent, request);
    return ShowReal(parent, request);
}

QStringList QtNameFilters(const QString &windowsFilter)
{
    QStringList result;
    if (windowsFilter.isEmpty())
        return result;
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QStringLiteral("*");
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last brackets, so they always close the text.
        result.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

ScopedFileDialogHandler::ScopedFileDialogHandler(FileDialogHandler handler)
    : previous_(std::exchange(Handler(), std::move(handler)))
{
}

ScopedFileDialogHandler::~ScopedFileDialogHandler() { Handler() = std::move(previous_); }

} // namespace widgets
