#include "linkforms/THledatModemDialog.h"

#include "link/LinkDialogRules.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using platform::ToQ;

constexpr int kModemSearchProgressStart = 10;
constexpr int kModemSearchProgressMax = 275;

} // namespace

THledatModemDialog::THledatModemDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HledatModemDialog"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    ModemListBox = new QListWidget(this);
    ModemListBox->setObjectName(QStringLiteral("ModemListBox"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, kModemSearchProgressMax);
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
    auto *run = new QHBoxLayout;
    run->addWidget(StartButton);
    run->addWidget(StopButton);
    run->addWidget(ProgressBar, 1);
    layout->addLayout(run);
    layout->addWidget(ModemListBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    layout->addLayout(buttons);

    Probe = [this](const TNastaveni &settings, std::string &answer) {
        return ModemSearch::ProbePort(settings, answer, AnswerGapMs);
    };
    connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { StopButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(TestTimer, &QTimer::timeout, this, [this] { TestTimerTimer(); });
    StopButton->setEnabled(false);
    OKButton->setEnabled(false);
    ApplyLanguage();
    resize(460, 300);
}

THledatModemDialog::~THledatModemDialog() = default;

const widgets::WindowTexts &THledatModemDialog::LanguageTexts()
{
    // ui: 134, 135, 168, 169, 492, 493, 1332
    static const widgets::WindowTexts texts{492,
                                            {{"Label1", 493},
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
                                            {{"ModemListBox", 1332}}};
    return texts;
}

void THledatModemDialog::ApplyLanguage() { widgets::ApplyWindowTexts(*this, LanguageTexts()); }

int THledatModemDialog::Run() { return RunModal ? RunModal(*this) : exec(); }

void THledatModemDialog::Prepare(const TNastaveni &settings)
{
    m_settings = settings;
    ProgressBar->setValue(0);
    ModemListBox->clear();
    m_search = ModemSearch();
    OKButton->setEnabled(false);
}

void THledatModemDialog::StartButtonClick()
{
    if (m_running)
        return;
    m_search.Start(m_settings);
    ProgressBar->setValue(kModemSearchProgressStart);
    ModemListBox->clear();
    m_notify = true;
    OKButton->setEnabled(false);
    m_running = true;
    TestTimer->start();
    StartButton->setEnabled(false);
    StopButton->setEnabled(true);
}

void THledatModemDialog::StopButtonClick()
{
    if (!m_running)
        return;
    m_running = false;
    TestTimer->stop();
    StartButton->setEnabled(true);
    StopButton->setEnabled(false);
    if (m_notify) {
        widgets::ShowInformation(this, windowTitle(), ToQ(LoadLangString(497)));
        OKButton->setEnabled(ModemListBox->count() > 0);
    }
}

void THledatModemDialog::TestTimerTimer()
{
    if (!m_running)
        return;
    const ModemSearch::StepResult step = m_search.Step(Probe);
    ProgressBar->setValue(std::min(ProgressBar->value() + 1, kModemSearchProgressMax));
    if (step.Added) {
        ModemListBox->addItem(ToQ(m_search.Items().back()));
        ModemListBox->setCurrentRow(ModemListBox->count() - 1);
    }
    if (!step.Finished)
        return;
    m_notify = false;
    StopButtonClick();
    if (ModemListBox->count() == 0) {
        widgets::ShowWarning(this, windowTitle(), ToQ(LoadLangString(494)));
        return;
    }
    std::string text = LoadLangString(495);
    if (ModemListBox->count() >= 2)
        text += "\r\n\r\n" + LoadLangString(496);
    widgets::ShowInformation(this, windowTitle(), ToQ(text));
    OKButton->setEnabled(true);
}

int THledatModemDialog::SelectedComPort() const
{
    const QListWidgetItem *item = ModemListBox->currentItem();
    if (!item || !item->isSelected())
        return -1;
    return LinkDialogRules::SelectedComPort(platform::FromQ(item->text()));
}

void THledatModemDialog::OKButtonClick()
{
    if (!ModemListBox->currentItem() || !ModemListBox->currentItem()->isSelected()) {
        widgets::ShowWarning(this, windowTitle(), ToQ(LoadLangString(498)));
        return;
    }
    accept();
}

void THledatModemDialog::done(int result)
{
    StopButtonClick();
    QDialog::done(result);
}
