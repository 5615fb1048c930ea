#include "linkforms/TFinOLDialog.h"

#include "link/OnlineRequests.h"
#include "link/OnlineViews.h"
#include "linkforms/OnlineWindowSupport.h"
#include "model/files/TSoubory.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

using namespace online_window;

const widgets::WindowTexts &TFinOLDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 147,
        .controls = {{"Popis1Label", 148},
                     {"Popis2Label", 149},
                     {"Popis3Label", 150},
                     {"Popis4Label", 151},
                     {"Popis5Label", 152},
                     {"Popis6Label", 153},
                     {"Popis7Label", 154},
                     {"Popis8Label", 155}}};
    return texts;
}

TFinOLDialog::TFinOLDialog(QWidget *parent) : QDialog(parent, Flags())
{
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    int row = 0;
    for (int i = 0; i < 8; ++i) {
        const QString n = QString::number(i + 1);
        PopisLabels[i] = new QLabel(this);
        PopisLabels[i]->setObjectName(QStringLiteral("Popis%1Label").arg(n));
        KcLabels[i] = new QLabel(this);
        KcLabels[i]->setObjectName(QStringLiteral("Kc%1Label").arg(n));
        KcLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        MnozLabels[i] = new QLabel(this);
        MnozLabels[i]->setObjectName(QStringLiteral("Mnoz%1Label").arg(n));
        MnozLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(PopisLabels[i], row, 0);
        grid->addWidget(KcLabels[i], row, 1);
        grid->addWidget(MnozLabels[i], row, 2);
        ++row;
        // The shapes: a line under the sales and under the cash in drawer.
        if (i == 0 || i == 4) {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, row++, 0, 1, 3);
        }
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 110);
    grid->setColumnMinimumWidth(2, 40);

    NacistTimer = new QTimer(this);
    NacistTimer->setObjectName(QStringLiteral("NacistTimer"));
    NacistTimer->setInterval(5000);
    connect(NacistTimer, &QTimer::timeout, this, [this] { Guarded(this, [this] { NacistTimerTimer(); }); });

    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TFinOLDialog::NacistTimerTimer()
{
    // A tick while the poll runs starts none: its answer is on the way.
    if (m_requests == nullptr || m_poll.Running())
        return;
    m_requests->RequestFinOnline(
        this, m_poll.Answer(this, [this](const OnlineResult &result) { ShowPoll(result); }));
}

void TFinOLDialog::ShowPoll(const OnlineResult &result)
{
    TSoubory *set = m_requests ? m_requests->Host().OpenSet() : nullptr;
    const online_view::FinancialTexts texts =
        online_view::Financial(result.Error, set ? set->GetSoubor(RegisterFile::ShortFinancial) : nullptr);
    setWindowTitle(ToQ(texts.Caption));
    for (const auto &[name, text] : texts.Labels)
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(name)))
            label->setText(ToQ(text));
    NacistTimer->setInterval(texts.IntervalMs);
    if (result.Denied)
        NacistTimer->stop(); // told once; polling on would ask again every second
}

void TFinOLDialog::FormActivate()
{
    NacistTimerTimer();
    if (m_requests == nullptr || m_requests->Host().HasRight(UserRight::OnlineReport))
        NacistTimer->start();
}

void TFinOLDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Guarded(this, [this] { FormActivate(); });
}

void TFinOLDialog::done(int result)
{
    NacistTimer->stop();
    QDialog::done(result);
    if (Closed)
        Closed();
}
