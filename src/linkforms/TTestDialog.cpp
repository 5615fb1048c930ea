/*
 * Runs a repeated link test with the register, over a port of its own or over the port of a modem
 * session, counting tests, successes and failures and animating the link picture. Prepare takes
 * the settings, an optional modem and the net id, and picks which pictures show; Run then shows
 * the window. Start opens the own port unless a modem is used and starts a 100 ms timer. Each tick
 * runs one LinkTest::Exchange whose state callback drives ShowState. Delay pauses through
 * ProgramWait, so the event loop keeps running during the animation; m_inStep and m_running guard
 * against a second exchange and allow Stop to arrive mid-exchange.
 */
#include "linkforms/TTestDialog.h"

#include "link/ModemSession.h"
#include "link/SerialDeviceChoice.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "linkforms/LinkPictures.h"
#include "linkforms/TSerialDeviceDialog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"
#include "widgets/ProgramWait.h"
#include "widgets/WindowTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

using platform::ToQ;

// The object name is how LanguageTexts finds the control for its text.
QLabel *NamedLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Frame labels stay hidden; they only hold pictures that ShowFrame copies into DratImage.
QLabel *Frame(QWidget *parent, const char *name, LinkPictures::Line line)
{
    QLabel *label = NamedLabel(parent, name);
    label->setPixmap(LinkPictures::LinePicture(line));
    label->hide();
    return label;
}

// UI 261 with the port number and the cause.
std::string CannotOpenText(int port, const std::string &cause)
{
    // Only the first "%d" and the first "%s" are replaced, with the port number and the cause; a
    // missing placeholder leaves that value out.
    std::string text = LoadLangString(261);
    if (const size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(port));
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, cause);
    return text;
}

} // namespace

TTestDialog::TTestDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestDialog"));
    COMImage = NamedLabel(this, "COMImage");
    COMImage->setPixmap(LinkPictures::ComPort());
    NetImage = NamedLabel(this, "NetImage");
    NetImage->setPixmap(LinkPictures::Network());
    NetImage->hide();
    Modem1Image = NamedLabel(this, "Modem1Image");
    Modem1Image->setPixmap(LinkPictures::Modem());
    Modem2Image = NamedLabel(this, "Modem2Image");
    Modem2Image->setPixmap(LinkPictures::Modem());
    DratImage = NamedLabel(this, "DratImage");
    // Fixed to the frame size so swapping frames never shifts the layout.
    DratImage->setFixedSize(LinkPictures::LinePicture(LinkPictures::Idle).size());
    Stav0Image = Frame(this, "Stav0Image", LinkPictures::Idle);
    Stav1aImage = Frame(this, "Stav1aImage", LinkPictures::Probe1);
    Stav1bImage = Frame(this, "Stav1bImage", LinkPictures::Probe2);
    Stav1cImage = Frame(this, "Stav1cImage", LinkPictures::Probe3);
    Stav3Image = Frame(this, "Stav3Image", LinkPictures::Waiting);
    Stav4Image = Frame(this, "Stav4Image", LinkPictures::Error);
    PrubehLabel = NamedLabel(this, "PrubehLabel");
    PrubehLabel->setAlignment(Qt::AlignCenter);
    PrubehLabel->setMinimumHeight(fontMetrics().height() + 4);
    PokladnaLabel = NamedLabel(this, "PokladnaLabel");
    DeviceLabel = NamedLabel(this, "DeviceLabel");
    DeviceLabel->setAlignment(Qt::AlignCenter);
    DeviceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DeviceLabel->setWordWrap(true);
    DeviceLabel->setMinimumHeight(2 * DeviceLabel->fontMetrics().lineSpacing());
    CelkemLabel = NamedLabel(this, "CelkemLabel");
    UspLabel = NamedLabel(this, "UspLabel");
    NeuspLabel = NamedLabel(this, "NeuspLabel");
    ChybaLabel = NamedLabel(this, "ChybaLabel");
    ChybaLabel->setMinimumHeight(2 * fontMetrics().height() + 4);
    ChybaLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    NetIDEdit = new QLineEdit(this);
    NetIDEdit->setObjectName(QStringLiteral("NetIDEdit"));
    // Three digits only, so values up to 999 can be typed, but only 0–255 reach the spin box.
    NetIDEdit->setMaxLength(3);
    NetIDEdit->setFixedWidth(50);
    NetIDEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), NetIDEdit));
    NetIDUpDown = new QSpinBox(this);
    NetIDUpDown->setObjectName(QStringLiteral("NetIDUpDown"));
    NetIDUpDown->setRange(0, 255);
    // Narrow enough to show just the arrows beside the edit.
    NetIDUpDown->setFixedWidth(20);
    ZEFAMeridanCombo = new QComboBox(this);
    ZEFAMeridanCombo->setObjectName(QStringLiteral("ZEFAMeridanCombo"));
    ZEFAMeridanCombo->addItems({QStringLiteral("ECR ZEFA"), QStringLiteral("ECR MERIDAN")});
    StartButton = new QPushButton(this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StopButton = new QPushButton(this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    ZavritButton = new QPushButton(this);
    ZavritButton->setObjectName(QStringLiteral("ZavritButton"));
    TestTimer = new QTimer(this);
    TestTimer->setObjectName(QStringLiteral("TestTimer"));
    TestTimer->setInterval(100);

    auto *layout = new QVBoxLayout(this);
    auto *picture = new QHBoxLayout;
    picture->addStretch(1);
    picture->addWidget(COMImage);
    picture->addWidget(NetImage);
    picture->addWidget(Modem1Image);
    picture->addWidget(DratImage);
    picture->addWidget(Modem2Image);
    picture->addStretch(1);
    layout->addLayout(picture);
    layout->addWidget(PrubehLabel);
    layout->addWidget(DeviceLabel);
    auto *grid = new QGridLayout;
    grid->addWidget(NamedLabel(this, "Label1"), 0, 0);
    grid->addWidget(PokladnaLabel, 0, 1, 1, 3);
    grid->addWidget(NamedLabel(this, "Label2"), 1, 0);
    auto *irc = new QHBoxLayout;
    irc->addWidget(NetIDEdit);
    irc->addWidget(NetIDUpDown);
    irc->addSpacing(12);
    irc->addWidget(ZEFAMeridanCombo);
    irc->addStretch(1);
    grid->addLayout(irc, 1, 1, 1, 3);
    grid->addWidget(NamedLabel(this, "Label3"), 2, 0);
    grid->addWidget(CelkemLabel, 2, 1);
    grid->addWidget(NamedLabel(this, "Label4"), 3, 0);
    grid->addWidget(UspLabel, 3, 1);
    grid->addWidget(NamedLabel(this, "Label5"), 4, 0);
    grid->addWidget(NeuspLabel, 4, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    layout->addWidget(ChybaLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(StartButton);
    buttons->addWidget(StopButton);
    buttons->addStretch(1);
    buttons->addWidget(ZavritButton);
    layout->addLayout(buttons);
    for (QLabel *frame : {Stav0Image, Stav1aImage, Stav1bImage, Stav1cImage, Stav3Image, Stav4Image})
        layout->addWidget(frame);

    // The steps of the test are shown one after another; the window goes on working between them.
    Delay = [](int ms) { widgets::ProgramWait(ms); };
    connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { StopButtonClick(); });
    connect(ZavritButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(TestTimer, &QTimer::timeout, this, [this] { TestTimerTimer(); });
    // The two handlers keep edit and spin box in step. Each sets the other only on a real change,
    // so they do not loop; typing 300 leaves the spin box at its previous value.
    connect(NetIDUpDown, &QSpinBox::valueChanged, this, [this](int v) {
        if (NetIDEdit->text() != QString::number(v))
            NetIDEdit->setText(QString::number(v));
    });
    connect(NetIDEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (ok && v >= 0 && v <= 255)
            NetIDUpDown->setValue(v);
    });
    NetIDEdit->setText(QStringLiteral("0"));
    StopButton->setEnabled(false);
    DratImage->hide();
    // State 0 clears the progress text and shows the idle frame with no pause.
    ShowState(0);
    ApplyLanguage();
}

TTestDialog::~TTestDialog() = default;

const widgets::WindowTexts &TTestDialog::LanguageTexts()
{
    // ui: 136, 253-260, 1330
    static const widgets::WindowTexts texts{.caption = 253,
                                            .controls = {{"Label1", 254},
                                                         {"Label2", 255},
                                                         {"Label3", 256},
                                                         {"Label4", 257},
                                                         {"Label5", 258},
                                                         {"StartButton", 259},
                                                         {"StopButton", 260},
                                                         {"ZavritButton", 136}},
                                            .buddies = {{"Label2", "NetIDEdit"}},
                                            .names = {{"NetIDUpDown", 255}, {"ZEFAMeridanCombo", 1330}}};
    return texts;
}

void TTestDialog::ApplyLanguage() { widgets::ApplyWindowTexts(*this, LanguageTexts()); }

int TTestDialog::Run() { return RunModal ? RunModal(*this) : exec(); }

void TTestDialog::Prepare(const TNastaveni *settings, ModemSession *modem, int irc)
{
    m_settings = settings;
    m_modem = modem;
    const bool modemLink = modem != nullptr;
    m_test.Reset();
    PokladnaLabel->clear();
    ChybaLabel->clear();
    DeviceLabel->clear();
    ShowCounts();
    // The edit is also set directly, because setValue emits nothing when the value is unchanged
    // and the edit text could still differ.
    NetIDUpDown->setValue(irc);
    NetIDEdit->setText(QString::number(irc));
    // A modem takes precedence over TCP/IP; without either, the COM picture shows.
    const bool network = !modemLink && settings != nullptr && settings->TCPIP;
    COMImage->setVisible(!modemLink && !network);
    NetImage->setVisible(network);
    Modem1Image->setVisible(modemLink);
    Modem2Image->setVisible(modemLink);
}

// The modem's port takes precedence; the own port is used only without a modem.
TPort *TTestDialog::Port() const { return m_modem ? m_modem->Port.get() : m_port.get(); }

// Only the own port is closed; the modem's port is never touched here.
void TTestDialog::FreeOwnPort()
{
    if (m_port) {
        m_port->Close();
        m_port.reset();
    }
}

void TTestDialog::StartButtonClick()
{
    // Ignored while a test runs or before Prepare has given settings.
    if (m_running || !m_settings)
        return;
    m_test.Reset();
    PokladnaLabel->clear();
    ChybaLabel->clear();
    ShowCounts();
    if (m_modem == nullptr) {
        FreeOwnPort();
        auto port = std::make_unique<TPort>();
        try {
            // On failure a warning shows and the method returns with buttons and timer unchanged.
            // The port is kept only after Open succeeds.
            port->Open(*m_settings, PortKindRegister);
        } catch (const std::exception &e) {
            widgets::ShowWarning(this, windowTitle(),
                                 ToQ(CannotOpenText(m_settings->Port[PortKindRegister], e.what())));
            return;
        }
        m_port = std::move(port);
        // The device line is shown only for a serial port.
        if (!m_port->IsTcp())
            DeviceLabel->setText(TSerialDeviceDialog::BreakableLine(
                SerialDeviceChoice::DeviceLine(m_settings->Port[PortKindRegister])));
    }
    DratImage->show();
    ShowState(0);
    m_running = true;
    TestTimer->start();
    // The focus goes from Start to Stop, not on to Close, so that Enter or Space stops again.
    StopButton->setEnabled(true);
    if (StartButton->hasFocus())
        StopButton->setFocus();
    StartButton->setEnabled(false);
}

void TTestDialog::StopButtonClick()
{
    if (!m_running)
        return;
    m_running = false;
    TestTimer->stop();
    // During an exchange the port is still in use; the exchange frees it when it ends.
    if (!m_inStep)
        FreeOwnPort();
    DratImage->hide();
    ShowState(0);
    StartButton->setEnabled(true);
    if (StopButton->hasFocus())
        StartButton->setFocus();
    StopButton->setEnabled(false);
}

void TTestDialog::TestTimerTimer()
{
    // The pictures' pauses let the timer and the buttons in; one exchange at a time.
    if (m_inStep || !m_running)
        return;
    TPort *port = Port();
    if (!port || !port->IsOpen())
        return;
    m_inStep = true;
    // Index 0 is the first combo entry.
    const bool ownBrand = ZEFAMeridanCombo->currentIndex() == 0;
    const LinkTest::Outcome outcome =
        LinkTest::Exchange(*port, ownBrand, NetIDUpDown->value(), [this](int state) {
            // States reported after a stop are ignored, so the idle picture set by Stop stays.
            if (m_running)
                ShowState(state);
        });
    m_inStep = false;
    // Stop came during a pause in the exchange and left the port alone; it is freed here instead.
    if (!m_running) {
        // Stopped while the exchange ran.
        FreeOwnPort();
        return;
    }
    // The counter decides which state to show for this outcome.
    const int state = m_test.Count(outcome);
    if (outcome.Ok)
        PokladnaLabel->setText(ToQ(outcome.Register));
    else
        ChybaLabel->setText(platform::ToQLines(m_test.LastError()));
    ShowCounts();
    ShowState(state);
}

void TTestDialog::ShowCounts()
{
    CelkemLabel->setText(QString::number(m_test.Tests()));
    UspLabel->setText(QString::number(m_test.Successes()));
    NeuspLabel->setText(QString::number(m_test.Failures()));
}

void TTestDialog::ShowFrame(QLabel *frame) { DratImage->setPixmap(frame->pixmap()); }

void TTestDialog::ShowState(int state)
{
    // Each frame is repainted at once so it appears before the pause. Without a Delay the sequence
    // runs with no pauses.
    auto frames = [this](std::initializer_list<QLabel *> sequence, int pauseMs) {
        for (QLabel *frame : sequence) {
            ShowFrame(frame);
            DratImage->repaint();
            if (Delay)
                Delay(pauseMs);
        }
    };
    switch (state) {
    case 1:
        PrubehLabel->setText(ToQ(LoadLangString(449)));
        // Three frames at 250 ms each, 750 ms in all; state 3 plays them in reverse and state 4
        // holds the error frame for 750 ms.
        frames({Stav1aImage, Stav1bImage, Stav1cImage}, 250);
        break;
    case 2:
        PrubehLabel->setText(ToQ(LoadLangString(450)));
        // A single frame with no pause.
        ShowFrame(Stav3Image);
        break;
    case 3:
        PrubehLabel->setText(ToQ(LoadLangString(451)));
        frames({Stav1cImage, Stav1bImage, Stav1aImage}, 250);
        break;
    case 4:
        PrubehLabel->setText(ToQ(LoadLangString(452)));
        frames({Stav4Image}, 750);
        break;
    default:
        PrubehLabel->clear();
        ShowFrame(Stav0Image);
        break;
    }
}

void TTestDialog::done(int result)
{
    // Stopping first ends the timer and frees the own port. If an exchange is still running in a
    // pause, it frees the port when it returns.
    StopButtonClick();
    QDialog::done(result);
}
