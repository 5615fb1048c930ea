#pragma once

#include "link/LinkDialogRules.h"
#include "link/LinkFields.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class QWidget;
class ModemSession;
class SerialDeviceLine;
class THledatModemDialog;
class THledatPoklDialog;
class TNastaveni;
class TSerialDeviceDialog;
class TTestDialog;

// The link part shared by the register window and the connection window: name, IRC number,
// the link type with its three panels, the tools behind the buttons and the OK check. The
// register window adds the entry's own fields; the connection window is this part alone.
class TLinkDialog : public QDialog {
    Q_OBJECT
public:
    ~TLinkDialog() override;

    // The link fields into the controls and back.
    void SetLinkFields(const LinkFields &fields);
    LinkFields GetLinkFields() const;

    // COM number of COMEdit, 1..255, or -1.
    int GetComPort() const;
    // Right 8 (configuration) enables the listed controls; without it the window only shows.
    virtual void ApplyUserRights(bool configRight);

    void OKButtonClick();
    void TypKomComboClick();
    void COMUpDownClick();
    void COMEditChange();
    void NastavModemButtonClick();
    void NastavModemPCButtonClick();
    void TestButtonClick();
    void VyhledatButtonClick();
    void HledatModemButtonClick();
    // The device chooser for the COM number shown; the device line follows the choice.
    void COMDeviceButtonClick();
    // The device line: the device the COM number shown means and whether it is there.
    void UpdateDeviceLine();

    // Shows the window modally; tests answer it instead of a person.
    std::function<int(QDialog &)> RunModal;
    int Run();
    // How long a modem's answer may pause before it counts as complete; tests shorten it.
    int ModemAnswerGapMs = 200;
    // The main window's modem connection, for a link test over a modem: the session, dial
    // with the settings given, hang up. Unset, a test over a modem cannot dial, and without
    // the session there is no connection to test over.
    ModemSession *Modem = nullptr;
    std::function<void(const TNastaveni &)> DialModem;
    std::function<void()> HangUpModem;

    // The windows behind the tool buttons, made when first used and owned by this window.
    TTestDialog &TestDialog();
    THledatPoklDialog &SearchDialog();
    THledatModemDialog &ModemSearchDialog();
    TSerialDeviceDialog &DeviceDialog();

    QLineEdit *NazevEdit;
    QLineEdit *IRCEdit;
    QSpinBox *IRCUpDown;
    QGroupBox *GroupBox1;
    QComboBox *TypKomCombo;
    QWidget *COMPanel;
    QLineEdit *COMEdit;
    QSpinBox *COMUpDown;
    QPushButton *COMDeviceButton;
    QLabel *COMDeviceLabel;
    QComboBox *RychlostCombo;
    QComboBox *DatBituCombo;
    QComboBox *ParitaCombo;
    QComboBox *StopBitCombo;
    QLineEdit *TimeOutEdit;
    QWidget *ModemPanel;
    QLineEdit *ModemCisloEdit;
    QRadioButton *TonRadio;
    QRadioButton *PulzRadio;
    QWidget *TCPIPPanel;
    QLineEdit *IPAdresaEdit;
    QLineEdit *IPPortEdit;
    QLineEdit *IPTimeOutEdit;
    QLineEdit *IPOnlineProdlevaEdit;
    QPushButton *NastavModemButton;
    QPushButton *NastavModemPCButton;
    QPushButton *VyhledatButton;
    QPushButton *TestButton;
    QPushButton *HledatModemButton;
    QPushButton *OKButton;
    QPushButton *StornoButton;

protected:
    TLinkDialog(LinkDialogRules::Window window, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window's OK check; the first failure is shown and focused.
    virtual std::optional<LinkDialogRules::Finding> Validate() const = 0;
    virtual QWidget *FieldControl(LinkDialogRules::Field field) const;
    void Warn(const std::string &text);
    void showEvent(QShowEvent *event) override;
    // The layout row that holds the window's own fields, above the link group.
    QWidget *m_ownFields;
    QWidget *m_toolRow;
    // The column of the fields, the link group and the tools (above OK and Cancel).
    QVBoxLayout *m_bodyColumn = nullptr;

private:
    // The window as high as its fields need, as far as its screen has room below the title
    // bar; the fields scroll beyond that.
    void FitToScreen();
    void SetupModem(bool registerSide);
    // Shows the failed check and focuses its control; true when there was one.
    bool ShowFinding(const std::optional<LinkDialogRules::Finding> &finding);
    // Over the modem session's connection when modem is set, else over a port of the test's own.
    void RunTest(const TNastaveni &settings, ModemSession *modem);
    void TestOverModem(const TNastaveni &settings);
    int ModemStateNow() const;
    // The port and line parameters of fields into the port panel.
    void ShowPortFields(const LinkFields &fields);
    LinkDialogRules::Window m_window;
    TTestDialog *m_testDialog = nullptr;
    THledatPoklDialog *m_searchDialog = nullptr;
    THledatModemDialog *m_modemSearchDialog = nullptr;
    std::unique_ptr<SerialDeviceLine> m_deviceLine;
    bool m_configRight = true;
    QScrollArea *m_bodyScroll = nullptr;
};
