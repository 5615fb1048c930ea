/*
 * Runs the journal-open command. It asks for a journal file, decodes it against the open data set
 * and keeps the decoded lines in a temporary text file. It then shows them in the viewer and
 * offers to save them as plain text. RunJournalOpen holds the closure bracket for its whole run
 * and drives each step in order, and a failing step shows a warning and ends the command.
 * SaveAsText reads the lines back from the temporary file, lets the existing-file dialog pick
 * append or overwrite, and writes them under a progress scope. The open folder lives in a
 * function-local static, while the save folder is read from and written to the registry key
 * "ZurnalDir".
 */
#include "recordsforms/journal/JournalOpenCommand.h"

#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/IProgressDisplay.h"
#include "platform/Registry.h"
#include "records/closures/IClosureBracket.h"
#include "records/journal/JournalOpen.h"
#include "records/journal/PlainJournalWriter.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "recordsforms/journal/TZurnalSouborDialog.h"
#include "widgets/FileDialog.h"
#include "widgets/IRecordsShell.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

constexpr int TextFilterStringId = 51;
constexpr int SaveTitleStringId = 52;
constexpr int ExistingFileStringId = 125;
constexpr int SavedStringId = 126;
constexpr int OpenTitleStringId = 411;
constexpr int SaveQuestionStringId = 419;
constexpr int BadImportStringId = 420;
constexpr int ExpectedFileStringId = 1997;
constexpr int NoTempFileStringId = 460;
constexpr int TooBigStringId = 461;
constexpr int UseOtherProgramStringId = 462;
constexpr int SavingStringId = 463;

using platform::ToQ;

// Turns the path to native separators and converts it through platform::FromQ, for showing it
// inside messages.
std::string Shown(const QString &path)
{
    return platform::FromQ(QDir::toNativeSeparators(path));
}

// Replaces only the first "%s" of the loaded string with text; a string without "%s" comes back
// unchanged and the text is dropped. Example: "Saved to %s" with "a.txt" gives "Saved to a.txt".
std::string WithText(int id, const std::string &text)
{
    std::string message = LoadLangString(id);
    if (const size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, text);
    return message;
}

// The folder the open dialog showed last (the open sets none of its own).
QString &LastOpenFolder()
{
    // Kept for the life of the program and shared by every call; it is set after each accepted
    // open, never by the save.
    static QString folder;
    return folder;
}

// Begins the progress display on construction and ends it on destruction, so an exception thrown
// while saving still closes the display; copying is deleted because a copy would end it twice.
class ProgressScope {
public:
    ProgressScope(IProgressDisplay &progress, const std::string &text, int max) : m_progress(progress), m_max(max)
    {
        m_progress.BeginProgress(text, max);
    }
    ~ProgressScope() { m_progress.EndProgress(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
    // Shown once per hundredth: a long journal is not slowed down by painting every line.
    void Step()
    {
        ++m_position;
        // Percent done, computed in long long so 100 * position cannot overflow int. Example: max
        // 250 gives 0 for positions 1 and 2 and 1 for positions 3 and 4, so only position 3
        // paints; with max 0 it stays 0.
        const long long hundredths = m_max > 0 ? 100LL * m_position / m_max : 0;
        // The last step is painted even when its hundredth was already shown, so the bar ends
        // full.
        if (hundredths != m_shown || m_position == m_max) {
            m_shown = hundredths;
            m_progress.SetProgress(m_position);
        }
    }

private:
    IProgressDisplay &m_progress;
    int m_max = 0;
    int m_position = 0;
    long long m_shown = 0;
};

// Asks for the target in the "ZurnalDir" folder, with the program folder as ReadPath's default,
// then writes the lines kept in the temporary file.
void SaveAsText(IRecordsShell &shell, TZurnalSouborDialog &choice, const JournalTempText &temp)
{
    platform::Registry registry;
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = ToQ(LoadLangString(SaveTitleStringId));
    request.folder = registry.ReadPath("ZurnalDir", shell.ProgramFolder());
    request.filter = ToQ(LoadLangString(TextFilterStringId));
    request.defaultSuffix = QStringLiteral("txt");
    request.overwritePrompt = false; // asked below
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(shell.Window(), request);
    if (!chosen.accepted || chosen.path.empty())
        return;
    const QString target = platform::PathToQ(chosen.path);
    // Stored with a trailing slash as soon as a file is chosen, so the folder is kept even if the
    // user then cancels the existing-file choice or the write fails.
    registry.WritePath("ZurnalDir", platform::PathFromQ(QFileInfo(target).absolutePath() + QLatin1Char('/')));
    PlainJournalWriter::Mode mode = PlainJournalWriter::Mode::Overwrite;
    if (QFileInfo::exists(target)) {
        // Item 0 of the existing-file dialog appends, any other non-negative item overwrites, and
        // a negative item cancels the save.
        const int item = choice.Choose(ToQ(WithText(ExistingFileStringId, Shown(target))));
        if (item < 0)
            return;
        mode = item == 0 ? PlainJournalWriter::Mode::Append : PlainJournalWriter::Mode::Overwrite;
    }
    // Any std::exception from reading the temporary file, opening the writer or writing ends in a
    // warning, with no success message.
    try {
        const std::vector<std::string> lines = temp.ReadLines();
        PlainJournalWriter writer(target.toStdString(), mode);
        {
            ProgressScope progress(shell.Progress(), LoadLangString(SavingStringId), static_cast<int>(lines.size()));
            for (const std::string &line : lines) {
                writer.AddLine(line);
                progress.Step();
            }
            writer.Commit();
        }
    } catch (const std::exception &e) {
        widgets::ShowWarning(shell.Window(), ToQ(shell.MainTitle()), ToQ(e.what()));
        return;
    }
    widgets::ShowInformation(shell.Window(), ToQ(shell.ProductName()), ToQ(WithText(SavedStringId, Shown(target))));
}

} // namespace

void RunJournalOpen(IRecordsShell &shell, TZurnalDialog &viewer, TZurnalSouborDialog &choice,
                    const std::string &tempFolder)
{
    // The bracket holds the automatic closures back for as long as this function runs, on every
    // return path.
    AutoClosureBracket bracket(shell.Closures());
    widgets::FileDialogRequest request;
    request.title = ToQ(LoadLangString(OpenTitleStringId));
    request.folder = platform::PathFromQ(LastOpenFolder());
    request.filter = ToQ(LoadLangString(TextFilterStringId));
    request.defaultSuffix = QStringLiteral("txt");
    request.mustExist = true;
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(shell.Window(), request);
    if (!chosen.accepted || chosen.path.empty())
        return;
    const QString source = platform::PathToQ(chosen.path);
    // Remembered even if a later step fails, so the next open starts in the folder of this file.
    LastOpenFolder() = QFileInfo(source).absolutePath();
    // Without an open data set the command ends with no message, since decoding needs the set.
    TSoubory *set = shell.Files().OpenSet();
    if (set == nullptr)
        return;
    JournalOpen::RefreshNameCopies(*set);

    // Removed when this function ends, whichever way.
    JournalTempText temp(tempFolder);
    // If the temporary file cannot be prepared, the journal is not read at all.
    if (!temp.Ok()) {
        widgets::ShowWarning(shell.Window(), ToQ(shell.MainTitle()), ToQ(LoadLangString(NoTempFileStringId)));
        return;
    }
    std::vector<std::string> lines;
    try {
        // Each line the decoder hands to the callback goes to the communication log; a thrown
        // std::exception becomes the bad-import warning with its text put in the "%s".
        lines = JournalOpen::LoadAndDecode(*set, source.toStdString(),
                                           [](const std::string &line) { WriteCommLog(line); });
    } catch (const std::exception &e) {
        // A journal the program saved after a read is the first file users try here: the
        // message says which file this opens and where that one is viewed.
        widgets::ShowWarning(
            shell.Window(), ToQ(shell.ProductName()),
            ToQ(WithText(BadImportStringId, e.what()) + "\n\n" + LoadLangString(ExpectedFileStringId)));
        return;
    }
    // Written before viewing because SaveAsText later reads the lines back from this file, not
    // from lines.
    if (!temp.Write(lines)) {
        widgets::ShowWarning(shell.Window(), ToQ(shell.MainTitle()), ToQ(LoadLangString(NoTempFileStringId)));
        return;
    }
    viewer.Fill(lines, Shown(source));
    // When the viewer took every line it is shown modally and the save is offered only on a yes;
    // when it held fewer, the warning replaces both and the save dialog follows directly.
    if (viewer.LineCount() == static_cast<int>(lines.size())) {
        viewer.ShowModal();
        if (!widgets::AskYesNo(shell.Window(), ToQ(shell.MainTitle()), ToQ(LoadLangString(SaveQuestionStringId))))
            return;
    } else {
        // The memo of the old program could hold too few lines; kept for a viewer that can.
        widgets::ShowWarning(shell.Window(), ToQ(shell.MainTitle()),
                             ToQ(LoadLangString(TooBigStringId) + "\n\n" + LoadLangString(UseOtherProgramStringId)));
    }
    // Runs while temp still exists; the temporary file is removed only after this returns.
    SaveAsText(shell, choice, temp);
}
