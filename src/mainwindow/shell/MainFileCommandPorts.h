/*
 * Declares the main window's side of the file commands' ports, built over the form and its data
 * area.
 */
#pragma once

#include "mainwindow/file/FileCommands.h"

class QString;
class DataArea;
class TMainForm;

// The file commands' ports as the main window answers them: its message boxes and file
// dialogs, the model, welcome and about dialogs, its roles and its data set.
class MainFileCommandPorts : public IFileCommandPorts {
public:
    // Holds only references, so the form and the data area must outlive these ports.
    MainFileCommandPorts(TMainForm &form, DataArea &data) : m_form(form), m_data(data) {}

    Answer Ask(const std::string &title, const std::string &text) override;
    Answer AskWithWindowCaption(const std::string &text) override;
    void Warn(const std::string &title, const std::string &text) override;
    void Inform(const std::string &title, const std::string &text) override;
    std::string MainTitle() const override;
    void ShowFileCaption(const platform::Path &path) override;
    std::optional<platform::Path> AskOpenPath(const OpenRequest &request) override;
    std::optional<SaveChoice> AskSavePath(int filterIndex) override;
    std::optional<ModelChoice> AskModel(int captionId, bool fixedChoice) override;
    IClosureBracket &Closures() override;
    IProgressDisplay &ProgressDisplay() override;
    bool ClosureQueued() const override;
    void HangUpModem() override;
    void WriteLog(const std::string &line) override;
    IOpenFileSet &Files() override;
    void InstallSet(std::unique_ptr<TSoubory> set) override;
    void ShowModelInStatusBar() override;
    void ShowCell(int fileNumber, int row, int column) override;
    TSoubory::EditRight EditRight() const override;
    std::string StartModelCode() const override;
    std::string ProductName() const override;
    int AskWelcomeChoice() override;
    void ShowAbout() override;
    void CloseWindow() override;

private:
    // Shared by Ask and AskWithWindowCaption: shows a Yes/No/Cancel box with the given title.
    Answer Question(const QString &title, const std::string &text);

    TMainForm &m_form;
    DataArea &m_data;
};
