#include "mainwindow/commands/SettingsCommand.h"

#include "link/TNastaveni.h"
#include "linkforms/TNastaveniDialog.h"
#include "linkforms/TPokladnaDialog.h"
#include "mainwindow/commands/BarcodeReader.h"
#include "model/text/LangStrings.h"
#include "records/IUserMessages.h"
#include "records/closures/IClosureBracket.h"
#include "widgets/LanguageWindows.h"

#include <QComboBox>
#include <QTabWidget>

#include <exception>

SettingsCommand::SettingsCommand(ISettingsHost &host, BarcodeReader &reader, QWidget *parent)
    : m_host(host), m_reader(reader)
{
    m_dialog.Prepare([this, parent] { return MakeDialog(parent); },
                     [](QWidget &dialog) { widgets::ApplyLanguageToNewWindow(dialog); });
}

TNastaveniDialog &SettingsCommand::Dialog() { return *m_dialog.Get(); }

TNastaveniDialog *SettingsCommand::MadeDialog() const { return m_dialog.Made(); }

TNastaveniDialog *SettingsCommand::MakeDialog(QWidget *parent)
{
    auto *dialog = new TNastaveniDialog(parent);
    auto editors = std::make_shared<LinkEditors>(dialog);
    editors->SetModemLink(
        m_host.Modem(), [this](const TNastaveni &settings) { m_host.DialModem(settings); },
        [this] { m_host.HangUpModem(); });
    m_editors = editors;
    dialog->Editors = m_editors.get();
    return dialog;
}

SettingsCommand::~SettingsCommand()
{
    // The window may outlive the command as a child of its parent; it must not keep the editors.
    if (TNastaveniDialog *dialog = m_dialog.Made())
        dialog->Editors = nullptr;
}

void SettingsCommand::NastaveniMenuClick()
{
    AutoClosureBracket bracket(m_host.Closures());
    TNastaveniDialog &dialog = Dialog();
    dialog.ApplyUserRights(m_host.UserMayEditSettings());
    m_reader.Stop();
    dialog.JazykCombo->setCurrentIndex(LangBaseToIndex(m_host.LanguageBase()));
    dialog.LoadFromNastaveni(m_host.Settings());
    dialog.PageControl->setCurrentIndex(0);
    try {
        if (m_host.RunDialog(dialog) == QDialog::Accepted) {
            dialog.SaveToNastaveni(m_host.Settings());
            m_host.ApplySettings();
            const SettingsFileResult saved = m_host.Settings().Save();
            if (!saved.Ok)
                m_host.Messages().Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow,
                                       saved.MessageText());
            const int base = LangIndexToBase(dialog.JazykCombo->currentIndex());
            if (base != m_host.LanguageBase())
                m_host.ChangeLanguage(base);
        }
    } catch (const std::exception &e) {
        m_host.Messages().Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow, e.what());
    }
    if (m_reader.TargetReady())
        m_reader.Start();
    m_host.ShowModemControls();
}
