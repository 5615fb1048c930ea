#pragma once

#include "mainwindow/online/IOnlineWindowsHost.h"
#include "mainwindow/transfer/ILinkPanelHost.h"
#include "mainwindow/transfer/IServiceHost.h"
#include "mainwindow/transfer/ITransferHost.h"

class DataArea;
class IShellControls;
class MainToolBar;
class TMainForm;

// The main window as the host of its transfer, service, link-panel and online commands: the
// one place that knows which control of the window each of their requests means. It is given
// the tool bar and the window's controls by id; the commands it serves come from the window's
// accessors.
class MainTransferHost : public ITransferHost,
                         public IServiceHost,
                         public ILinkPanelHost,
                         public IOnlineWindowsHost {
public:
    MainTransferHost(TMainForm &form, DataArea &data, MainToolBar &toolBar, IShellControls &controls)
        : m_form(form), m_data(data), m_toolBar(toolBar), m_controls(controls)
    {
    }

    // Shared by the hosts.
    TNastaveni &Settings() override;
    const TManUser &User() const override;
    void Warn(const std::string &text) override;
    void Inform(const std::string &text) override;

    // ITransferHost
    bool CompareMode() const override;
    TransferResults RunTransferWindow(const TransferOrder &order) override;
    int LastModelCode() const override;
    bool AskReadBack(const std::string &text) override;
    bool AskPluSendMode(bool &updateMode) override;
    std::optional<NewPlu> AskNewPlu(const TSoubor &plu) override;
    void SelectFileNode(int fileNumber) override;
    std::string GridColumnTitle(const TSoubor &file, int column) const override;
    void SelectGridCell(const TSoubor &file, int gridRow, int gridColumn) override;
    void CloseCellEditor() override;
    int CurrentRecord() const override;

    // IServiceHost
    std::optional<platform::Path> AskDumpFile() override;
    std::optional<platform::Path> AskRawFile() override;

    // ILinkPanelHost
    void ShowModemPanel(bool modem) override;
    void ShowModemView(const ModemStateView &view) override;
    void SetStornoButtonVisible(bool visible) override;
    void ShowConnectionIndex(int index) override;
    void ApplyCurrentConnection() override;
    bool AnyOnlineWindowOpen() const override;

    // IOnlineWindowsHost
    ModemSession &Modem() override;
    void SetOnlineMenuChecked(int window, bool checked) override;
    bool BarcodeTargetReady() const override;
    void StartBarcodeReader() override;
    void StopBarcodeReader() override;
    QRect WorkArea() const override;

private:
    // The grid shows file's table (not a report of it).
    bool GridShows(const TSoubor &file) const;

    TMainForm &m_form;
    DataArea &m_data;
    MainToolBar &m_toolBar;
    IShellControls &m_controls;
};
