#pragma once

#include "link/ITransferLink.h"
#include "link/RegisterLinkProtocol.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class TNastaveni;
class TSoubor;
class TSoubory;

// The transfer window: reads the register files of a list from the register or sends them to
// it. The caller fills the fields, calls SetupTransfer with the file set, sets the optional
// fields and either shows the window modally or, silent, calls StartButtonClick; afterwards it
// reads the results. The protocol runs in TransferEngine; the window shows its progress, asks
// the user where the protocol needs it and keeps itself open while a transfer runs. The list,
// its files and the settings belong to the caller. Texts are code page 1250.
class TKomDialog : public QDialog, private ITransferUi {
    Q_OBJECT

public:
    explicit TKomDialog(QWidget *parent = nullptr);
    // The fixed texts; the captions of a transfer follow the transfer (ApplyTexts).
    static const widgets::WindowTexts &LanguageTexts();
    ~TKomDialog() override;

    // --- Set by the caller before SetupTransfer ---
    std::vector<TSoubor *> TransferList; // in transfer order
    bool SendMode = false;
    bool AutoStart = false;
    TNastaveni *Settings = nullptr;
    std::string ModelName;
    std::int32_t ModelCode = 0; // send: the set's model code; a receive leaves the register's

    // --- Set by SetupTransfer from the file set ---
    bool MeridanMode = false;
    std::int32_t HighestModelCode = 23;
    std::uint8_t EnqCode = 0;
    std::uint8_t DrqCode = 0;
    std::uint8_t DtxCode = 0;
    bool Fiscal = false; // the set's fiscal flag

    // --- Reset by SetupTransfer; the caller may set them afterwards ---
    bool ContinueOnError = true;
    bool SendAllRows = true;
    bool PluUpdateMode = false;
    std::int32_t JournalLineLimit = -1;
    bool AllowReset17 = false;
    std::string ShortTimeoutTags;
    bool AskKeyNotOff = false;
    std::string KeyOffRequirement;
    bool Silent = false;

    // --- State and results ---
    bool Busy = false;
    bool FirstActivation = false;
    bool StornoRequest = false;
    bool Finished = false;
    int ErrorCount = 0;
    std::string ErrorText;
    int DataErrorCount = 0;
    std::string DataErrorText;
    std::string KeyPosition = "?";

    // Title of the message boxes that the main window would title itself.
    std::string MainTitle;

    // Tests put a link and a clock of their own here; by default the transfer opens the port
    // the settings name (or uses the modem connection) and runs on the real clock.
    std::function<std::unique_ptr<ITransferLink>(const TNastaveni &settings)> LinkFactory;
    ITransferClock *Clock = nullptr;

    // --- Controls ---
    QLabel *COMImage;
    QLabel *Modem1Image;
    QLabel *Modem2Image;
    QLabel *PopisLabel;
    QLabel *ChybyLabel;
    QFrame *Panel1;
    QLabel *Popis1Label;
    QPushButton *StartButton;
    QProgressBar *ProgressBar1;
    QFrame *IRCPanel;
    QLabel *Label2;
    QSpinBox *NetIDUpDown; // the register's number in the IRC net, 0..255
    QFrame *Panel2;
    QLabel *Popis2Label;
    QProgressBar *ProgressBar2;
    QPushButton *StornoButton;
    QTimer *StartTimer;

    // Mode and command bytes from the set; resets the fields, texts and controls.
    void SetupTransfer(const TSoubory &fileSet);
    bool IsResetTransfer() const;
    bool ModelCodeMatches(int code) const;
    // The whole transfer; returns when it has ended and its errors have been shown.
    void StartButtonClick();
    void StornoButtonClick();
    // The engine's job that Start runs from the fields as they stand.
    TransferJob MakeJob() const;
    // The window as the progress of a silent transfer that runs elsewhere (a closure's): the
    // record progress only, Storno hidden, the given caption; shown without waiting and
    // without a transfer of its own. The returned sink feeds it; hide the window when that
    // transfer has ended.
    ITransferUi &ShowSilentProgress(const QString &caption);
    // The differences of the last compare transfer.
    const std::vector<CompareNode> &CompareResult() const { return m_compare; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void StartTimerTimer();
    void ApplyTexts();
    void ShowLinkImages(bool modem);
    // Runs a slot's work; a failure shows in an error box and never leaves the slot.
    template <typename F> void Guarded(F &&slot);

    // ITransferUi
    void ShowProgress(const TransferProgress &progress) override;
    bool AskYesNo(const std::string &text) override;
    void Warn(const std::string &text) override;
    void Pump() override;
    bool StornoRequested() override { return StornoRequest; }

    std::vector<CompareNode> m_compare;
};
