// The main window's file commands: New, Open, Save, Save As, Exit with its close query, the
// CLOVER import, and the welcome and about dialogs. The decisions live in FileCommands; this
// file gives it the window's dialogs, progress display and data set.

#include "mainwindow/TMainForm.h"
#include "model/conversion/ModelConversion.h"

#include "mainwindow/file/FileCommands.h"
#include "mainwindow/file/NovyChoice.h"
#include "mainwindow/file/TAboutDialog.h"
#include "mainwindow/file/TNovyDialog.h"
#include "mainwindow/file/TPopisForm.h"
#include "mainwindow/file/TZacatekDialog.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "users/TManUser.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using platform::ToQ;

// The two filters of the save dialog, the same text in every language.
constexpr const char *kSaveFilter =
    "datov\xE9 soubory - nefisk\xE1ln\xED (*.zfd)|*.zfd|datov\xE9 soubory - fisk\xE1ln\xED (*.zfd)|*.zfd";

} // namespace

// What the file commands reach of the main window.
class MainFileCommandPorts : public IFileCommandPorts {
public:
    explicit MainFileCommandPorts(TMainForm &form) : m_form(form) {}

    Answer Ask(const std::string &title, const std::string &text) override { return Question(ToQ(title), text); }
    Answer AskWithWindowCaption(const std::string &text) override { return Question(m_form.windowTitle(), text); }
    void Warn(const std::string &title, const std::string &text) override
    {
        widgets::ShowWarning(&m_form, ToQ(title), ToQ(text));
    }
    void Inform(const std::string &title, const std::string &text) override
    {
        widgets::ShowInformation(&m_form, ToQ(title), ToQ(text));
    }
    std::string MainTitle() const override { return TMainForm::MainTitle(); }
    void ShowFileCaption(const std::string &path) override
    {
        m_form.setWindowTitle(ToQ(TMainForm::MainTitle()) + QStringLiteral(" - [") + QString::fromStdString(path) +
                              QLatin1Char(']'));
    }
    std::optional<std::string> AskOpenPath(const OpenRequest &request) override
    {
        widgets::FileDialogRequest dialog;
        dialog.title = ToQ(LoadLangString(request.TitleId));
        dialog.folder = QString::fromStdString(m_form.ProgramFolder());
        dialog.filter = ToQ(request.Filter);
        dialog.defaultSuffix = QString::fromStdString(request.DefaultSuffix);
        dialog.mustExist = true;
        const widgets::FileDialogResult result = widgets::ShowFileDialog(&m_form, dialog);
        if (!result.accepted)
            return std::nullopt;
        return result.path.toStdString();
    }
    std::optional<SaveChoice> AskSavePath(int filterIndex) override
    {
        widgets::FileDialogRequest dialog;
        dialog.save = true;
        dialog.title = widgets::FileDialogTextsFor(TMainForm::LanguageTexts(), "SaveDialog").title;
        dialog.folder = QString::fromStdString(m_form.ProgramFolder());
        dialog.filter = ToQ(kSaveFilter);
        dialog.filterIndex = filterIndex;
        dialog.defaultSuffix = QStringLiteral("wvt");
        dialog.overwritePrompt = true;
        const widgets::FileDialogResult result = widgets::ShowFileDialog(&m_form, dialog);
        if (!result.accepted)
            return std::nullopt;
        return SaveChoice{result.path.toStdString(), result.filterIndex};
    }
    std::optional<ModelChoice> AskModel(int captionId, bool fixedChoice) override
    {
        platform::Registry registry;
        TNovyDialog dialog(&m_form);
        dialog.SetSelection(NovyChoice::LoadLastChoice(registry));
        dialog.setWindowTitle(ToQ(LoadLangString(captionId)));
        dialog.SetChoicesFixed(fixedChoice);
        if (m_form.RunDialog(dialog) != QDialog::Accepted)
            return std::nullopt;
        const NovyChoice::Selection selection = dialog.Selection();
        NovyChoice::SaveChoice(registry, selection);
        return ModelChoice{NovyChoice::SelectedModelName(selection), selection.Fiskal == 1};
    }
    IClosureBracket &Closures() override { return m_form; }
    IProgressDisplay &ProgressDisplay() override { return m_form; }
    bool ClosureQueued() const override { return !m_form.m_autoClosures.Queue.empty(); }
    void HangUpModem() override
    {
        if (ModemPort)
            m_form.ZavesitButtonClick();
    }
    void WriteLog(const std::string &line) override { WriteCommLog(line); }
    IOpenFileSet &Files() override { return m_form; }
    void InstallSet(std::unique_ptr<TSoubory> set) override
    {
        m_form.UpdatePanelsForFile();
        const SettingsFileResult loaded = m_form.m_nastaveni.Load();
        if (!loaded.Ok)
            widgets::ShowWarning(&m_form, ToQ(TMainForm::MainTitle()), ToQ(loaded.MessageText()));
        m_form.RebuildAutoClosureList();
        m_form.SetOpenSet(std::move(set));
        m_form.BuildFileTree();
        m_form.ShowModemControls();
    }
    void ShowModelInStatusBar() override { m_form.ShowModelInStatusBar(); }
    void ShowCell(int fileNumber, int row, int column) override
    {
        QTreeWidgetItem *node = m_form.FileNode(fileNumber);
        if (node == nullptr)
            return;
        m_form.m_fileTree->setCurrentItem(node);
        m_form.FileTreeChange(node);
        if (QAbstractItemModel *model = m_form.m_dataGrid->model())
            m_form.m_dataGrid->setCurrentIndex(model->index(row, column));
    }
    TSoubory::EditRight EditRight() const override
    {
        return [this](int fileNumber) { return m_form.CurrentUser().CanAccessFile(fileNumber); };
    }
    std::string StartModelCode() const override { return m_form.m_options.StartModelCode; }
    std::string ProductName() const override { return TMainForm::ProductName(); }

private:
    Answer Question(const QString &title, const std::string &text)
    {
        const QMessageBox::StandardButton answer = widgets::ShowMessage(
            &m_form, {QMessageBox::Question, title, ToQ(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                      QMessageBox::Yes});
        if (answer == QMessageBox::Yes)
            return Answer::Yes;
        return answer == QMessageBox::No ? Answer::No : Answer::Cancel;
    }

    TMainForm &m_form;
};

void TMainForm::CreateFileCommands()
{
    m_filePorts = std::make_unique<MainFileCommandPorts>(*this);
    m_fileCommands = std::make_unique<FileCommands>(*m_filePorts);
    auto bind = [this](ActionId id, void (TMainForm::*slot)()) {
        connect(m_actions.at(id), &QAction::triggered, this, [this, slot] { RunCommand([this, slot] { (this->*slot)(); }); });
    };
    bind(ActionId::NovyMenu, &TMainForm::NovyMenuClick);
    bind(ActionId::OtevritMenu, &TMainForm::OtevritMenuClick);
    bind(ActionId::UlozitMenu, &TMainForm::UlozitMenuClick);
    bind(ActionId::UlozitJakoMenu, &TMainForm::UlozitJakoMenuClick);
    bind(ActionId::KonecMenu, &TMainForm::KonecMenuClick);
    bind(ActionId::CLOVERMenu, &TMainForm::CLOVERMenuClick);
    bind(ActionId::AboutMenu, &TMainForm::AboutMenuClick);
    // The conversions name their menu items; a name without an item stops the start here.
    for (const ModelConversion::Pair &pair : ModelConversion::Pairs())
        connect(m_actions.at(ActionNamed(pair.MenuName)), &QAction::triggered, this, [this, pair] {
            RunCommand([this, pair] { ImportFromModel(pair.Source, pair.Target); });
        });
    connect(m_buttons.at(ButtonId::NovyButton), &QToolButton::clicked, m_actions.at(ActionId::NovyMenu), &QAction::trigger);
    connect(m_buttons.at(ButtonId::OtevritButton), &QToolButton::clicked, m_actions.at(ActionId::OtevritMenu), &QAction::trigger);
    connect(m_buttons.at(ButtonId::UlozitButton), &QToolButton::clicked, m_actions.at(ActionId::UlozitMenu), &QAction::trigger);
    // Saving needs a set; the tree enables these once one is open.
    for (ActionId id : {ActionId::UlozitMenu, ActionId::UlozitJakoMenu})
        m_actions.at(id)->setEnabled(false);
    m_buttons.at(ButtonId::UlozitButton)->setEnabled(false);

    m_startHooks.NewDataSet = [this] { NovyMenuClick(); };
    m_startHooks.OpenDataFile = [this](const std::string &path) { OpenDataFile(path); };
    m_startHooks.OpenDataFileDialog = [this] { OtevritMenuClick(); };
    m_startHooks.RunWelcomeDialog = [this] { return RunWelcomeDialog(); };
    m_descriptionWindow = [this](const std::vector<std::string> &lines) {
        auto *form = new TPopisForm(this);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->SetLines(lines);
        form->show();
    };
}

int TMainForm::RunDialog(QDialog &dialog) { return m_runDialog ? m_runDialog(dialog) : dialog.exec(); }

// New, Open and the imports replace the open set, and a closure that is running has its own
// set open: they wait until the communication is over.
void TMainForm::NovyMenuClick()
{
    if (CheckCommunicationFree())
        m_fileCommands->New();
}

void TMainForm::OtevritMenuClick()
{
    if (CheckCommunicationFree())
        m_fileCommands->Open();
}

bool TMainForm::OpenDataFile(const std::string &path)
{
    AutoClosureBracket bracket(*this);
    return m_fileCommands->OpenDataFile(path);
}

bool TMainForm::SaveDataFile() { return m_fileCommands->SaveDataFile(); }

void TMainForm::UlozitJakoMenuClick() { m_fileCommands->SaveAs(); }

bool TMainForm::QuerySaveChanges() { return m_fileCommands->QuerySaveChanges(); }

void TMainForm::CLOVERMenuClick()
{
    if (CheckCommunicationFree())
        m_fileCommands->ImportClover();
}

void TMainForm::ImportFromModel(const std::string &source, const std::string &target)
{
    if (CheckCommunicationFree())
        m_fileCommands->ImportFromModel(source, target);
}

void TMainForm::KonecMenuClick()
{
    WriteCommLog("Konec Menu");
    close();
}

bool TMainForm::FormCloseQuery()
{
    try {
        return CheckCommunicationFree() && m_fileCommands->CloseQuery();
    } catch (const std::exception &e) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(e.what()));
        return false;
    }
}

int TMainForm::RunWelcomeDialog()
{
    TZacatekDialog dialog(this);
    return RunDialog(dialog) == QDialog::Accepted ? dialog.Volba : 0;
}

void TMainForm::AboutMenuClick()
{
    TAboutDialog dialog(this);
    RunDialog(dialog);
}
