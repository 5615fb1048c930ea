#pragma once

#include "mainwindow/commands/IBarcodeHost.h"
#include "mainwindow/commands/IClosureTimerHost.h"
#include "mainwindow/commands/ILanguageHost.h"
#include "mainwindow/commands/ISettingsHost.h"

class DataArea;
class MainToolBar;
class TMainForm;

// The host interfaces of the settings command, the barcode reader, the language switch and the
// closure timers, as the main window answers them over its tool bar and its accessors. The window
// owns one.
class MainSettingsHost : public IBarcodeHost, public ISettingsHost, public ILanguageHost, public IClosureTimerHost {
public:
    MainSettingsHost(TMainForm &form, DataArea &data, MainToolBar &toolBar)
        : m_form(form), m_data(data), m_toolBar(toolBar)
    {
    }

    // Shared by several hosts.
    IOpenFileSet &Files() override;
    IUserMessages &Messages() override;

    // IBarcodeHost
    const TNastaveni &Settings() const override;
    Cell CurrentCell() const override;
    void SelectCell(int gridRow, int gridColumn) override;
    void ShowStatusMessage(const std::string &text, int milliseconds) override;

    // ISettingsHost
    IClosureBracket &Closures() override;
    TNastaveni &Settings() override;
    bool UserMayEditSettings() const override;
    int RunDialog(QDialog &dialog) override;
    void ApplySettings() override;
    void ShowModemControls() override;
    int LanguageBase() const override;
    void ChangeLanguage(int base) override;
    ModemSession &Modem() override;
    void DialModem(const TNastaveni &settings) override;
    void HangUpModem() override;

    // ILanguageHost
    bool ReadRamMode() const override;
    void ShowCaption() override;
    void RegisterLanguageWindows() override;
    void LanguageApplied() override;
    void ShowSetTexts() override;

    // IClosureTimerHost
    AutoClosureList &AutoClosures() override;
    bool SetOpen() const override;
    bool IndicatorShown() const override;
    void ShowIndicator(bool shown) override;

private:
    TMainForm &m_form;
    DataArea &m_data;
    MainToolBar &m_toolBar;
};
