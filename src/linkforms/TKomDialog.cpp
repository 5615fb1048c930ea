#include "linkforms/TKomDialog.h"

#include "link/LinkProtocolRules.h"
#include "link/ModemSession.h"
#include "link/PortTransferLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "link/TransferDriver.h"
#include "link/TransferEngine.h"
#include "link/TransferOrder.h"
#include "link/TransferWindowTexts.h"
#include "linkforms/TChybyDialog.h"
#include "linkforms/TCompareDialog.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"
#include "widgets/ProgramWait.h"
#include "widgets/StandardIcon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString UiText(const std::string &cp1250)
{
    QString text = platform::ToQ(cp1250);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString LangText(int id)
{
    return platform::ToQ(LoadLangString(id));
}

// The real clock of a transfer the window drives. The only sleep left in a turn is the
// modem's recovery to data mode (seconds); the window goes on working meanwhile.
class WindowTransferClock : public SteadyTransferClock {
public:
    void Sleep(int ms) override { widgets::ProgramWait(ms); }
};

} // namespace

const widgets::WindowTexts &TKomDialog::LanguageTexts()
{
    // ui: 1401
    static const widgets::WindowTexts texts{.controls = {{"Label2", 255}}, .names = {{"StartButton", 1401}}};
    return texts;
}

TKomDialog::TKomDialog(ModemSession &modem, QWidget *parent) : QDialog(parent), m_modem(modem)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    COMImage = new QLabel(this);
    widgets::SetStandardPicture(*COMImage, QStyle::SP_ComputerIcon, 32);
    Modem1Image = new QLabel(this);
    widgets::SetStandardPicture(*Modem1Image, QStyle::SP_DriveNetIcon, 32);
    Modem2Image = new QLabel(this);
    widgets::SetStandardPicture(*Modem2Image, QStyle::SP_DriveNetIcon, 32);
    Modem1Image->hide();
    Modem2Image->hide();
    PopisLabel = new QLabel(this);
    PopisLabel->setWordWrap(true);
    top->addWidget(COMImage);
    top->addWidget(Modem1Image);
    top->addWidget(Modem2Image);
    top->addWidget(PopisLabel, 1);
    layout->addLayout(top);

    ChybyLabel = new QLabel(this);
    layout->addWidget(ChybyLabel);

    Panel1 = new QFrame(this);
    auto *panel1 = new QGridLayout(Panel1);
    panel1->setContentsMargins(0, 0, 0, 0);
    Popis1Label = new QLabel(Panel1);
    Popis1Label->setWordWrap(true);
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setRange(0, 100);
    StartButton = new QPushButton(Panel1);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    IRCPanel = new QFrame(Panel1);
    auto *irc = new QHBoxLayout(IRCPanel);
    irc->setContentsMargins(0, 0, 0, 0);
    Label2 = new QLabel(IRCPanel);
    Label2->setObjectName(QStringLiteral("Label2"));
    NetIDUpDown = new QSpinBox(IRCPanel);
    NetIDUpDown->setRange(0, 255);
    irc->addWidget(Label2);
    irc->addWidget(NetIDUpDown);
    panel1->addWidget(Popis1Label, 0, 0, 1, 2);
    panel1->addWidget(ProgressBar1, 1, 0, 1, 2);
    panel1->addWidget(StartButton, 2, 0);
    panel1->addWidget(IRCPanel, 2, 1);
    layout->addWidget(Panel1);

    Panel2 = new QFrame(this);
    auto *panel2 = new QVBoxLayout(Panel2);
    panel2->setContentsMargins(0, 0, 0, 0);
    Popis2Label = new QLabel(Panel2);
    // An interrupted transfer's summary takes several lines.
    Popis2Label->setWordWrap(true);
    ProgressBar2 = new QProgressBar(Panel2);
    ProgressBar2->setRange(0, 1);
    panel2->addWidget(Popis2Label);
    panel2->addWidget(ProgressBar2);
    layout->addWidget(Panel2);

    StornoButton = new QPushButton(this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(StornoButton);
    layout->addLayout(bottom);

    // Enter means the same in the send and the receive window, wherever the focus is: it starts
    // the transfer that waits for Start, and once that has ended it closes the window.
    StartButton->setAutoDefault(false);
    StornoButton->setAutoDefault(false);

    StartTimer = new QTimer(this);
    StartTimer->setSingleShot(true);
    StartTimer->setInterval(200);

    connect(StartButton, &QPushButton::clicked, this, [this] { Guarded([this] { StartButtonClick(); }); });
    connect(StornoButton, &QPushButton::clicked, this, [this] { Guarded([this] { StornoButtonClick(); }); });
    connect(StartTimer, &QTimer::timeout, this, [this] { Guarded([this] { StartTimerTimer(); }); });


    m_mainTitle = LoadLangString(236);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    StornoButton->setText(LangText(136));
    resize(420, sizeHint().height());
}

TKomDialog::~TKomDialog()
{
    // The engine talks to this window; it goes first.
    m_driver.reset();
}

TransferResults TKomDialog::Run(const TransferOrder &order, const TNastaveni &settings)
{
    Prepare(order, settings);
    exec();
    // The files are the caller's and may go with their set; nothing later reads them here.
    m_order.Files.clear();
    return m_results;
}

void TKomDialog::Prepare(const TransferOrder &order, const TNastaveni &settings)
{
    m_order = order;
    m_settings = &settings;
    m_silentProgress = false;
    m_firstActivation = true;
    m_stornoRequest = false;
    // Until a transfer runs, its results are those of none: nothing finished, the order's
    // model code (the one a caller without its own takes over for its next order).
    m_results = TransferResults{};
    m_results.ModelCode = order.ModelCode;
    m_results.Irc = order.Irc;

    ChybyLabel->clear();
    Popis1Label->clear();
    Popis2Label->clear();
    ProgressBar1->setRange(0, std::max(1, static_cast<int>(order.Files.size())));
    ProgressBar1->setValue(0);
    ProgressBar2->setRange(0, 1);
    ProgressBar2->setValue(0);
    StartButton->setEnabled(true);
    StartButton->setDefault(true);
    StornoButton->setText(LangText(136));
    StornoButton->show();
    Panel1->show();
    ShowLinkImages(m_modem.DataLinkUp());
    // Outside an IRC net the id is not asked for; the order's id still goes with the job.
    IRCPanel->setVisible(settings.IRC);
    NetIDUpDown->setValue(order.Irc);
    ApplyTexts();
}

ITransferUi &TKomDialog::ShowSilentProgress(const QString &caption)
{
    m_silentProgress = true;
    // The window runs nothing itself when it shows.
    m_firstActivation = false;
    m_stornoRequest = false;
    ChybyLabel->clear();
    Popis1Label->clear();
    Popis2Label->clear();
    ProgressBar2->setRange(0, 1);
    ProgressBar2->setValue(0);
    StornoButton->hide();
    ApplyTexts();
    setWindowTitle(caption);
    show();
    return *this;
}

bool TKomDialog::IsResetTransfer() const
{
    return !m_order.Files.empty() && m_order.Files.front() != nullptr && m_order.Files.front()->ResetFlag;
}

bool TKomDialog::ModelCodeMatches(int code) const
{
    return ::ModelCodeMatches(m_order.ModelName, m_order.Codes.MeridanMode, code);
}

void TKomDialog::ApplyTexts()
{
    const bool silent = Silent();
    const TransferWindowTexts texts =
        TransferWindowTexts::For(silent, m_order.SendMode, IsResetTransfer(), m_order.AutoStart && !m_silentProgress,
                                 static_cast<int>(m_order.Files.size()));
    setWindowTitle(UiText(texts.Caption));
    PopisLabel->setText(UiText(texts.Popis));
    if (silent) {
        // Only the record progress stays; the window shrinks around it.
        Panel1->hide();
        adjustSize();
    } else {
        StartButton->setText(UiText(texts.StartText));
        // From now on the button is announced by what it starts.
        StartButton->setAccessibleName(StartButton->text());
    }
}

void TKomDialog::ShowLinkImages(bool modem)
{
    COMImage->setVisible(!modem);
    Modem1Image->setVisible(modem);
    Modem2Image->setVisible(modem);
}

void TKomDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TKomDialog::hideEvent(QHideEvent *event)
{
    // Closed before its automatic start (Escape, the close button): the transfer would start
    // afterwards on files its caller no longer holds, with no window to show or stop it.
    StartTimer->stop();
    QDialog::hideEvent(event);
}

void TKomDialog::FormActivate()
{
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    if (Silent()) {
        StornoButton->hide();
        ApplyTexts();
    }
    if (m_order.AutoStart)
        StartTimer->start();
}

void TKomDialog::StartTimerTimer()
{
    StartTimer->stop();
    StartButtonClick();
}

TransferJob TKomDialog::MakeJob() const
{
    // The user may change the network id the window shows before Start.
    TransferOrder order = m_order;
    order.Irc = NetIDUpDown->value();
    return MakeTransferJob(order, m_settings);
}

void TKomDialog::StartButtonClick()
{
    if (m_busy)
        return;
    m_stornoRequest = false;
    m_results = TransferResults{};
    m_results.ModelCode = m_order.ModelCode;
    StartButton->setEnabled(false);
    StornoButton->setText(LangText(135));
    m_busy = true;

    try {
        const TNastaveni noSettings;
        const TNastaveni &settings = m_settings ? *m_settings : noSettings;
        std::unique_ptr<ITransferLink> link =
            m_linkFactory ? m_linkFactory(settings) : std::make_unique<PortTransferLink>(settings, m_modem);
        ShowLinkImages(link->Kind() == LinkKind::Modem);
        if (m_clock == nullptr)
            m_ownClock = std::make_unique<WindowTransferClock>();
        ITransferUi *ui = this;
        m_driver = std::make_unique<TransferDriver>(std::move(link), m_clock ? *m_clock : *m_ownClock, ui);
        // A clock of a test's own lets its time pass at once.
        m_driver->SetPausesOnClock(m_clock != nullptr);
        // The first turn comes from the event loop, like every later one.
        m_driver->Start(MakeJob(), [this](TransferResults results) {
            Guarded([this, &results] {
                // The driver knows no network id of its own.
                if (results.FailureCode == 10 && results.Irc == 0)
                    results.Irc = NetIDUpDown->value();
                FinishTransfer(std::move(results));
            });
        });
    } catch (const std::exception &e) {
        FinishTransfer(FailedResults(e.what()));
    }
}

TransferResults TKomDialog::FailedResults(const std::string &message) const
{
    // The engine reports what the link and the register do; anything else still ends the
    // transfer as a failure, and the window does not stay busy.
    TransferResults results;
    results.FailureMessage = message;
    results.FailureCode = 10;
    results.ErrorCount = 1;
    results.ErrorText = message + "\r";
    results.Irc = NetIDUpDown->value();
    // Nothing went.
    results.Interrupted = true;
    results.Files = NoFileReached(m_order.Files);
    return results;
}

void TKomDialog::FinishTransfer(TransferResults results)
{
    // Its own callback may be on the stack.
    if (m_driver)
        m_driver.release()->deleteLater();
    m_ownClock.reset();

    const bool silent = Silent();
    m_busy = false;
    m_results = std::move(results);
    StornoButton->setText(LangText(136));
    StornoButton->setDefault(true);
    if (!silent && TransferWindowTexts::NeedsSummary(m_results))
        ShowSummary();

    if (!silent && !m_results.FailureMessage.empty())
        widgets::ShowWarning(this, windowTitle(), UiText(LoadLangString(323) + " " + m_results.FailureMessage));
    if (!silent && (m_results.ErrorCount >= 1 || m_results.DataErrorCount >= 1)) {
        TChybyDialog errors(this);
        errors.SetText(m_results.ErrorText + "\r\r" + m_results.DataErrorText);
        errors.exec();
    }
    if (m_order.CompareMode && !silent) {
        TCompareDialog compare(this);
        compare.SetResult(m_results.Compare);
        compare.exec();
    }
    if ((m_order.AutoStart && m_results.Finished) || silent)
        done(1);
    emit TransferFinished();
}

void TKomDialog::ShowSummary()
{
    // The last progress would say a table is still going; the window says what went instead.
    const TransferWindowTexts::Summary summary = TransferWindowTexts::Interrupted(m_results, m_order.SendMode);
    Popis1Label->setText(UiText(summary.Popis1));
    Popis2Label->setText(UiText(summary.Popis2));
    const auto whole = std::count_if(m_results.Files.begin(), m_results.Files.end(), [](const FileOutcome &file) {
        return file.Outcome == FileOutcome::Kind::Whole;
    });
    ProgressBar1->setValue(std::min(static_cast<int>(whole), ProgressBar1->maximum()));
    const auto cut = std::find_if(m_results.Files.begin(), m_results.Files.end(), [](const FileOutcome &file) {
        return file.Outcome == FileOutcome::Kind::Broken && file.Records > 0;
    });
    if (cut != m_results.Files.end() && cut->RecordMax > 0) {
        ProgressBar2->setRange(0, cut->RecordMax);
        ProgressBar2->setValue(std::min(cut->Records, cut->RecordMax));
    } else if (cut == m_results.Files.end()) {
        ProgressBar2->setRange(0, 1);
        ProgressBar2->setValue(0);
    }
    // A window does not grow by itself for labels that wrap onto more lines: the summary would
    // be squeezed over the bars and cut off at the bottom. The window grows by the lines the
    // labels lack at their width (read from the labels, not from layouts that cache the old text).
    int missing = 0;
    for (const QLabel *label : {Popis1Label, Popis2Label})
        missing += std::max(0, label->heightForWidth(label->width()) - label->height());
    if (missing > 0)
        resize(width(), height() + missing);
}

void TKomDialog::StornoButtonClick()
{
    if (m_busy)
        m_stornoRequest = true;
    else
        done(1);
}

void TKomDialog::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TKomDialog::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void TKomDialog::ShowProgress(const TransferProgress &progress)
{
    Popis1Label->setText(UiText(progress.Popis1));
    Popis2Label->setText(UiText(progress.Popis2));
    if (!progress.Chyby.empty())
        ChybyLabel->setText(UiText(progress.Chyby));
    ProgressBar1->setRange(0, std::max(1, progress.FileCount));
    ProgressBar1->setValue(std::min(progress.FilesDone, ProgressBar1->maximum()));
    ProgressBar2->setRange(0, std::max(1, progress.RecordMax));
    ProgressBar2->setValue(std::min(progress.Records, ProgressBar2->maximum()));
}

bool TKomDialog::AskYesNo(const std::string &text)
{
    return widgets::ShowMessage(this, {QMessageBox::Warning, platform::ToQ(m_mainTitle), UiText(text),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) ==
           QMessageBox::Yes;
}

void TKomDialog::Warn(const std::string &text)
{
    widgets::ShowWarning(this, platform::ToQ(m_mainTitle), UiText(text));
}

template <typename F> void TKomDialog::Guarded(F &&slot)
{
    try {
        slot();
    } catch (const std::exception &e) {
        m_busy = false;
        widgets::ShowError(this, windowTitle(), platform::ToQ(e.what()));
    } catch (...) {
        m_busy = false;
        widgets::ShowError(this, windowTitle(), QStringLiteral("?"));
    }
}

void TKomDialog::Pump()
{
    // A transfer that runs elsewhere (a closure's) shows its progress here; painted at once,
    // nothing else is handled in its middle.
    repaint();
}
