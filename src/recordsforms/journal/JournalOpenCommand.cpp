#include "recordsforms/journal/JournalOpenCommand.h"

#include "mainwindow/TMainForm.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/journal/JournalOpen.h"
#include "records/journal/PlainJournalWriter.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "recordsforms/journal/TZurnalSouborDialog.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

#include <exception>

namespace {

constexpr int TextFilterStringId = 51;
constexpr int SaveTitleStringId = 52;
constexpr int ExistingFileStringId = 125;
constexpr int SavedStringId = 126;
constexpr int OpenTitleStringId = 411;
constexpr int SaveQuestionStringId = 419;
constexpr int BadImportStringId = 420;
constexpr int NoTempFileStringId = 460;
constexpr int TooBigStringId = 461;
constexpr int UseOtherProgramStringId = 462;
constexpr int SavingStringId = 463;

using platform::ToQ;

std::string Shown(const QString &path)
{
    return platform::FromQ(QDir::toNativeSeparators(path));
}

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
    static QString folder;
    return folder;
}

class ProgressScope {
public:
    ProgressScope(TMainForm &form, const std::string &text, int max) : m_form(form)
    {
        m_form.BeginProgress(text, max);
        m_bar = m_form.findChild<QProgressBar *>(QStringLiteral("ProgressBar"));
    }
    ~ProgressScope() { m_form.EndProgress(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
    void Step()
    {
        if (m_bar)
            m_bar->setValue(m_bar->value() + 1);
    }

private:
    TMainForm &m_form;
    QProgressBar *m_bar = nullptr;
};

void SaveAsText(TMainForm &form, TZurnalSouborDialog &choice, const JournalTempText &temp)
{
    platform::Registry registry;
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = ToQ(LoadLangString(SaveTitleStringId));
    request.folder = registry.ReadPath("ZurnalDir", form.ProgramFolder());
    request.filter = ToQ(LoadLangString(TextFilterStringId));
    request.defaultSuffix = QStringLiteral("txt");
    request.overwritePrompt = false; // asked below
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(&form, request);
    if (!chosen.accepted || chosen.path.empty())
        return;
    const QString target = platform::PathToQ(chosen.path);
    registry.WritePath("ZurnalDir", platform::PathFromQ(QFileInfo(target).absolutePath() + QLatin1Char('/')));
    PlainJournalWriter::Mode mode = PlainJournalWriter::Mode::Overwrite;
    if (QFileInfo::exists(target)) {
        const int item = choice.Choose(ToQ(WithText(ExistingFileStringId, Shown(target))));
        if (item < 0)
            return;
        mode = item == 0 ? PlainJournalWriter::Mode::Append : PlainJournalWriter::Mode::Overwrite;
    }
    try {
        const std::vector<std::string> lines = temp.ReadLines();
        PlainJournalWriter writer(target.toStdString(), mode);
        {
            ProgressScope progress(form, LoadLangString(SavingStringId), static_cast<int>(lines.size()));
            for (const std::string &line : lines) {
                writer.AddLine(line);
                progress.Step();
            }
            writer.Commit();
        }
    } catch (const std::exception &e) {
        widgets::ShowWarning(&form, ToQ(TMainForm::MainTitle()), ToQ(e.what()));
        return;
    }
    widgets::ShowInformation(&form, ToQ(TMainForm::ProductName()), ToQ(WithText(SavedStringId, Shown(target))));
}

} // namespace

void RunJournalOpen(TMainForm &form, TZurnalDialog &viewer, TZurnalSouborDialog &choice,
                    const std::string &tempFolder)
{
    AutoClosureBracket bracket(form);
    widgets::FileDialogRequest request;
    request.title = ToQ(LoadLangString(OpenTitleStringId));
    request.folder = platform::PathFromQ(LastOpenFolder());
    request.filter = ToQ(LoadLangString(TextFilterStringId));
    request.defaultSuffix = QStringLiteral("txt");
    request.mustExist = true;
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(&form, request);
    if (!chosen.accepted || chosen.path.empty())
        return;
    const QString source = platform::PathToQ(chosen.path);
    LastOpenFolder() = QFileInfo(source).absolutePath();
    TSoubory *set = form.OpenSet();
    if (set == nullptr)
        return;
    JournalOpen::RefreshNameCopies(*set);

    // Removed when this function ends, whichever way.
    JournalTempText temp(tempFolder);
    if (!temp.Ok()) {
        widgets::ShowWarning(&form, ToQ(TMainForm::MainTitle()), ToQ(LoadLangString(NoTempFileStringId)));
        return;
    }
    std::vector<std::string> lines;
    try {
        lines = JournalOpen::LoadAndDecode(*set, source.toStdString(),
                                           [](const std::string &line) { WriteCommLog(line); });
    } catch (const std::exception &e) {
        widgets::ShowWarning(&form, ToQ(TMainForm::ProductName()), ToQ(WithText(BadImportStringId, e.what())));
        return;
    }
    if (!temp.Write(lines)) {
        widgets::ShowWarning(&form, ToQ(TMainForm::MainTitle()), ToQ(LoadLangString(NoTempFileStringId)));
        return;
    }
    viewer.Fill(lines, Shown(source));
    if (viewer.LineCount() == static_cast<int>(lines.size())) {
        viewer.ShowModal();
        if (!widgets::AskYesNo(&form, ToQ(TMainForm::MainTitle()), ToQ(LoadLangString(SaveQuestionStringId))))
            return;
    } else {
        // The memo of the old program could hold too few lines; kept for a viewer that can.
        widgets::ShowWarning(&form, ToQ(TMainForm::MainTitle()),
                             ToQ(LoadLangString(TooBigStringId) + "\n\n" + LoadLangString(UseOtherProgramStringId)));
    }
    SaveAsText(form, choice, temp);
}
