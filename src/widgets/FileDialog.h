#pragma once

#include "platform/Path.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace widgets {

// Every open and save dialog goes through ShowFileDialog. Filters are given the way the string
// tables hold them, "description|pattern;pattern|description|pattern", and the filter index
// counts from 1. The dialog is Qt's own (not the desktop's), so tests and a virtual display see
// the same window. Tests install a handler (ScopedFileDialogHandler) that answers from a script.
// The folder and the chosen file are paths; they become Qt's strings only inside the helper.
struct FileDialogRequest {
    bool save = false;
    QString title;
    platform::Path folder;     // the folder it opens in, or a file name proposed there
    QString filter;            // "desc|pat;pat|desc|pat"
    int filterIndex = 1;       // 1-based, chosen first
    QString defaultSuffix;     // without the dot; added when the name has none
    bool mustExist = false;    // open: the file must exist
    bool overwritePrompt = true; // save: ask before replacing a file
};

struct FileDialogResult {
    bool accepted = false;
    // A save dialog's name without an extension gets the one of the chosen filter
    // (SuffixForFilter).
    platform::Path path;
    int filterIndex = 1; // 1-based, the filter chosen when the dialog ended
};

using FileDialogHandler = std::function<FileDialogResult(QWidget *parent, const FileDialogRequest &request)>;

FileDialogResult ShowFileDialog(QWidget *parent, const FileDialogRequest &request);

// Where the dialog opens for a requested folder. The program folder keeps the program's own
// files (settings, log, users, closures) and on Linux is usually hidden in the user's data
// folder, so a dialog asked to start there, or to propose a name there, starts in documents
// instead (with the same name proposed). Every other folder, sub-folders of the program folder
// included, is kept.
platform::Path DialogStartFolder(const platform::Path &requested, const platform::Path &programFolder,
                                 const platform::Path &documents);
// The user's documents folder (XDG DOCUMENTS) when it exists, else the home folder.
platform::Path DocumentsFolder();

// "desc|pat;pat|..." as Qt's name filters: "desc (pat pat)". A description that already ends
// with its patterns in brackets ("data files (*.zfd, *.wvt)") shows them once, in Qt's form. An
// odd last part is a description without patterns and gets "*".
QStringList QtNameFilters(const QString &windowsFilter);

// The extension a save dialog gives a name without one: that of the chosen filter (1-based), so
// the file is what the filter shows; of several, the fallback when it is one of them, else the
// first. The fallback (the request's default suffix) when the filter names no extension ("*.*")
// or none was chosen.
QString SuffixForFilter(const QString &windowsFilter, int filterIndex, const QString &fallback);

class ScopedFileDialogHandler {
public:
    explicit ScopedFileDialogHandler(FileDialogHandler handler);
    ~ScopedFileDialogHandler();
    ScopedFileDialogHandler(const ScopedFileDialogHandler &) = delete;
    ScopedFileDialogHandler &operator=(const ScopedFileDialogHandler &) = delete;

private:
    FileDialogHandler previous_;
};

} // namespace widgets
