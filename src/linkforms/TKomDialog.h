#pragma once

#include "link/ITransferLink.h"
#include "link/RegisterLinkProtocol.h"
#include "link/TransferOrder.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class ModemSession;
class TransferDriver;
class TNastaveni;
class TSoubor;
class TSoubory;

// The transfer window: reads the register files of an order from the register or sends them
// to it. The caller builds one TransferOrder and hands it to Run, which shows the window
// modally (the transfer starts with Start, or at once when the order says AutoStart) and
// returns the transfer's results. The protocol runs in TransferEngine, which the window drives
// from its event loop (the port's notifier and a timer; no nested event loop); the window shows
// its progress, asks the user where the protocol needs it and keeps itself open while a
// transfer runs. The order's files and the settings belong to the caller. Texts are code page
// 1250.

class TKomDialog : public QDialog, private ITransferUi {
    Q_OBJECT

public:
    using LinkFactory = std::function<std::unique_ptr<ITransferLink>(const TNastaveni &settings)>;

    // The transfers go over the modem session's connection while it is up; the session must
    // outlive the window.
    explicit TKomDialog(ModemSession &modem, QWidget *parent = nullptr);
    // The fixed texts; the captions of a transfer follow the transfer (ApplyTexts).
    static const widgets::WindowTexts &LanguageTexts();
    ~TKomDialog() override;

    // Shows the window for the order and returns when it is closed: the results of the
    // transfer, or, when none was started, results with the order's model code and nothing
    // finished. settings must outlive the call.
    TransferResults Run(const TransferOrder &order, const TNastaveni &settings);
    // What Run does before it shows the window: the order's texts, progress and network id in
    // the controls, the results of the last transfer cleared. A caller that shows the window
    // itself (or starts at once with StartButtonClick) begins here.
    void Prepare(const TransferOrder &order, const TNastaveni &settings);
    // The order being run and the results of the last transfer.
    const TransferOrder &Order() const { return m_order; }
    const TransferResults &Results() const { return m_results; }
    bool IsBusy() const { return m_busy; }

    bool IsResetTransfer() const;
    bool ModelCodeMatches(int code) const;
    // Starts the transfer and returns; TransferFinished comes when it has ended and its
    // errors have been shown. Nothing happens while a transfer runs.
    void StartButtonClick();
    void StornoButtonClick();
    // The engine's job that Start runs: the order with the network id the window shows.
    TransferJob MakeJob() const;
    // The window as the progress of a silent transfer that runs elsewhere (a closure's): the
    // record progress only, Storno hidden, the given caption; shown without waiting and
    // without a transfer of its own. The returned sink feeds it; hide the window when that
    // transfer has ended.
    ITransferUi &ShowSilentProgress(const QString &caption);
    // The differences of the last compare transfer.
    const std::vector<CompareNode> &CompareResult() const { return m_results.Compare; }

    // Tests put a link and a clock of their own here; by default the transfer opens the port
    // the settings name (or uses the modem session's connection) and runs on the real clock.
    void SetLinkFactory(LinkFactory factory) { m_linkFactory = std::move(factory); }
    void SetClock(ITransferClock *clock) { m_clock = clock; }
    // Title of the questions and warnings the transfer asks; the product name by default.
    void SetMainTitle(std::string title) { m_mainTitle = std::move(title); }

signals:
    // The transfer Start began has ended; Results() holds what it left.
    void TransferFinished();

public:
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

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormActivate();
    void StartTimerTimer();
    void ApplyTexts();
    void ShowLinkImages(bool modem);
    // A silent order, or the progress of a transfer that runs elsewhere: no questions, no boxes.
    bool Silent() const { return m_order.Options.Silent || m_silentProgress; }
    // Runs a slot's work; a failure shows in an error box and never leaves the slot.
    template <typename F> void Guarded(F &&slot);
    void FinishTransfer(TransferResults results);
    // Popis1/Popis2 and the bars of a transfer that ended before its list or with a broken table:
    // what went and what not.
    void ShowSummary();
    // The results of a transfer that failed outside the protocol.
    TransferResults FailedResults(const std::string &message) const;

    // ITransferUi
    void ShowProgress(const TransferProgress &progress) override;
    bool AskYesNo(const std::string &text) override;
    void Warn(const std::string &text) override;
    void Pump() override;
    bool StornoRequested() override { return m_stornoRequest; }

    ModemSession &m_modem;
    TransferOrder m_order;
    const TNastaveni *m_settings = nullptr;
    TransferResults m_results;
    // Shown as the progress of a transfer that runs elsewhere (ShowSilentProgress).
    bool m_silentProgress = false;
    bool m_busy = false;
    bool m_firstActivation = false;
    bool m_stornoRequest = false;
    // Title of the message boxes that the main window would title itself.
    std::string m_mainTitle;
    LinkFactory m_linkFactory;
    ITransferClock *m_clock = nullptr;
    // The running transfer: its clock, and the driver that owns its link and engine.
    std::unique_ptr<ITransferClock> m_ownClock;
    std::unique_ptr<TransferDriver> m_driver;
};
