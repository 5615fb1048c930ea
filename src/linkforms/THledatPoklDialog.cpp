#include "linkforms/THledatPoklDialog.h"

#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using platform::ToQ;

constexpr int kRegisterSearchProgressStart = 10;
constexpr int kRegisterSearchProgressMax = 275;

} // namespace

THledatPoklDialog::THledatPoklDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HledatPoklDialog"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto *ircLabel = new QLabel(this);
    ircLabel->setObjectName(QStringLiteral("Label2"));
    NetIDEdit = new QLineEdit(this);
    NetIDEdit->setObjectName(QStringLiteral("NetIDEdit"));
    NetIDEdit->setMaxLength(3);
    NetIDEdit->setFixedWidth(50);
    NetIDEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), NetIDEdit));
    NetIDUpDown = new QSpinBox(this);
    NetIDUpDown->setObjectName(QStringLiteral("NetIDUpDown"));
    NetIDUpDown->setRange(0, 255);
    NetIDUpDown->setFixedWidth(20);
    ZEFAMeridanCombo = new QComboBox(this);
    ZEFAMeridanCombo->setObjectName(QStringLiteral("ZEFAMeridanCombo"));
    ZEFAMeridanCombo->addItems({QStringLiteral("ECR ZEFA"), QStringLiteral("ECR MERIDAN")});
    PoklListBox = new QListWidget(this);
    PoklListBox->setObjectName(QStringLiteral("PoklListBox"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, kRegisterSearchProgressMax);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    StartButton = widgets::Named<QPushButton>(this, "StartButton");
    StopButton = widgets::Named<QPushButton>(this, "StopButton");
    OKButton = widgets::Named<QPushButton>(this, "OKButton");
    StornoButton = widgets::Named<QPushButton>(this, "StornoButton");
    TestTimer = new QTimer(this);
    TestTimer->setObjectName(QStringLiteral("TestTimer"));
    TestTimer->setInterval(100);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    auto *irc = new QHBoxLayout;
    irc->addWidget(ircLabel);
    irc->addWidget(NetIDEdit);
    irc->addWidget(NetIDUpDown);
    irc->addSpacing(12);
    irc->addWidget(ZEFAMeridanCombo);
    irc->addStretch(1);
    layout->addLayout(irc);
    auto *run = new QHBoxLayout;
    run->addWidget(StartButton);
    run->addWidget(StopButton);
    run->addWidget(ProgressBar, 1);
    layout->addLayout(run);
    layout->addWidget(PoklListBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    layout->addLayout(buttons);

    connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { StopButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(TestTimer, &QTimer::timeout, this, [this] { TestTimerTimer(); });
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
    OKButton->setEnabled(false);
    ApplyLanguage();
    resize(460, 340);
}

THledatPoklDialog::~THledatPoklDialog() = default;

const widgets::WindowTexts &THledatPoklDialog::LanguageTexts()
{
    // ui: 134, 135, 165-169, 1330, 1331
    static const widgets::WindowTexts texts{
        165,
        {{"Label1", 166},
         {"Label2", 167},
         {"StartButton", 168},
         {"StopButton", 169},
         {"OKButton", 134},
         {"StornoButton", 135}},
        {},
        {},
        -1,
        {},
        {},
        {},
        {{"NetIDUpDown", 167}, {"ZEFAMeridanCombo", 1330}, {"PoklListBox", 1331}}};
    return texts;
}

void THledatPoklDialog::ApplyLanguage() { widgets::ApplyWindowTexts(*this, LanguageTexts()); }

int THledatPoklDialog::Run() { return RunModal ? RunModal(*this) : exec(); }

void THledatPoklDialog::Prepare(const TNastaveni &base, int irc)
{
    m_base = base;
    NetIDUpDown->setValue(irc);
    NetIDEdit->setText(QString::number(irc));
    ProgressBar->setValue(0);
    PoklListBox->clear();
    m_search = RegisterSearch();
    OKButton->setEnabled(false);
}

void THledatPoklDialog::StartButtonClick()
{
    if (m_running)
        return;
    WriteCommLog("Zacatek hledani pokladny ");
    m_search.Start(m_base, NetIDUpDown->value(), ZEFAMeridanCombo->currentIndex() == 0,
                   Targets ? Targets() : std::vector<RegisterSearch::Target>{});
    // The bar fills over the probes both passes may take.
    ProgressBar->setRange(0, kRegisterSearchProgressStart + std::max(1, m_search.MaxSteps()));
    ProgressBar->setValue(kRegisterSearchProgressStart);
    PoklListBox->clear();
    m_notify = true;
    OKButton->setEnabled(false);
    m_running = true;
    TestTimer->start();
    StartButton->setEnabled(false);
    StopButton->setEnabled(true);
}

void THledatPoklDialog::StopButtonClick()
{
    if (!m_running)
        return;
    m_running = false;
    TestTimer->stop();
    StartButton->setEnabled(true);
    StopButton->setEnabled(false);
    if (m_notify) {
        widgets::ShowInformation(this, windowTitle(), ToQ(LoadLangString(177)));
        OKButton->setEnabled(PoklListBox->count() > 0);
    }
    WriteCommLog("Konec hledani pokladny");
}

void THledatPoklDialog::TestTimerTimer()
{
    if (!m_running)
        return;
    OKButton->setEnabled(false);
    const RegisterSearch::StepResult step = m_search.Step(Probe);
    ProgressBar->setValue(std::min(ProgressBar->value() + 1, ProgressBar->maximum()));
    if (step.Added) {
        const std::string &text = m_search.Items().back().Text;
        PoklListBox->addItem(ToQ(text));
        PoklListBox->setCurrentRow(PoklListBox->count() - 1);
        TestTimer->stop();
        if (!widgets::AskYesNo(this, windowTitle(), ToQ(text + "\r\n\r\n" + LoadLangString(173)),
                               QMessageBox::Yes)) {
            m_notify = false;
            StopButtonClick();
            OKButton->setEnabled(true);
            return;
        }
        TestTimer->start();
    }
    if (step.Finished)
        Finish();
}

void THledatPoklDialog::Finish()
{
    // Every probe is done, also where the second pass had fewer ports to try.
    ProgressBar->setValue(ProgressBar->maximum());
    m_notify = false;
    StopButtonClick();
    if (PoklListBox->count() == 0) {
        widgets::ShowWarning(this, windowTitle(), ToQ(m_search.NothingFoundText()));
        return;
    }
    std::string text = LoadLangString(175);
    if (PoklListBox->count() >= 2)
        text += "\r\n\r\n" + LoadLangString(176);
    widgets::ShowInformation(this, windowTitle(), ToQ(text));
    OKButton->setEnabled(true);
}

const RegisterSearch::Item *THledatPoklDialog::SelectedItem() const
{
    const int row = PoklListBox->currentRow();
    if (row < 0 || !PoklListBox->currentItem() || !PoklListBox->currentItem()->isSelected() ||
        row >= static_cast<int>(m_search.Items().size()))
        return nullptr;
    return &m_search.Items()[static_cast<size_t>(row)];
}

const TNastaveni *THledatPoklDialog::SelectedSettings() const
{
    const RegisterSearch::Item *item = SelectedItem();
    return item ? &item->Settings : nullptr;
}

void THledatPoklDialog::OKButtonClick()
{
    if (!SelectedSettings()) {
        widgets::ShowWarning(this, windowTitle(), ToQ(LoadLangString(178)));
        return;
    }
    RegisterSearch::KeepDevice(*SelectedItem());
    accept();
}

void THledatPoklDialog::done(int result)
{
    StopButtonClick();
    RegisterSearch::ForgetTargets();
    QDialog::done(result);
}
