/*
 * Declares the one object that implements the defaults, shown file, flash, keyboard page, print
 * and file tree host interfaces over the main form and its data area. Members that several
 * interfaces share, such as Files, Closures and RunCommand, are implemented once and serve all of
 * them.
 */
#pragma once

#include "mainwindow/commands/IDefaultsHost.h"
#include "mainwindow/commands/KeyboardPageCommands.h"
#include "mainwindow/commands/PrintCommands.h"
#include "mainwindow/flash/IFlashHost.h"
#include "mainwindow/table/IFileTreeHost.h"
#include "mainwindow/table/ShownFileView.h"

class DataArea;
class TMainForm;

// The main window as the commands of the shown file and its pages see it: the one place that
// implements their host interfaces over the window's roles, controls and dialogs.
class MainCommandHost : public IDefaultsHost,
                        public IShownFileHost,
                        public IFlashHost,
                        public IKeyboardPageHost,
                        public IPrintHost,
                        public IFileTreeHost {
public:
    // Only references are kept, so the form and the data area must outlive the host.
    MainCommandHost(TMainForm &form, DataArea &data) : m_form(form), m_data(data) {}

    // Shared by the hosts.
    IOpenFileSet &Files() override;
    IClosureBracket &Closures() override;
    void RunCommand(const std::function<void()> &command) override;
    // IDefaultsHost
    IUserMessages &Messages() override;
    std::optional<int> ChooseVariant(const std::vector<std::string> &captions, int preselected) override;
    void CloseCellEditor() override;
    // IShownFileHost
    IProgressDisplay &Progress() override;
    void ApplyAvailability(const CommandAvailability &availability) override;
    bool JournalOnly() const override;
    // IFlashHost
    TNastaveni &Settings() override;
    bool MayUploadFirmware() const override;
    std::optional<platform::Path> ChooseFirmwareFile() override;
    void Warn(const std::string &text) override;
    void Inform(const std::string &text) override;
    bool AskYes(const std::string &text) override;
    // IKeyboardPageHost
    IKeyboardZoom &Zoom() override;
    // The returned function refers back to this host and holds it by pointer.
    std::function<int(QDialog &)> DialogRunner() const override;
    // IPrintHost
    void ShowPluPrintMenu() override;
    // IFileTreeHost
    IShellControls &Controls() override;
    ShownFileView &View() override;
    TablePageHooks &Pages() override;
    TSoubory *OpenSet() const override;
    bool Closing() const override;
    void SetCurrentFile(TSoubor *file) override;
    void UpdatePanelsForFile() override;
    void ShowStartPage() override;
    void EnableTableMenu(bool on) override;
    void ShowNodeName(const std::string &caption) override;
    void ShowFileTable(bool description) override;
    void FocusShownData() override;
    bool FocusShownTable() override;
    void OpenOnlineWindow(int window) override;

private:
    TMainForm &m_form;
    DataArea &m_data;
};
