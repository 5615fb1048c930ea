/*
 * Shows the open-tables register file as a one-column grid of painted tiles and keeps it live. A
 * timer alternates, one poll per tick, between reading the table list and refreshing each open
 * detail window, and m_turn chooses which comes next. The model carries only a row count; the
 * delegate asks the dialog for each tile's texts (TileOf) and link geometry (LinkRectOf), and the
 * viewport's event filter uses the same geometry to decide whether a click opens a detail. A
 * successful list read resizes the model and closes every detail window that DetailsToClose
 * reports. Call Start after SetRequests; done stops the timer, drops any pending answer and closes
 * every detail.
 */
#include "linkforms/TStolyOLDialog.h"

#include "link/OnlineRequests.h"
#include "linkforms/OnlineWindowSupport.h"
#include "linkforms/TStulForm.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "widgets/StandardIcon.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace online_window;

namespace {

constexpr int kTablesCaptionId = 509;
constexpr int kTablesPreparingId = 522;

} // namespace

// One row per open table (at least one, empty when there is none); the tiles are drawn by
// TableTileDelegate from the dialog's register files.
class TableTilesModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Flat table: only the root has children, so any valid parent gets zero rows and zero columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    // All content is painted by the delegate, so the view needs only the model's shape and never
    // any data.
    QVariant data(const QModelIndex &, int) const override { return {}; }
    // Resets the whole model because each poll re-reads the list as a whole. Values below one are
    // raised to one, so 0 rows still gives one blank tile (TileOf returns an empty tile past the
    // end) and 5 rows gives 5.
    void SetRows(int rows)
    {
        beginResetModel();
        m_rows = std::max(1, rows);
        endResetModel();
    }

private:
    // Starts at the same minimum of one that SetRows enforces.
    int m_rows = 1;
};

namespace {

// StolyGridDrawCell: the tile of one table.
class TableTileDelegate : public QStyledItemDelegate {
public:
    // Parented to the dialog, so Qt deletes it together with the dialog and the reference cannot
    // outlive its target.
    TableTileDelegate(TStolyOLDialog &dialog) : QStyledItemDelegate(&dialog), m_dialog(dialog) {}

    // Fills the background and draws a light grey inset outline. An empty tile (no file, or a row
    // past the end) stops there. Otherwise the first line holds the bold table name on the left
    // and the clerk on the right. The second line, one line height plus 10 px lower, holds the
    // amount. The link text and its picture are placed from LinkRectOf, the same rectangle the
    // mouse handler tests.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        WriteCommLog("Vykresluji On-line Stoly radek " + std::to_string(row));
        // Passing true also logs the table's first cell.
        const online_view::TableTile tile = m_dialog.TileOf(row, true);
        // Every exit below restores the painter, the early return included.
        painter->save();
        const QRect cell = option.rect;
        painter->fillRect(cell, option.palette.base());
        painter->setPen(QColor(0xc0, 0xc0, 0xc0));
        painter->drawRect(cell.adjusted(1, 1, -2, -2));
        QFont bold = option.font;
        bold.setBold(true);
        // The line height comes from the normal font, not the bold one, and is used for both text
        // rows.
        const QFontMetrics metrics(option.font);
        const int line = metrics.height();
        const QRect top(cell.left() + 6, cell.top() + 5, cell.width() - 12, line);
        painter->setPen(option.palette.color(QPalette::Text));
        if (tile.Table.empty()) {
            WriteCommLog("Prazdny radek");
            painter->restore();
            return;
        }
        painter->setFont(bold);
        painter->drawText(top, Qt::AlignLeft | Qt::AlignVCenter, ToQ(tile.Table));
        painter->setFont(option.font);
        painter->drawText(top, Qt::AlignRight | Qt::AlignVCenter, ToQ(tile.Clerk));
        const QRect second(cell.left() + 6, cell.top() + line + 10, cell.width() - 12, line);
        painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter, ToQ(tile.Amount));
        const online_view::Rect link = m_dialog.LinkRectOf(cell.width());
        QFont underlined = option.font;
        underlined.setUnderline(true);
        painter->setFont(underlined);
        painter->setPen(QColor(0, 0, 0xff));
        // The text starts 17 px right of the link's left edge, leaving room for the 14 px picture
        // drawn at that edge. The width shrinks by the same amount so the text still ends at
        // link.Right.
        const QRect linkRect(cell.left() + link.Left + 17, cell.top() + link.Top, link.Right - link.Left - 17,
                             link.Bottom - link.Top);
        painter->drawText(linkRect, Qt::AlignLeft | Qt::AlignVCenter, ToQ(tile.Link));
        const QPixmap &image = m_dialog.DetailImage();
        // Centres the picture on one text line: with a 16 px line and a 14 px picture it sits 1 px
        // below link.Top.
        painter->drawPixmap(cell.left() + link.Left, cell.top() + link.Top + (line - image.height()) / 2, image);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const int line = QFontMetrics(option.font).height();
        // Two text lines plus 18 px of padding, e.g. 50 px for a 16 px line; the constructor gives
        // the rows the same height.
        return {200, 2 * line + 18};
    }

private:
    TStolyOLDialog &m_dialog;
};

} // namespace

const widgets::WindowTexts &TStolyOLDialog::LanguageTexts()
{
    // Built once on first use and shared by every instance.
    static const widgets::WindowTexts texts{.caption = kTablesCaptionId,
                                            .names = {{"StolyGrid", kTablesCaptionId}}};
    return texts;
}

TStolyOLDialog::TStolyOLDialog(QWidget *parent) : QDialog(parent, Flags())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    StolyGrid = new QTableView(this);
    StolyGrid->setObjectName(QStringLiteral("StolyGrid"));
    m_tiles = new TableTilesModel(this);
    StolyGrid->setModel(m_tiles);
    StolyGrid->setItemDelegate(new TableTileDelegate(*this));
    StolyGrid->horizontalHeader()->hide();
    StolyGrid->verticalHeader()->hide();
    StolyGrid->setShowGrid(false);
    // Tiles are only painted, never selected or edited; clicks are handled by the viewport's event
    // filter.
    StolyGrid->setSelectionMode(QAbstractItemView::NoSelection);
    StolyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StolyGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Same formula as the delegate's sizeHint, because the view sizes its rows from the vertical
    // header's default, not from the delegate.
    StolyGrid->verticalHeader()->setDefaultSectionSize(2 * StolyGrid->fontMetrics().height() + 18);
    StolyGrid->horizontalHeader()->setStretchLastSection(true);
    // Mouse tracking delivers moves with no button held, so the cursor can change over a link.
    StolyGrid->setMouseTracking(true);
    // Mouse events reach the viewport rather than the view itself, so the filter sits there.
    StolyGrid->viewport()->installEventFilter(this);
    layout->addWidget(StolyGrid);
    m_detailIcon = widgets::StandardIcon(*this, QStyle::SP_FileDialogContentsView);

    NacistTimer = new QTimer(this);
    NacistTimer->setObjectName(QStringLiteral("NacistTimer"));
    // Interval for zero details; it is set again after every tick and whenever a detail opens.
    NacistTimer->setInterval(online_view::TablesIntervalMs(0));
    connect(NacistTimer, &QTimer::timeout, this, [this] { Guarded(this, [this] { NacistTimerTimer(); }); });

    widgets::ApplyWindowTexts(*this, LanguageTexts());
    resize(300, 400);
}

const QPixmap &TStolyOLDialog::DetailImage() const
{
    // Made on the first call only and kept in a mutable member, so this const getter can fill the
    // cache.
    if (m_detailImage.isNull())
        m_detailImage = m_detailIcon.pixmap(14, 14);
    return m_detailImage;
}

// Detail forms are children and outlive this destructor body; clearing their callbacks keeps a
// later close from calling DetailClosed on this dialog.
TStolyOLDialog::~TStolyOLDialog()
{
    for (TStulForm *form : m_details)
        form->Closed = nullptr;
}

void TStolyOLDialog::SetRequests(OnlineRequests *requests)
{
    // Not owned. Open detail windows get the same pointer so they poll through it too.
    m_requests = requests;
    for (TStulForm *form : m_details)
        form->SetRequests(requests);
}

online_view::TableTile TStolyOLDialog::TileOf(int row, bool drawing) const
{
    // No requests, no open set, no file or a row past the end all give an empty tile, which the
    // painter and the mouse handler treat as a blank row.
    TSoubory *set = m_requests ? m_requests->Host().OpenSet() : nullptr;
    const TSoubor *file89 = set ? set->GetSoubor(RegisterFile::OpenTables) : nullptr;
    if (file89 == nullptr || row >= file89->RowCount())
        return {};
    if (drawing)
        WriteCommLog("Stul " + file89->Row(row).GetCell(0));
    return online_view::Tile(*file89, row, set->JournalCopy(RegisterFile::Clerks));
}

online_view::Rect TStolyOLDialog::LinkRectOf(int columnWidth) const
{
    const QFontMetrics metrics = StolyGrid->fontMetrics();
    // Painting and hit testing both take this rectangle from the grid's font, so the drawn link
    // and the clickable area agree.
    return online_view::LinkRect(columnWidth, metrics.horizontalAdvance(Lang(515)), metrics.height());
}

void TStolyOLDialog::Start()
{
    // Rows left from an earlier session are cleared so the first paint shows nothing stale.
    TSoubory *set = m_requests ? m_requests->Host().OpenSet() : nullptr;
    if (TSoubor *file89 = set ? set->GetSoubor(RegisterFile::OpenTables) : nullptr)
        file89->ClearRows();
    m_poll.Drop(); // a list of before does not belong to the fresh window
    m_tiles->SetRows(1);
    m_mouseRow = -1;
    // Turn -1 makes the immediate tick read the list. The first-poll flag makes that read pass
    // true and put the preparing text in the title.
    m_turn = -1;
    m_firstPoll = true;
    NacistTimerTimer();
    // Without requests the timer still runs, but every tick returns at once. Without the right,
    // the single read above is the only one.
    if (m_requests == nullptr || m_requests->Host().HasRight(UserRight::OnlineTables))
        NacistTimer->start();
}

bool TStolyOLDialog::Polling() const
{
    // True while the list read or any detail's read is pending.
    return m_poll.Running() || std::any_of(m_details.begin(), m_details.end(),
                                           [](const TStulForm *form) { return form->Polling(); });
}

void TStolyOLDialog::NacistTimerTimer()
{
    // A tick while the list or a detail is being read starts none; the turn waits for it.
    if (m_requests == nullptr || Polling())
        return;
    // A detail may have closed since the last tick. With 3 details and turn 2, one closes, the
    // size drops to 2, and the turn falls back to the list.
    if (m_turn >= static_cast<int>(m_details.size()))
        m_turn = -1;
    if (m_turn == -1) {
        if (m_firstPoll)
            setWindowTitle(Lang(kTablesPreparingId));
        WriteCommLog("Nacitam soubor 89 otevr. stolu");
        // The flag is copied before clearing, so only the first read after Start carries true.
        const bool firstPoll = m_firstPoll;
        m_firstPoll = false;
        // Wrapping the callback in m_poll.Answer lets Drop discard an answer that arrives after
        // Start or done.
        m_requests->ReadOpenTables(
            firstPoll, this, m_poll.Answer(this, [this](const OnlineResult &result) { ShowTables(result); }));
    } else {
        m_details[static_cast<size_t>(m_turn)]->RefreshDetail();
    }
    // Turns cycle -1, 0, …, size-1 and back: with 2 details the ticks read the list, detail 0,
    // detail 1, then the list again.
    ++m_turn;
    if (m_turn >= static_cast<int>(m_details.size()))
        m_turn = -1;
    // Recomputed each tick because details can open or close between ticks.
    NacistTimer->setInterval(online_view::TablesIntervalMs(static_cast<int>(m_details.size())));
}

void TStolyOLDialog::ShowTables(const OnlineResult &result)
{
    TSoubory *set = m_requests ? m_requests->Host().OpenSet() : nullptr;
    const TSoubor *file89 = set ? set->GetSoubor(RegisterFile::OpenTables) : nullptr;
    WriteCommLog("Nacteno stolu " + std::to_string(file89 ? file89->RowCount() : 0) + " " + result.Error);
    // Checked apart from Ok: a denial stops the polling for good until Start runs again, whatever
    // else the result says.
    if (result.Denied)
        NacistTimer->stop();
    if (!result.Ok()) {
        setWindowTitle(ToQ(online_view::ShownError(result.Error)));
    } else {
        setWindowTitle(Lang(kTablesCaptionId));
        RefreshTables();
    }
}

void TStolyOLDialog::RefreshTables()
{
    TSoubory *set = m_requests ? m_requests->Host().OpenSet() : nullptr;
    const TSoubor *file89 = set ? set->GetSoubor(RegisterFile::OpenTables) : nullptr;
    const int rows = file89 ? file89->RowCount() : 0;
    WriteCommLog("Obnovuji stoly - pocet " + std::to_string(rows));
    m_tiles->SetRows(rows);
    StolyGrid->viewport()->update();
    // The grid is resized even without a file, so an empty list shows one blank tile.
    if (file89 == nullptr)
        return;
    // Closing a window changes the list: look again until a pass closes none.
    for (bool closed = true; closed;) {
        closed = false;
        for (TStulForm *form : m_details) {
            WriteCommLog("Testuji detail stolu " + form->Table());
            if (!online_view::DetailsToClose(*file89, {form->Table()}).empty()) {
                WriteCommLog("Zaviram detail stolu " + form->Table());
                // close runs the form's done, its Closed callback and then DetailClosed, which
                // erases the form from m_details during this loop. The range-for must therefore
                // break and start over.
                form->close();
                closed = true;
                break;
            }
        }
    }
}

TStulForm *TStolyOLDialog::OpenDetail(const std::string &table)
{
    // Only one form per table exists, because a new one is created only when no open form matches.
    TStulForm *form = nullptr;
    for (TStulForm *open : m_details)
        if (open->Table() == table)
            form = open;
    if (form == nullptr) {
        form = new TStulForm(this);
        form->SetRequests(m_requests);
        form->SetTable(table);
        form->Closed = [this](TStulForm *closed) { DetailClosed(closed); };
        m_details.push_back(form);
    }
    // Runs for a window that was already open as well; RefreshDetail does nothing while its own
    // read is pending.
    form->RefreshDetail();
    form->show();
    form->raise();
    // One more detail changes the round's split, so the interval is set at once rather than at the
    // next tick.
    NacistTimer->setInterval(online_view::TablesIntervalMs(static_cast<int>(m_details.size())));
    return form;
}

// Called from inside the form's own done. deleteLater defers the deletion until control returns to
// the event loop, so the form is not destroyed mid-call.
void TStolyOLDialog::DetailClosed(TStulForm *form)
{
    m_details.erase(std::remove(m_details.begin(), m_details.end(), form), m_details.end());
    form->Closed = nullptr;
    form->deleteLater();
}

void TStolyOLDialog::CloseAllDetails()
{
    // Iterates over a copy, because each close erases that form from m_details.
    const std::vector<TStulForm *> open = m_details;
    for (TStulForm *form : open)
        form->close();
}

void TStolyOLDialog::StolyGridMouseMove(const QPoint &position)
{
    // rowAt gives -1 below the last row.
    const int row = StolyGrid->rowAt(position.y());
    int hit = -1;
    if (row >= 0 && !TileOf(row).Table.empty()) {
        const QRect cell = StolyGrid->visualRect(m_tiles->index(row, 0));
        // The cursor is converted to coordinates within the cell, the frame LinkRectOf uses. Only
        // a hit on a non-empty tile's link counts.
        if (LinkRectOf(cell.width()).Contains(position.x() - cell.left(), position.y() - cell.top()))
            hit = row;
    }
    // Remembered for the button release, which opens whatever row the last move was over.
    m_mouseRow = hit;
    StolyGrid->viewport()->setCursor(hit >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TStolyOLDialog::StolyGridMouseUp()
{
    if (m_mouseRow < 0)
        return;
    TSoubory *set = m_requests ? m_requests->Host().OpenSet() : nullptr;
    const TSoubor *file89 = set ? set->GetSoubor(RegisterFile::OpenTables) : nullptr;
    // The list may have shrunk since the move, so the row is checked against the file again.
    if (file89 == nullptr || m_mouseRow >= file89->RowCount())
        return;
    // The table is named by the row's first cell, the same one TileOf logs.
    OpenDetail(file89->Row(m_mouseRow).GetCell(0));
}

bool TStolyOLDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StolyGrid->viewport()) {
        if (event->type() == QEvent::MouseMove)
            Guarded(this, [&] { StolyGridMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint()); });
        else if (event->type() == QEvent::MouseButtonRelease)
            Guarded(this, [&] { StolyGridMouseUp(); });
    }
    // The event is never consumed; the view still gets every mouse event.
    return QDialog::eventFilter(watched, event);
}

void TStolyOLDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Keeps the single tile column as wide as the viewport, with a minimum of 50 px.
    StolyGrid->setColumnWidth(0, std::max(50, StolyGrid->viewport()->width()));
}

void TStolyOLDialog::done(int result)
{
    // Stopping the timer first means no new poll can begin while the details close.
    NacistTimer->stop();
    m_poll.Drop(); // a list read after closing would close detail windows that are gone
    CloseAllDetails();
    QDialog::done(result);
    // The owner is told only after the base class has finished closing.
    if (Closed)
        Closed();
}
