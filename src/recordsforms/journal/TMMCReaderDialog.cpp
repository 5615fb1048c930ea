/*
 * Shows what the head of a card-reader ".srr" file says and converts that file into a journal
 * file. RunCardReaderImport asks for the source, calls LoadSrrFile to fill the labels and the line
 * count, and then shows the dialog. The Convert button runs PrevestButtonClick, which asks for the
 * target and runs SrrToJournalConverter with a progress bar. It then keeps a copy of the source,
 * shows the lines in the TZurnalDialog viewer or confirms in a box, and closes the dialog as
 * Accepted. Any service left unset falls back: no right check, an empty title and folder, and no
 * log.
 */
#include "recordsforms/journal/TMMCReaderDialog.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/journal/KeepSrrCopy.h"
#include "records/journal/SrrFile.h"
#include "records/journal/SrrToJournalConverter.h"
#include "records/print/PrintHelpers.h"
#include "recordsforms/journal/TZurnalDialog.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Ids of language texts loaded with LoadLangString, for the caption, the controls and the messages
// below.
constexpr int ReaderCaptionStringId = 1963;
constexpr int ConvertStringId = 1964;
constexpr int ShowJournalStringId = 1965;
constexpr int CloseStringId = 136;
constexpr int ReaderOpenTitleStringId = 1969;
constexpr int OpenFilterStringId = 1970;
constexpr int LoadFailedStringId = 1972;
constexpr int ConvertFailedStringId = 1973;
constexpr int ConvertedStringId = 1974;
constexpr int NoFolderStringId = 1975;
constexpr int CopyFailedStringId = 1976;
constexpr int LabelCaptionsStringId = 1979;
constexpr int ReaderSaveFilterStringId = 51;
constexpr int ReaderSaveTitleStringId = 52;
constexpr int ReaderExistingFileStringId = 125;
constexpr int OverwriteStringId = 282;
constexpr int NoRightStringId = 759;

using platform::ToQ;

// A path as the user sees it in messages: native separators, returned as a std::string for the
// language-text helpers.
std::string ShownReaderPath(const QString &path)
{
    return platform::FromQ(QDir::toNativeSeparators(path));
}

// The text of id with each "%s" filled in order.
std::string WithTexts(int id, std::initializer_list<std::string> texts)
{
    return WithValues(LoadLangString(id), texts);
}

} // namespace

// Builds seven caption and value label pairs, one grid row each, above the progress bar and the
// button row. The caption texts come later, from ApplyLanguage.
TMMCReaderDialog::TMMCReaderDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MMCReaderDialog"));
    auto *grid = new QGridLayout;
    // Pointers to the value members let the loop create them. The order here must match names and
    // the captions' order in the language text.
    QLabel **values[] = {&lblSoubor, &lblModel, &lblCislo, &lblVytvoren, &lblPrvni, &lblPosledni, &lblPocet};
    const char *names[] = {"lblSoubor", "lblModel", "lblCislo", "lblVytvoren", "lblPrvni", "lblPosledni", "lblPocet"};
    // Seven is the length of values, names and m_captions alike.
    for (int i = 0; i < 7; ++i) {
        m_captions[i] = new QLabel(this);
        // The captions are named Label1 to Label7.
        m_captions[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        *values[i] = new QLabel(this);
        (*values[i])->setObjectName(QString::fromLatin1(names[i]));
        (*values[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(m_captions[i], i, 0);
        grid->addWidget(*values[i], i, 1);
    }
    // The value column takes all the extra width.
    grid->setColumnStretch(1, 1);
    ZurnalCheck = new QCheckBox(this);
    ZurnalCheck->setObjectName(QStringLiteral("ZurnalCheck"));
    pgbPrevod = new QProgressBar(this);
    pgbPrevod->setObjectName(QStringLiteral("pgbPrevod"));
    // The bar stays hidden until a conversion runs.
    pgbPrevod->setVisible(false);
    PrevestButton = new QPushButton(this);
    PrevestButton->setObjectName(QStringLiteral("PrevestButton"));
    PrevestButton->setDefault(true);
    ZavritButton = new QPushButton(this);
    ZavritButton->setObjectName(QStringLiteral("ZavritButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ZurnalCheck);
    buttons->addStretch();
    buttons->addWidget(PrevestButton);
    buttons->addWidget(ZavritButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(pgbPrevod);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // An exception escaping the conversion becomes a warning instead of leaving the slot.
    connect(PrevestButton, &QPushButton::clicked, this, [this] {
        try {
            PrevestButtonClick();
        } catch (const std::exception &e) {
            ShowWarning(e.what());
        }
    });
    // The result does not matter to RunCardReaderImport, which stores the checkbox state however
    // the dialog closed.
    connect(ZavritButton, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // The window is opened to convert: Enter does that at once.
    PrevestButton->setFocus();
    // LanguageTexts lists the controls by the object names set above, so this runs after every
    // widget is named.
    ApplyLanguage();
}

const widgets::WindowTexts &TMMCReaderDialog::LanguageTexts()
{
    // Built once: the window caption id and the three control texts. The two empty lists hold
    // nothing for this window.
    static const widgets::WindowTexts texts{ReaderCaptionStringId,
                                            {{"PrevestButton", ConvertStringId},
                                             {"ZavritButton", CloseStringId},
                                             {"ZurnalCheck", ShowJournalStringId}},
                                            {},
                                            {}};
    return texts;
}

void TMMCReaderDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    // The seven captions are one text, "|" between them.
    const QStringList captions = ToQ(LoadLangString(LabelCaptionsStringId)).split(QLatin1Char('|'));
    // Missing parts leave captions empty, and extra parts are ignored. For example, "A|B" gives
    // Label1 "A", Label2 "B" and the other five nothing.
    for (int i = 0; i < 7; ++i)
        m_captions[i]->setText(i < captions.size() ? captions[i] : QString());
}

void TMMCReaderDialog::ShowWarning(const std::string &text)
{
    // The warning is titled with this dialog's own title, not the main window's.
    widgets::ShowWarning(this, windowTitle(), ToQ(text));
}

bool TMMCReaderDialog::LoadSrrFile(const QString &fileName)
{
    // The source and a zero count are set before reading, so a failed load leaves no earlier count
    // behind. The file label shows the new name even then, while the other labels keep their old
    // values.
    m_source = fileName;
    m_lineCount = 0;
    lblSoubor->setText(QDir::toNativeSeparators(fileName));
    try {
        // The whole file is loaded and then its head parsed; either step may throw.
        const SrrFile::Head head = SrrFile::ReadHead(SrrFile::LoadBytes(fileName.toStdString()));
        lblModel->setText(ToQ(head.Model));
        lblCislo->setText(ToQ(head.Serial));
        lblVytvoren->setText(ToQ(head.Created));
        lblPrvni->setText(ToQ(head.First));
        lblPosledni->setText(ToQ(head.Last));
        lblPocet->setText(QString::number(head.LineCount));
        // The count sets the progress range of the next conversion.
        m_lineCount = head.LineCount;
    } catch (const std::exception &e) {
        // The message names the file and the error text; the caller then does not show the dialog.
        ShowWarning(WithTexts(LoadFailedStringId, {ShownReaderPath(fileName), e.what()}));
        return false;
    }
    return true;
}

void TMMCReaderDialog::PrevestButtonClick()
{
    // The main title is used only for the no-right box below.
    const std::string mainTitle = m_services.MainTitle ? m_services.MainTitle() : std::string();
    // With no CanConvert service, conversion is always allowed.
    if (m_services.CanConvert && !m_services.CanConvert()) {
        widgets::ShowWarning(this, ToQ(mainTitle), ToQ(LoadLangString(NoRightStringId)));
        return;
    }
    const platform::Path programFolder = m_services.ProgramFolder ? m_services.ProgramFolder() : platform::Path();
    platform::Registry registry;
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = ToQ(LoadLangString(ReaderSaveTitleStringId));
    // Starts in the last journal folder, else in the program folder.
    request.folder = registry.ReadPath("ZurnalDir", programFolder);
    request.filter = ToQ(LoadLangString(ReaderSaveFilterStringId));
    request.defaultSuffix = QStringLiteral("txt");
    request.overwritePrompt = false; // asked below
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(this, request);
    // Cancelling, or an empty path, leaves the dialog open for another try.
    if (!chosen.accepted || chosen.path.empty())
        return;
    const QString target = platform::PathToQ(chosen.path);
    // The folder is remembered with a trailing "/" before the overwrite question, so even a
    // declined overwrite stores it.
    registry.WritePath("ZurnalDir", platform::PathFromQ(QFileInfo(target).absolutePath() + QLatin1Char('/')));
    // The question names the existing file, and No is its default answer.
    if (QFileInfo::exists(target) &&
        !widgets::AskYesNo(this, windowTitle(),
                           ToQ(WithTexts(ReaderExistingFileStringId, {ShownReaderPath(target)}) + "\n\n" +
                               LoadLangString(OverwriteStringId) + "?"),
                           QMessageBox::No))
        return;

    // The range is twice the head's line count, and each Step call advances one. For example, 50
    // lines give a range of 0 to 100.
    pgbPrevod->setRange(0, 2 * m_lineCount);
    pgbPrevod->setValue(0);
    pgbPrevod->setVisible(true);
    // The guard hides the bar on every way out, including the return after a failed conversion and
    // an escaping exception.
    struct HideBar {
        QProgressBar *bar;
        ~HideBar() { bar->setVisible(false); }
    } hide{pgbPrevod};
    const std::string sourceName = ShownReaderPath(m_source);
    SrrToJournalConverter::Hooks hooks;
    // The log line goes out only when the main window gave a CommLog.
    hooks.Log = [this](const std::string &line) {
        if (m_services.CommLog)
            m_services.CommLog(line);
    };
    hooks.Step = [this] { pgbPrevod->setValue(pgbPrevod->value() + 1); };
    std::vector<std::string> lines;
    try {
        lines = SrrToJournalConverter::Convert(m_source.toStdString(), target.toStdString(), hooks);
    } catch (const std::exception &e) {
        // The error is logged with the prefix "Chyba: " and shown with the target path. The dialog
        // stays open.
        hooks.Log(std::string("Chyba: ") + e.what());
        ShowWarning(WithTexts(ConvertFailedStringId, {ShownReaderPath(target), e.what()}));
        return;
    }
    // The bar is hidden before any follow-up box appears; the guard hiding it again does no harm.
    pgbPrevod->setVisible(false);
    // A copy is kept only after a successful conversion. Its failures are warnings that do not
    // stop the rest.
    KeepSrrCopy();
    // The lines go to the viewer only when the box is checked and a viewer was set.
    if (ZurnalCheck->isChecked() && m_viewer != nullptr) {
        m_viewer->Fill(lines, sourceName);
        m_viewer->ShowModal();
    } else {
        // Otherwise the viewer is emptied but told the source name, and a box names the written
        // file.
        if (m_viewer != nullptr)
            m_viewer->Fill({}, sourceName);
        widgets::ShowInformation(this, windowTitle(),
                                 ToQ(WithTexts(ConvertedStringId, {ShownReaderPath(target)})));
    }
    // Both branches close the dialog as Accepted.
    done(QDialog::Accepted);
}

void TMMCReaderDialog::KeepSrrCopy()
{
    const platform::Path programFolder = m_services.ProgramFolder ? m_services.ProgramFolder() : platform::Path();
    // The global function, not this member of the same name. It gets the program folder as a
    // native path.
    const SrrCopyResult result = ::KeepSrrCopy(m_source.toStdString(), programFolder.Native());
    // The folder comes back as UTF-8 and is converted with FromQ like the other message texts.
    const std::string folder = platform::FromQ(QString::fromStdString(result.Folder));
    // Any other outcome shows nothing.
    if (result.Result == SrrCopyResult::Outcome::NoFolder)
        ShowWarning(WithTexts(NoFolderStringId, {folder}));
    else if (result.Result == SrrCopyResult::Outcome::CopyFailed)
        ShowWarning(WithTexts(CopyFailedStringId, {ShownReaderPath(m_source), folder}));
}

int TMMCReaderDialog::ShowModal()
{
    // A RunModal hook replaces exec when set.
    return RunModal ? RunModal(*this) : exec();
}

void RunCardReaderImport(QWidget *parent, TMMCReaderDialog &dialog, const platform::Path &programFolder)
{
    platform::Registry registry;
    widgets::FileDialogRequest request;
    request.title = ToQ(LoadLangString(ReaderOpenTitleStringId));
    // Starts in the last card folder, else in the program folder.
    request.folder = registry.ReadPath("MMCReader", programFolder);
    request.filter = ToQ(LoadLangString(OpenFilterStringId));
    request.defaultSuffix = QStringLiteral("srr");
    request.mustExist = true;
    // The box is checked unless the stored value is other than "A"; with nothing stored, the
    // default "A" checks it.
    dialog.ZurnalCheck->setChecked(registry.ReadString("MMCReaderZurnal", "A") == "A");
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(parent, request);
    // A cancelled choice changes no stored value.
    if (!chosen.accepted || chosen.path.empty())
        return;
    const QString source = platform::PathToQ(chosen.path);
    // The folder is stored before loading, so it is kept even when the load fails.
    registry.WritePath("MMCReader", platform::PathFromQ(QFileInfo(source).absolutePath() + QLatin1Char('/')));
    // LoadSrrFile has already shown the failure, so the dialog is simply not shown.
    if (!dialog.LoadSrrFile(source))
        return;
    dialog.ShowModal();
    // The checkbox state is saved after the dialog closes, whether it converted or not.
    registry.WriteString("MMCReaderZurnal", dialog.ZurnalCheck->isChecked() ? "A" : "N");
}
