#pragma once

#include "link/ISettingsEditors.h"
#include "linkforms/TLinkDialog.h"

#include <array>
#include <functional>
#include <memory>

class ClosureDaysBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace widgets {
struct WindowTexts;
}

// One register entry: the link and the entry's number, model, closure, options and folders.
class TPokladnaDialog : public TLinkDialog {
    Q_OBJECT
public:
    explicit TPokladnaDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

    void SetFields(const RegisterFields &fields);
    RegisterFields GetFields() const;
    void ApplyUserRights(bool configRight) override;

    void ExportMoneyButtonClick();
    void ImportMoneyButtonClick();
    // Asks for a folder; true and the folder (UTF-8) when one was chosen. Tests replace it.
    std::function<bool(QWidget *owner, const QString &prompt, QString &folder)> BrowseFolder;

    QLineEdit *CisloEdit;
    QComboBox *TypCombo;
    QComboBox *TypKodCombo;
    ClosureDaysBox *Closure;
    std::array<QCheckBox *, 7> DenCheck;
    QLineEdit *CasEdit;
    QCheckBox *DlouheNazvyCheck;
    QCheckBox *VelkePismoCheck;
    QCheckBox *ZakazPrepisCheck;
    QCheckBox *PeriodickeCheck;
    QCheckBox *SkladPrepisPLUCheck;
    QCheckBox *SkladAktualPLUCheck;
    QCheckBox *FiskalCheck;
    QLineEdit *ExportMoneyEdit;
    QPushButton *ExportMoneyButton;
    QLineEdit *ImportMoneyEdit;
    QPushButton *ImportMoneyButton;

protected:
    std::optional<LinkDialogRules::Finding> Validate() const override;
    QWidget *FieldControl(LinkDialogRules::Field field) const override;

private:
    bool m_numberEditable = true;
};

// One named connection: the link part alone.
class TPripojeniDialog : public TLinkDialog {
    Q_OBJECT
public:
    explicit TPripojeniDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

protected:
    std::optional<LinkDialogRules::Finding> Validate() const override;
};

// The settings window's editors: shows these two windows for the entry it was given. Each window
// is made, a child of the parent given, when first needed, and gets the current language then.
class LinkEditors : public ISettingsEditors {
public:
    explicit LinkEditors(QWidget *parent);
    ~LinkEditors() override;
    bool EditConnection(LinkFields &fields, const Request &request) override;
    bool EditRegister(RegisterFields &fields, const Request &request) override;

    // The main window's modem session, dial and hang-up for link tests over a modem (both
    // windows); the session must outlive the windows.
    void SetModemLink(ModemSession &session, const std::function<void(const TNastaveni &)> &dial,
                      const std::function<void()> &hangUp);

    TPokladnaDialog &RegisterDialog();
    TPripojeniDialog &ConnectionDialog();
    // The windows made so far (nullptr: not yet).
    TPokladnaDialog *MadeRegisterDialog() const { return m_register.get(); }
    TPripojeniDialog *MadeConnectionDialog() const { return m_connection.get(); }

private:
    // Gives a window made now the modem link and the current language.
    void Prepare(TLinkDialog &dialog) const;
    // The window, made now where it was not yet.
    template <class D> D &Made(std::unique_ptr<D> &dialog);

    QWidget *m_parent = nullptr;
    ModemSession *m_modem = nullptr;
    std::function<void(const TNastaveni &)> m_dial;
    std::function<void()> m_hangUp;
    std::unique_ptr<TPokladnaDialog> m_register;
    std::unique_ptr<TPripojeniDialog> m_connection;
};
