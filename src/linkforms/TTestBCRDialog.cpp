/*
 * Opens the barcode port named by Settings and polls it every 250 ms with BarcodeBurst::Read,
 * showing each code and a green lamp. A code stops the polling and starts the single-shot lamp
 * timer; when it fires the lamp turns grey again and polling resumes if it was running before. A
 * read that throws stops the polling, closes the port and shows the message. RunTest holds the
 * port for the modal session and closes it on the way out, as done does.
 */
#include "linkforms/TTestBCRDialog.h"

#include "link/BarcodeBurst.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "platform/CodePage.h"
#include "widgets/WindowTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// A transparent 24 px square with an antialiased 20 px circle in the given colour, outlined in
// dark grey.
QPixmap Lamp(const QColor &color)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(color);
    p.drawEllipse(2, 2, 20, 20);
    return pixmap;
}

} // namespace

TTestBCRDialog::TTestBCRDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestBCRDialog"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    BCREdit = new QLineEdit(this);
    BCREdit->setObjectName(QStringLiteral("BCREdit"));
    BCREdit->setReadOnly(true);
    m_onImage = Lamp(QColor(40, 200, 60));
    m_offImage = Lamp(QColor(90, 90, 90));
    BCRImage = new QLabel(this);
    BCRImage->setObjectName(QStringLiteral("BCRImage"));
    BCRImage->setPixmap(m_offImage);
    ZavritButton = new QPushButton(this);
    ZavritButton->setObjectName(QStringLiteral("ZavritButton"));
    ZavritButton->setDefault(true);
    TestTimer = new QTimer(this);
    LampTimer = new QTimer(this);
    // Single-shot: each code restarts it with IndicatorMs.
    LampTimer->setSingleShot(true);
    connect(LampTimer, &QTimer::timeout, this, [this] { LampTimerTimer(); });
    TestTimer->setObjectName(QStringLiteral("TestTimer"));
    TestTimer->setInterval(250);

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(BCREdit, 1);
    codeRow->addWidget(BCRImage);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ZavritButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(codeRow);
    layout->addLayout(buttons);

    connect(ZavritButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(TestTimer, &QTimer::timeout, this, &TTestBCRDialog::TestTimerTimer);
    ApplyLanguage();
    resize(360, 140);
}

TTestBCRDialog::~TTestBCRDialog() = default;

const widgets::WindowTexts &TTestBCRDialog::LanguageTexts()
{
    // ui: 136, 456, 457
    static const widgets::WindowTexts texts{.caption = 456,
                                            .controls = {{"Label1", 457}, {"ZavritButton", 136}},
                                            .buddies = {{"Label1", "BCREdit"}}};
    return texts;
}

void TTestBCRDialog::ApplyLanguage() { widgets::ApplyWindowTexts(*this, LanguageTexts()); }

// False when no port is held.
bool TTestBCRDialog::PortOpen() const { return m_port && m_port->IsOpen(); }

void TTestBCRDialog::ClosePort()
{
    if (m_port)
        m_port->Close();
    // Resetting leaves m_port null, so PortOpen answers false from here on.
    m_port.reset();
}

void TTestBCRDialog::RunTest()
{
    // Any port left from an earlier run is closed first.
    ClosePort();
    if (Settings == nullptr)
        return;
    auto port = std::make_unique<TPort>();
    port->Open(*Settings, PortKindBarcode);
    // Assigned only after Open returns, so an Open that throws leaves m_port empty and the timer
    // stopped.
    m_port = std::move(port);
    TestTimer->start();
    BCREdit->clear();
    BCRImage->setPixmap(m_offImage);
    if (RunModal)
        RunModal(*this);
    else
        exec();
    // A window closed without done() (a runner that only polled) still lets go of the port.
    TestTimer->stop();
    ClosePort();
}

void TTestBCRDialog::TestTimerTimer()
{
    // A tick arriving after the port closed does nothing.
    if (!PortOpen())
        return;
    try {
        const std::string code = BarcodeBurst::Read(*m_port);
        if (code.empty())
            return;
        BCRImage->setPixmap(m_onImage);
        // Repainting at once shows the lamp and the code before anything else runs.
        BCRImage->repaint();
        BCREdit->setText(platform::ToQ(code));
        BCREdit->repaint();
        if (IndicatorMs > 0) {
            // The lamp stays lit for a moment and no poll comes in between; the window goes
            // on working meanwhile.
            m_pollAfterLamp = m_pollAfterLamp || TestTimer->isActive();
            TestTimer->stop();
            LampTimer->start(IndicatorMs);
            return;
        }
        // With IndicatorMs of zero or less the lamp is put out at once and polling goes on.
        BCRImage->setPixmap(m_offImage);
    } catch (const std::exception &e) {
        // A reader that went away ends the polling; the window shows why.
        TestTimer->stop();
        ClosePort();
        BCREdit->setText(platform::ToQ(e.what()));
    }
}

void TTestBCRDialog::LampTimerTimer()
{
    BCRImage->setPixmap(m_offImage);
    // Polling resumes only if it ran before the lamp and the port is still open.
    if (m_pollAfterLamp && PortOpen())
        TestTimer->start();
    m_pollAfterLamp = false;
}

void TTestBCRDialog::done(int result)
{
    TestTimer->stop();
    LampTimer->stop();
    // Cleared so a lamp timeout cannot restart polling after the window closes.
    m_pollAfterLamp = false;
    ClosePort();
    QDialog::done(result);
}
