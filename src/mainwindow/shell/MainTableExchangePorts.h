#pragma once

#include "mainwindow/exchange/TableExchange.h"

class DataArea;
class IShellControls;
class MainMenus;
class MainStatusBar;
class TMainForm;

// The table import and export's ports as the main window answers them: its file dialogs and
// message boxes, the registry, its roles, the logo page, the grid's texts and the export menu.
// It is given the window's controls by id, the menus and the status bar.
class MainTableExchangePorts : public ITableExchangePorts {
public:
    MainTableExchangePorts(TMainForm &form, DataArea &data, IShellControls &controls, MainMenus &menus,
                           MainStatusBar &statusBar)
        : m_form(form), m_data(data), m_controls(controls), m_menus(menus), m_statusBar(statusBar)
    {
    }

    std::optional<platform::Path> AskFile(const FileAsk &ask) override;
    void Message(Icon icon, const std::string &title, const std::string &text) override;
    IClosureBracket &Closures() override;
    IProgressDisplay &ProgressDisplay() override;
    IOpenFileSet &Files() override;
    // The settings are remembered folders.
    platform::Path ReadSetting(const std::string &name) override;
    void WriteSetting(const std::string &name, const platform::Path &folder) override;
    platform::Path ProgramFolder() const override;
    std::string ProductName() const override;
    std::string MainTitle() const override;
    // Draws the logo file into the logo page.
    void ShowLogo() override;
    bool SortEnabled() override;
    void Sort() override;
    std::vector<std::vector<std::string>> GridTexts() override;
    void PopExportMenu() override;

private:
    TMainForm &m_form;
    DataArea &m_data;
    IShellControls &m_controls;
    MainMenus &m_menus;
    MainStatusBar &m_statusBar;
};
