#include "linkforms/TKomDialog.h"

#include "link/LinkProtocolRules.h"
#include "link/PortTransferLink.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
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

QString Lang(int id)
{
    return platform::ToQ(LoadLangString(id));
}

} // namespace

const widgets::WindowTexts &TKomDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{.controls = {{"Label2", 255}}};
    return texts;
}

TKomDialog::TKomDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    COMImage = new QLabel(this);
    COMImage->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    Modem1Image = new QLabel(this);
    Modem1Image->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    Modem2Image = new QLabel(this);
    Modem2Image->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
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
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setRange(0, 100);
    StartButton = new QPushButton(Panel1);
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

    StartTimer = new QTimer(this);
    StartTimer->setSingleShot(true);
    StartTimer->setInterval(200);

    connect(StartButton, &QPushButton::clicked, this, [this] { Guarded([this] { StartButtonClick(); }); });
    connect(StornoButton, &QPushButton::clicked, this, [this] { Guarded([this] { StornoButtonClick(); }); });
    connect(StartTimer, &QTimer::timeout, this, [this] { Guarded([this] { StartTimerTimer(); }); });

    MainTitle = LoadLangString(236);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    StornoButton->setText(Lang(136));
    resize(420, sizeHint().height());
}

TKomDialog::~TKomDialog() = default;

void TKomDialog::SetupTransfer(const TSoubory &fileSet)
{
    const TransferSetCodes codes = TransferSetCodes::Of(fileSet);
    MeridanMode = codes.MeridanMode;
    HighestModelCode = MeridanMode ? 8 : 23;
    EnqCode = codes.EnqCode;
    DrqCode = codes.DrqCode;
    DtxCode = codes.DtxCode;
    Fiscal = codes.Fiscal;

    const TransferOptions defaults;
    ContinueOnError = defaults.ContinueOnError;
    SendAllRows = defaults.SendAllRows;
    PluUpdateMode = defaults.PluUpdateMode;
    JournalLineLimit = defaults.JournalLineLimit;
    AllowReset17 = defaults.AllowReset17;
    ShortTimeoutTags = defaults.ShortTimeoutTags;
    AskKeyNotOff = defaults.AskKeyNotOff;
    KeyOffRequirement = defaults.KeyOffRequirement;
    Silent = defaults.Silent;
    FirstActivation = true;
    StornoRequest = false;
    Finished = false;
    ErrorCount = 0;
    ErrorText.clear();
    DataErrorCount = 0;
    DataErrorText.clear();
    KeyPosition = "?";
    m_compare.clear();

    ChybyLabel->clear();
    Popis1Label->clear();
    Popis2Label->clear();
    ProgressBar1->setRange(0, std::max(1, static_cast<int>(TransferList.size())));
    ProgressBar1->setValue(0);
    ProgressBar2->setRange(0, 1);
    ProgressBar2->setValue(0);
    StartButton->setEnabled(true);
    StornoButton->setText(Lang(136));
    StornoButton->show();
    Panel1->show();
    ShowLinkImages(ModemState == ModemConnected && ModemPort && ModemPort->IsOpen());
    if (Settings && Settings->IRC) {
        IRCPanel->show();
    } else {
        IRCPanel->hide();
        NetIDUpDown->setValue(0);
    }
    ApplyTexts();
}

ITransferUi &TKomDialog::ShowSilentProgress(const QString &caption)
{
    Silent = true;
    AutoStart = false;
    // The window runs nothing itself when it shows.
    FirstActivation = false;
    StornoRequest = false;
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
    return !TransferList.empty() && TransferList.front() != nullptr && TransferList.front()->ResetFlag;
}

bool TKomDialog::ModelCodeMatches(int code) const
{
    return ::ModelCodeMatches(ModelName, MeridanMode, code);
}

void TKomDialog::ApplyTexts()
{
    const TransferWindowTexts texts = TransferWindowTexts::For(Silent, SendMode, IsResetTransfer(), AutoStart,
                                                               static_cast<int>(TransferList.size()));
    setWindowTitle(UiText(texts.Caption));
    PopisLabel->setText(UiText(texts.Popis));
    if (Silent) {
        // Only the record progress stays; the window shrinks around it.
        Panel1->hide();
        adjustSize();
    } else {
        StartButton->setText(UiText(texts.StartText));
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

void TKomDialog::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;
    if (Silent) {
        StornoButton->hide();
        ApplyTexts();
    }
    if (AutoStart)
        StartTimer->start();
}

void TKomDialog::StartTimerTimer()
{
    StartTimer->stop();
    StartButtonClick();
}

TransferJob TKomDialog::MakeJob() const
{
    TransferOrder order;
    order.Files = TransferList;
    order.SendMode = SendMode;
    order.ModelName = ModelName;
    order.ModelCode = ModelCode;
    order.Codes = {MeridanMode, Fiscal, EnqCode, DrqCode, DtxCode};
    order.Irc = NetIDUpDown->value();
    order.CompareMode = CompareMode;
    order.Options = {ContinueOnError, SendAllRows,   PluUpdateMode,     JournalLineLimit, AllowReset17,
                     ShortTimeoutTags, AskKeyNotOff, KeyOffRequirement, Silent};
    return MakeTransferJob(order, Settings);
}

void TKomDialog::StartButtonClick()
{
    if (Busy)
        return;
    Finished = false;
    ErrorCount = 0;
    DataErrorCount = 0;
    StornoRequest = false;
    ErrorText.clear();
    DataErrorText.clear();
    KeyPosition = "?";
    m_compare.clear();
    StartButton->setEnabled(false);
    StornoButton->setText(Lang(135));
    Busy = true;

    TransferResults results;
    try {
        const TNastaveni noSettings;
        const TNastaveni &settings = Settings ? *Settings : noSettings;
        std::unique_ptr<ITransferLink> link =
            LinkFactory ? LinkFactory(settings) : std::make_unique<PortTransferLink>(settings);
        ShowLinkImages(link->Kind() == LinkKind::Modem);
        SteadyTransferClock steadyClock;
        TransferEngine engine(*link, Clock ? *Clock : steadyClock, this);
        results = engine.Run(MakeJob());
    } catch (const std::exception &e) {
        // The engine reports what the link and the register do; anything else still ends the
        // transfer as a failure, and the window does not stay busy.
        results = TransferResults{};
        results.FailureMessage = e.what();
        results.FailureCode = 10;
        results.ErrorCount = 1;
        results.ErrorText = std::string(e.what()) + "\r";
        if (Silent && LastKomErrorCode == 0)
            LastKomErrorCode = results.FailureCode;
    }
    Busy = false;

    Finished = results.Finished;
    ErrorCount = results.ErrorCount;
    ErrorText = results.ErrorText;
    DataErrorCount = results.DataErrorCount;
    DataErrorText = results.DataErrorText;
    KeyPosition = results.KeyPosition;
    ModelCode = results.ModelCode;
    m_compare = results.Compare;
    StornoButton->setText(Lang(136));

    if (!Silent && !results.FailureMessage.empty())
        widgets::ShowWarning(this, windowTitle(), UiText(LoadLangString(323) + " " + results.FailureMessage));
    if (!Silent && (ErrorCount >= 1 || DataErrorCount >= 1)) {
        TChybyDialog errors(this);
        errors.SetText(ErrorText + "\r\r" + DataErrorText);
        errors.exec();
    }
    if (CompareMode && !Silent) {
        TCompareDialog compare(this);
        compare.SetResult(m_compare);
        compare.exec();
    }
    if ((AutoStart && Finished) || Silent)
        done(1);
}

void TKomDialog::StornoButtonClick()
{
    if (Busy)
        StornoRequest = true;
    else
        done(1);
}

void TKomDialog::closeEvent(QCloseEvent *event)
{
    if (Busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TKomDialog::reject()
{
    if (!Busy)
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
    return widgets::ShowMessage(this, {QMessageBox::Warning, platform::ToQ(MainTitle), UiText(text),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) ==
           QMessageBox::Yes;
}

void TKomDialog::Warn(const std::string &text)
{
    widgets::ShowWarning(this, platform::ToQ(MainTitle), UiText(text));
}

template <typename F> void TKomDialog::Guarded(F &&slot)
{
    try {
        slot();
    } catch (const std::exception &e) {
        Busy = false;
        widgets::ShowError(this, windowTitle(), platform::ToQ(e.what()));
    } catch (...) {
        Busy = false;
        widgets::ShowError(this, windowTitle(), QStringLiteral("?"));
    }
}

void TKomDialog::Pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
