// The wiring of the main window's file commands: New, Open, Save, Save As, Exit, the CLOVER
// import, the model conversions, the welcome and about dialogs. The commands live in
// FileCommands; MainFileCommandPorts gives them the window's dialogs, progress display and set.

#include "mainwindow/TMainForm.h"
#include "model/conversion/ModelConversion.h"

#include "mainwindow/file/FileCommands.h"
#include "mainwindow/shell/MainFileCommandPorts.h"
#include "mainwindow/file/TPopisForm.h"
#include "mainwindow/file/DescriptionCommand.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QDialog>
#include <QToolButton>

void TMainForm::CreateFileCommands()
{
    m_filePorts = std::make_unique<MainFileCommandPorts>(*this, *m_data);
    m_fileCommands = std::make_unique<FileCommands>(*m_filePorts);
    FileCommands &files = *m_fileCommands;
    auto bind = [this](ActionId id, std::function<void()> command) {
        connect(m_actions.at(id), &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    bind(ActionId::NovyMenu, [&files] { files.New(); });
    bind(ActionId::OtevritMenu, [&files] { files.Open(); });
    bind(ActionId::UlozitMenu, [&files] { files.SaveDataFile(); });
    bind(ActionId::UlozitJakoMenu, [&files] { files.SaveAs(); });
    bind(ActionId::KonecMenu, [&files] { files.Exit(); });
    bind(ActionId::CLOVERMenu, [&files] { files.ImportClover(); });
    bind(ActionId::AboutMenu, [&files] { files.About(); });
    // The conversions name their menu items; a name without an item stops the start here.
    for (const ModelConversion::Pair &pair : ModelConversion::Pairs())
        bind(ActionNamed(pair.MenuName), [&files, pair] { files.ImportFromModel(pair.Source, pair.Target); });
    connect(m_buttons.at(ButtonId::NovyButton), &QToolButton::clicked, m_actions.at(ActionId::NovyMenu), &QAction::trigger);
    connect(m_buttons.at(ButtonId::OtevritButton), &QToolButton::clicked, m_actions.at(ActionId::OtevritMenu), &QAction::trigger);
    connect(m_buttons.at(ButtonId::UlozitButton), &QToolButton::clicked, m_actions.at(ActionId::UlozitMenu), &QAction::trigger);
    // Saving needs a set; the tree enables these once one is open.
    for (ActionId id : {ActionId::UlozitMenu, ActionId::UlozitJakoMenu})
        m_actions.at(id)->setEnabled(false);
    m_buttons.at(ButtonId::UlozitButton)->setEnabled(false);

    m_startHooks.NewDataSet = [&files] { files.New(); };
    m_startHooks.OpenDataFile = [&files](const platform::Path &path) { files.OpenStartFile(path); };
    m_startHooks.OpenDataFileDialog = [&files] { files.Open(); };
    m_startHooks.RunWelcomeDialog = [&files] { return files.RunWelcomeDialog(); };
    m_description = std::make_unique<DescriptionCommand>(
        platform::Path(m_programFolder.Native() + platform::ProgramFolder::ExecutableBaseName() + ".htm"));
    m_description->SetWindow([this](const std::vector<std::string> &lines) {
        auto *form = new TPopisForm(this);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->SetLines(lines);
        form->show();
    });
}

void TMainForm::SetDescriptionWindow(std::function<void(const std::vector<std::string> &lines)> show)
{
    m_description->SetWindow(std::move(show));
}

void TMainForm::TakeHandedFile(const platform::Path &file)
{
    // Un-minimized in the state it had, maximized or not.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
    OpenHandedFileWhenFree(file);
}

void TMainForm::OpenHandedFileWhenFree(const platform::Path &file)
{
    if (file.empty() || m_closing)
        return;
    // A dialog of the program is open (a transfer, a question): the file waits for it.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(300, this, [this, file] { OpenHandedFileWhenFree(file); });
        return;
    }
    RunCommand([this, file] { m_fileCommands->OpenHanded(file); });
}

int TMainForm::RunDialog(QDialog &dialog) { return m_runDialog ? m_runDialog(dialog) : dialog.exec(); }
