// The main window's table import and export: the data export and import, the CSV and
// translation files, the readable export of a report and the logo page. The commands live in
// TableExchange; this file gives it the window's dialogs, progress display and grid.

#include "mainwindow/TMainForm.h"

#include "mainwindow/exchange/LogoPage.h"
#include "mainwindow/exchange/TableExchange.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ShownFileView.h"
#include "mainwindow/table/ReportTableModel.h"
#include "model/files/LogoCodec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>

namespace {

using platform::ToQ;

constexpr int kDrawingLogo = 118;

} // namespace

// What the table import and export reach of the main window.
class MainTableExchangePorts : public ITableExchangePorts {
public:
    explicit MainTableExchangePorts(TMainForm &form) : m_form(form) {}

    std::optional<std::string> AskFile(const FileAsk &ask) override
    {
        widgets::FileDialogRequest dialog;
        dialog.save = ask.Save;
        dialog.title = ToQ(LoadLangString(ask.TitleId));
        // A path of a file in the folder makes the dialog start there with that name proposed.
        dialog.folder = platform::Path(ask.Start);
        if (ask.FilterId != 0)
            dialog.filter = ToQ(LoadLangString(ask.FilterId));
        dialog.defaultSuffix = QString::fromStdString(ask.DefaultSuffix);
        dialog.mustExist = !ask.Save;
        dialog.overwritePrompt = true;
        const widgets::FileDialogResult result = widgets::ShowFileDialog(&m_form, dialog);
        if (!result.accepted || result.path.empty())
            return std::nullopt;
        return result.path.Native();
    }
    void Message(Icon icon, const std::string &title, const std::string &text) override
    {
        widgets::ShowMessage(&m_form,
                             {icon == Icon::Information ? QMessageBox::Information : QMessageBox::Warning,
                              ToQ(title), ToQ(text), QMessageBox::Ok, QMessageBox::Ok});
    }
    IClosureBracket &Closures() override { return m_form; }
    IProgressDisplay &ProgressDisplay() override { return m_form; }
    IOpenFileSet &Files() override { return m_form; }
    // The settings are remembered folders.
    std::string ReadSetting(const std::string &name) override
    {
        const platform::Registry registry;
        return registry.ReadPath(name).Native();
    }
    void WriteSetting(const std::string &name, const std::string &value) override
    {
        platform::Registry registry;
        registry.WritePath(name, platform::Path(value));
    }
    std::string ProgramFolder() const override { return m_form.ProgramFolder().Native(); }
    std::string ProductName() const override { return TMainForm::ProductName(); }
    std::string MainTitle() const override { return TMainForm::MainTitle(); }
    void ShowLogo() override { m_form.ShowLogo(); }
    bool SortEnabled() override { return m_form.m_actions.at(ActionId::SetriditMenu)->isEnabled(); }
    void Sort() override { m_form.SetriditMenuClick(); }
    std::vector<std::vector<std::string>> GridTexts() override { return m_form.GridTexts(); }
    void PopExportMenu() override { m_form.PopExportMenu(); }

private:
    TMainForm &m_form;
};

void TMainForm::CreateExchangeCommands()
{
    m_exchangePorts = std::make_unique<MainTableExchangePorts>(*this);
    m_tableExchange = std::make_unique<TableExchange>(*m_exchangePorts);

    // The CSV buttons of the table, 5 pixels right of the grid's other tool buttons.
    QHBoxLayout *row = DataToolRow();
    row->addSpacing(5);
    for (ButtonId id : {ButtonId::ImportCSVButton, ButtonId::ExportCSVButton})
        row->addWidget(AddToolButton(id, m_dataToolStrip));

    m_exportZpravaMenu = new QMenu(this);
    m_exportZpravaMenu->setObjectName(QStringLiteral("ExportZpravaMenu"));
    AddAction(m_exportZpravaMenu, ActionId::ExportZpravaMenu1);
    AddAction(m_exportZpravaMenu, ActionId::ExportZpravaMenu2);

    m_logoPage = new LogoPage(m_pageHost);
    AddFilePage(FileNo(RegisterFile::GraphicLogo), {m_logoPage, [this] { ShowLogo(); }});

    auto bind = [this](auto *sender, auto signal, std::function<void()> command) {
        connect(sender, signal, this, [this, command] { RunCommand(command); });
    };
    bind(m_actions.at(ActionId::ExportMenu), &QAction::triggered, [this] { ExportMenuClick(); });
    bind(m_actions.at(ActionId::ImportMenu), &QAction::triggered, [this] { ImportMenuClick(); });
    bind(m_actions.at(ActionId::ExportCSVMenu), &QAction::triggered, [this] { ExportCSVButtonClick(); });
    bind(m_actions.at(ActionId::ImportCSVMenu), &QAction::triggered, [this] { ImportCSVButtonClick(); });
    bind(m_actions.at(ActionId::ExportZpravaMenu1), &QAction::triggered, [this] { ExportCSVFile(true); });
    bind(m_actions.at(ActionId::ExportZpravaMenu2), &QAction::triggered, [this] { ExportCSVFile(false); });
    bind(m_buttons.at(ButtonId::ExportCSVButton), &QToolButton::clicked, [this] { ExportCSVButtonClick(); });
    bind(m_buttons.at(ButtonId::ImportCSVButton), &QToolButton::clicked, [this] { ImportCSVButtonClick(); });
    bind(m_logoPage->ExportCSVButton, &QToolButton::clicked, [this] { ExportCSVButtonClick(); });
    bind(m_logoPage->ImportCSVButton, &QToolButton::clicked, [this] { ImportCSVButtonClick(); });
    bind(m_logoPage->LogoButton, &QToolButton::clicked, [this] { LogoButtonClick(); });
    bind(m_logoPage->NacistLogoButton, &QToolButton::clicked, [this] { NacistButtonClick(); });
    bind(m_logoPage->OdeslatLogoButton, &QToolButton::clicked, [this] { OdeslatButtonClick(); });
    // The data import needs a set and the export a shown file; the tree enables them.
    m_actions.at(ActionId::ImportMenu)->setEnabled(false);
    m_actions.at(ActionId::ExportMenu)->setEnabled(false);
}

void TMainForm::ExportMenuClick()
{
    m_tableExchange->ExportMenuClick();
}

void TMainForm::ImportMenuClick()
{
    m_tableExchange->ImportMenuClick();
}

void TMainForm::ExportCSVButtonClick()
{
    m_tableExchange->ExportCSVButtonClick();
}

void TMainForm::ExportCSVFile(bool readable)
{
    m_tableExchange->ExportCSVFile(readable);
}

void TMainForm::ImportCSVButtonClick()
{
    m_tableExchange->ImportCSVButtonClick();
}

void TMainForm::ExportLNGFile()
{
    m_tableExchange->ExportLNGFile();
}

bool TMainForm::ImportLNGFile()
{
    return m_tableExchange->ImportLNGFile();
}

void TMainForm::LogoButtonClick()
{
    m_tableExchange->LogoButtonClick();
}

void TMainForm::PopExportMenu()
{
    QToolButton *button = m_buttons.at(ButtonId::ExportCSVButton);
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    if (m_menuPopup)
        m_menuPopup(m_exportZpravaMenu, below);
    else
        m_exportZpravaMenu->popup(below);
}

std::vector<std::vector<std::string>> TMainForm::GridTexts() const
{
    std::vector<std::vector<std::string>> rows;
    if (m_shownFile->ShowsReport()) {
        for (int r = 0; r < m_reportModel->rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < m_reportModel->columnCount(); ++c)
                rows.back().push_back(m_reportModel->Text(r, c));
        }
        return rows;
    }
    if (m_fileModel->File() == nullptr)
        return rows;
    const int titleRows = m_fileModel->Grid().TitleRows();
    for (int r = 0; r < m_fileModel->RecordRows() + titleRows; ++r) {
        rows.emplace_back();
        for (int c = 0; c < m_fileModel->GridColumnCount(); ++c)
            rows.back().push_back(m_fileModel->GridText(r, c));
    }
    return rows;
}

void TMainForm::ShowLogo()
{
    const TSoubor *file = GetSoubor(FileNo(RegisterFile::GraphicLogo));
    const int width = m_openSet ? m_openSet->LogoWidth : 0;
    if (file == nullptr || file->RowCount() == 0 || width <= 0) {
        m_logoPage->ShowLogo(LogoBitmap{});
        return;
    }
    struct ProgressScope {
        TMainForm &form;
        ~ProgressScope() { form.EndProgress(); }
    };
    // The first byte of the stream is the height, the maximum of the progress display.
    bool hex = false;
    const int height = QString::fromStdString(file->Row(0).GetCell(1).substr(0, 2)).toInt(&hex, 16);
    BeginProgress(LoadLangString(kDrawingLogo), hex ? height : 0);
    ProgressScope scope{*this};
    const LogoBitmap bitmap =
        LogoCodec::ReadFromFile(*file, width, [this](int row, int) { m_progressBar->setValue(row); });
    m_logoPage->ShowLogo(bitmap);
}
