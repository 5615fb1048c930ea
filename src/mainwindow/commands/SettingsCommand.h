#pragma once

#include "mainwindow/commands/ISettingsHost.h"
#include "widgets/LateDialog.h"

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
    // The window is made once, a child of parent, when it is first needed.
    SettingsCommand(ISettingsHost &host, BarcodeReader &reader, QWidget *parent);
    ~SettingsCommand();
    SettingsCommand(const SettingsCommand &) = delete;
    SettingsCommand &operator=(const SettingsCommand &) = delete;

    void NastaveniMenuClick();
    // The settings window, made when first asked; made gets it then (the window's language and
    // order of dialogs; without a hook the current language alone).
    TNastaveniDialog &Dialog();
    TNastaveniDialog *MadeDialog() const;
    void SetDialogMadeHook(widgets::DialogMadeHook made) { m_dialog.SetMadeHook(std::move(made)); }

private:
    TNastaveniDialog *MakeDialog(QWidget *parent);

    ISettingsHost &m_host;
    BarcodeReader &m_reader;
    widgets::LateDialog<TNastaveniDialog> m_dialog;
    std::shared_ptr<ISettingsEditors> m_editors;
};
