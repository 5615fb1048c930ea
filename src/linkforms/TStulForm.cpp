/*
 * Shows the items of one table in a five-column grid, with labels for the table number, the clerk
 * and the total. RefreshDetail sets the title and labels from the cached register files and asks
 * for a fresh read of the detail file through the poll guard. ShowDetail fills the grid from that
 * file when the answer comes, or shows one blank row and an unknown amount on any failure. done
 * reports the close through Closed, and the owner then forgets the form and deletes it.
 */
#include "linkforms/TStulForm.h"

#include "link/OnlineRequests.h"
#include "link/OnlineViews.h"
#include "linkforms/OnlineWindowSupport.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/TextRoutines.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace online_window;

namespace {

constexpr int kTableCaptionId = 516;
constexpr int kTableNumberId = 510;
constexpr int kTableAmountId = 511;

} // namespace

const widgets::WindowTexts &TStulForm::LanguageTexts()
{
    // ui: 1400
    static const widgets::WindowTexts texts{.grids = {{"PolGrid", {517, 518, 519, 520, 521}}},
                                            .names = {{"PolGrid", 1400}}};
    return texts;
}

TStulForm::TStulForm(QWidget *parent) : QDialog(parent, Flags())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    StulLabel = new QLabel(Panel1);
    StulLabel->setObjectName(QStringLiteral("StulLabel"));
    QFont bold = StulLabel->font();
    bold.setBold(true);
    StulLabel->setFont(bold);
    ObsluhaLabel = new QLabel(Panel1);
    ObsluhaLabel->setObjectName(QStringLiteral("ObsluhaLabel"));
    panel->addWidget(StulLabel);
    panel->addWidget(ObsluhaLabel);
    layout->addWidget(Panel1);

    // Starts with one empty row, the same look as the failure state.
    PolGrid = new QTableWidget(1, 5, this);
    PolGrid->setObjectName(QStringLiteral("PolGrid"));
    PolGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PolGrid->verticalHeader()->hide();
    PolGrid->verticalHeader()->setDefaultSectionSize(PolGrid->fontMetrics().height() + 4);
    PolGrid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #c0c0c0; border: 0; "
                       "border-top: 1px solid white; border-left: 1px solid white; "
                       "border-right: 1px solid gray; border-bottom: 1px solid gray; }"));
    const QFontMetrics metrics = PolGrid->fontMetrics();
    // Each column is as wide as its sample text, so values of that shape fit. The minimum width is
    // their sum plus the frame on both sides, and the window adds 8 px for the 4 px layout
    // margins.
    const char *const widths[] = {"X9999.999X", "X12345678901234567890X", "X9999999.99 XXX", "X9999999.99 XXX",
                                  "X00%X"};
    int width = 2 * PolGrid->frameWidth();
    for (int c = 0; c < 5; ++c) {
        PolGrid->setColumnWidth(c, metrics.horizontalAdvance(QString::fromLatin1(widths[c])));
        width += PolGrid->columnWidth(c);
    }
    PolGrid->setMinimumWidth(width);
    layout->addWidget(PolGrid, 1);

    CastkaLabel = new QLabel(this);
    CastkaLabel->setObjectName(QStringLiteral("CastkaLabel"));
    CastkaLabel->setFont(bold);
    CastkaLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(CastkaLabel);

    widgets::ApplyWindowTexts(*this, LanguageTexts());
    resize(width + 8, 300);
}

void TStulForm::RefreshDetail()
{
    // A refresh while the last one runs starts none: its answer is on the way.
    if (m_poll.Running())
        return;
    WriteCommLog("Obnovuji detail stolu " + m_table);
    setWindowTitle(ToQ(LoadLangString(kTableCaptionId) + " " + m_table));
    StulLabel->setText(ToQ(LoadLangString(kTableNumberId) + " " + m_table));
    TSoubory *set = m_requests ? m_requests->Host().OpenSet() : nullptr;
    // The clerk line comes from the cached open-tables file before the read, so it shows even when
    // the read fails.
    ObsluhaLabel->setText(
        ToQ(online_view::ClerkLine(set ? set->GetSoubor(RegisterFile::OpenTables) : nullptr,
                                 set ? set->JournalCopy(RegisterFile::Clerks) : nullptr, m_table)));
    if (m_requests == nullptr) {
        // Without requests there is no open set, so ShowDetail takes its failure branch and no
        // request is sent.
        ShowDetail({"?", false});
        return;
    }
    m_requests->ReadTableDetail(
        m_table, this, m_poll.Answer(this, [this](const OnlineResult &result) { ShowDetail(result); }));
}

void TStulForm::ShowDetail(const OnlineResult &result)
{
    TSoubory *set = m_requests ? m_requests->Host().OpenSet() : nullptr;
    const TSoubor *file91 = set ? set->GetSoubor(RegisterFile::OpenTableDetail) : nullptr;
    // An empty detail file is shown like an error, with the title taken from ShownError of
    // whatever error the result carries.
    if (!result.Ok() || file91 == nullptr || file91->RowCount() == 0) {
        setWindowTitle(ToQ(online_view::ShownError(result.Error)));
        PolGrid->setRowCount(1);
        // Fresh empty items overwrite any text row 0 kept from an earlier fill.
        for (int c = 0; c < 5; ++c)
            PolGrid->setItem(0, c, new QTableWidgetItem);
        CastkaLabel->setText(ToQ(LoadLangString(kTableAmountId) + " " + FormatAmountWithCurrency("???")));
        return;
    }
    const online_view::TableDetail detail = online_view::Detail(*set, *file91);
    PolGrid->setRowCount(static_cast<int>(detail.Rows.size()));
    for (int r = 0; r < static_cast<int>(detail.Rows.size()); ++r) {
        for (int c = 0; c < 5; ++c) {
            auto *item = new QTableWidgetItem(ToQ(detail.Rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
            // Column 1 is left-aligned; every other column is right-aligned.
            item->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            PolGrid->setItem(r, c, item);
        }
    }
    CastkaLabel->setText(ToQ(LoadLangString(kTableAmountId) + " " + online_view::AmountText(detail.Total)));
}

void TStulForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The total label follows the window's width minus 10 px and never goes below zero.
    CastkaLabel->setFixedWidth(std::max(0, width() - 10));
}

void TStulForm::done(int result)
{
    // Closed may schedule this form for deletion, so nothing runs after the callback.
    QDialog::done(result);
    if (Closed)
        Closed(this);
}
