#pragma once

#include "mainwindow/commands/ISettingsHost.h"

#include <memory>

class BarcodeReader;
class ISettingsEditors;
class QWidget;
class TNastaveniDialog;

// The settings command (NastaveniMenu, NastaveniButton): it owns the settings window and the
// register and connection editors behind it. The window edits a copy; on OK the settings are
// taken, applied and saved (a failed save is shown and the run goes on with the new ones), and a
// language chosen in it is switched to. The barcode reader is off while the window is open, so
// that the window's reader test can have the port. Runs inside the closure bracket; nothing
// leaves it but what the host lets out.
class SettingsCommand {
public:
    // The window is made once, a child of parent.
    SettingsCommand(ISettingsHost &host, BarcodeReader &reader, QWidget *parent);
    ~SettingsCommand();
    SettingsCommand(const SettingsCommand &) = delete;
    SettingsCommand &operator=(const SettingsCommand &) = delete;

    void NastaveniMenuClick();
    TNastaveniDialog &Dialog() const { return *m_dialog; }

private:
    ISettingsHost &m_host;
    BarcodeReader &m_reader;
    TNastaveniDialog *m_dialog = nullptr;
    std::shared_ptr<ISettingsEditors> m_editors;
};
