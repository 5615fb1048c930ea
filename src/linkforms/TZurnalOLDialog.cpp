#include "linkforms/TZurnalOLDialog.h"

#include "link/OnlineRequests.h"
#include "link/OnlineViews.h"
#include "linkforms/JournalListModel.h"
#include "linkforms/OnlineWindowSupport.h"
#include "model/files/TSoubory.h"

#include <QCloseEvent>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

using namespace online_window;

const widgets::WindowTexts &TZurnalOLDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{.caption = 277, .names = {{"ZurnalListBox", 277}}};
    return texts;
}

TZurnalOLDialog::TZurnalOLDialog(QWidget *parent) : QDialog(parent, Flags())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    ZurnalListBox = new QListView(this);
    ZurnalListBox->setObjectName(QStringLiteral("ZurnalListBox"));
    ZurnalListBox->setUniformItemSizes(true);
    ZurnalListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    ZurnalListBox->setFont(mono);
    Lines = new JournalListModel(this);
    ZurnalListBox->setModel(Lines);
    layout->addWidget(ZurnalListBox);

    NacistTimer = new QTimer(this);
    NacistTimer->setObjectName(QStringLiteral("NacistTimer"));
    NacistTimer->setInterval(5000);
    connect(NacistTimer, &QTimer::timeout, this, [this] { Guarded(this, [this] { NacistTimerTimer(); }); });

    widgets::ApplyWindowTexts(*this, LanguageTexts());
    resize(380, 500);
}

void TZurnalOLDialog::ClearList() { Lines->Clear(); }

void TZurnalOLDialog::Start()
{
    m_poll.Drop(); // an answer of before does not fit the empty list
    m_lastLine = -1;
    m_firstPoll = true;
    ClearList();
    NacistTimerTimer();
    if (m_requests == nullptr || m_requests->Host().HasRight(UserRight::OnlineJournal))
        NacistTimer->start();
}

void TZurnalOLDialog::NacistTimerTimer()
{
    // A tick while the poll runs starts none: its answer is on the way.
    if (m_requests == nullptr || m_poll.Running())
        return;
    const bool firstPoll = m_firstPoll;
    m_firstPoll = false;
    m_requests->RequestJournalOnline(
        m_lastLine, firstPoll, this,
        m_poll.Answer(this, [this](const OnlineResult &result) { ShowPoll(result); }));
}

void TZurnalOLDialog::ShowPoll(const OnlineResult &result)
{
    if (result.Denied)
        NacistTimer->stop();
    TSoubory *set = m_requests ? m_requests->Host().OpenSet() : nullptr;
    const TSoubor *file88 = set ? set->GetSoubor(RegisterFile::OnlineJournal) : nullptr;
    if (!result.Ok() || file88 == nullptr) {
        setWindowTitle(ToQ(online_view::ShownError(result.Error)));
        return;
    }
    const online_view::JournalPoll poll = online_view::SelectJournal(*file88, m_lastLine);
    if (!poll.Rows.empty()) {
        Lines->Append(online_view::JournalTexts(*set, *file88, poll.Rows));
        ZurnalListBox->setCurrentIndex(Lines->index(Lines->rowCount() - 1));
        ZurnalListBox->scrollToBottom();
    }
    m_lastLine = poll.NewLast;
    setWindowTitle(Lang(poll.CaptionId));
}

bool TZurnalOLDialog::CommBusy() const { return m_requests != nullptr && m_requests->Host().IsCommBusy(); }

void TZurnalOLDialog::closeEvent(QCloseEvent *event)
{
    if (CommBusy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TZurnalOLDialog::reject()
{
    if (!CommBusy())
        QDialog::reject();
}

void TZurnalOLDialog::done(int result)
{
    NacistTimer->stop();
    QDialog::done(result);
    if (Closed)
        Closed();
}
