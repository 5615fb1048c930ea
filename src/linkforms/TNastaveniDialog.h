#pragma once

#include "link/ISettingsEditors.h"
#include "link/TMoneyPokladna.h"
#include "link/TPripojeni.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TNastaveni;
class TTestBCRDialog;

namespace widgets {
struct WindowTexts;
}

// The program settings: general transfer options and the language, the named connections,
// the barcode reader and (on a page without a tab) the register entries with the closure
// options. It works on its own copies of the connections and register entries and hands
// them back only through SaveToNastaveni, which the settings command calls after OK. The
// connection and register windows are reached through Editors (not owned; none: Add and
// Properties do nothing).
class TNastaveniDialog : public QDialog {
    Q_OBJECT
public:
    explicit TNastaveniDialog(QWidget *parent = nullptr);
    ~TNastaveniDialog() override;

    static const widgets::WindowTexts &LanguageTexts();
    // Texts of the current language, the composed captions included.
    void ApplyLanguage();

    // Right 8 (configuration): without it the window can only be looked at.
    void ApplyUserRights(bool configRight);
    void LoadFromNastaveni(const TNastaveni &settings);
    // Only after ValidateInput succeeded. Current, the active link and the per-kind values of
    // the other ports stay as they are.
    void SaveToNastaveni(TNastaveni &settings) const;

    // The COM number of BCRComEdit, -1 when the text is not "COM1".."COM255".
    int GetBCRComPort() const;
    // The reader page's checks; the first failure is shown on that page and focused.
    bool ValidateInput();
    // The accounting folders of the register entries; a clash is shown and refuses OK.
    bool CheckMoneyFolders();

    void BCRCheckClick();
    void BCRComEditChange();
    void BCRComUpDownClick();
    void OKButtonClick();
    void BCRTestButtonClick();
    void MoneyLogButtonClick();
    void FillPripojeniList(int index);
    void FillMoneyPokladnyList(int number);
    void PripPridatButtonClick();
    void PripZmenitButtonClick();
    void PripSmazatButtonClick();
    void MoneyPridatPoklButtonClick();
    void MoneyZmenitPoklButtonClick();
    void MoneyOdebratPoklButtonClick();

    const std::vector<TPripojeni> &Connections() const { return m_connections; }
    const std::vector<TMoneyPokladna> &Pokladny() const { return m_pokladny; }
    int LastECR() const { return m_lastEcr; }
    TTestBCRDialog &TestBCRDialog() const { return *m_testBcr; }

    ISettingsEditors *Editors = nullptr;

    QTabWidget *PageControl;
    QWidget *ObecneSheet;
    QWidget *PokladnaSheet;
    QWidget *BCRSheet;
    QWidget *MoneySheet;
    QComboBox *JazykCombo;
    QCheckBox *IRCCheck;
    QCheckBox *PotichuCheck;
    QCheckBox *ZpravyCheck;
    QCheckBox *SystemNactiCheck;
    QCheckBox *SystemOdeslCheck;
    QCheckBox *AktualPLUCheck;
    QCheckBox *OverFlowCheck;
    QCheckBox *RegistryCheck;
    QLabel *Label1;
    QListWidget *PripojeniList;
    QPushButton *PripPridatButton;
    QPushButton *PripZmenitButton;
    QPushButton *PripSmazatButton;
    QCheckBox *BCRCheck;
    QLineEdit *BCRComEdit;
    QSpinBox *BCRComUpDown;
    QComboBox *BCRRychlCombo;
    QComboBox *BCRDatBituCombo;
    QComboBox *BCRParitaCombo;
    QComboBox *BCRStopBitCombo;
    QComboBox *BCRRTSCombo;
    QLineEdit *BCRTimeOutEdit;
    QPushButton *BCRTestButton;
    QListWidget *MoneyPoklList;
    QPushButton *MoneyPridatPoklButton;
    QPushButton *MoneyZmenitPoklButton;
    QPushButton *MoneyOdebratPoklButton;
    QCheckBox *MoneyKlicCheck;
    QCheckBox *MoneyStolyCheck;
    QCheckBox *MoneyZurnalCheck;
    QCheckBox *MoneyNulZurnalCheck;
    QCheckBox *MoneyNulFinCheck;
    QCheckBox *MoneyDetailCheck;
    QComboBox *MoneyDobZarModeCombo;
    QPushButton *MoneyLogButton;
    QPushButton *OKButton;
    QPushButton *StornoButton;

private:
    void CreateGeneralPage();
    void CreateConnectionPage();
    void CreateReaderPage();
    void CreateMoneyPage();
    // Warning box titled with the window's caption (code page 1250 text).
    void Warn(const std::string &text);
    int SelectedPokladna() const;

    bool m_configRight = false;
    std::vector<TPripojeni> m_connections;
    std::vector<TMoneyPokladna> m_pokladny; // list order; each under its Number
    int m_lastEcr = 0;
    // A window of its own, not a child: its control names repeat some of this window's.
    std::unique_ptr<TTestBCRDialog> m_testBcr;
};
