/*
 * Watches up to WatchRows PLU numbers online: the numbers are typed or scanned into PLUGrid, and
 * DataGrid shows each one's name and three answer cells. ObnovitButton toggles the watch. Starting
 * it sends RequestPluOnlineStart, and NamesRead fills in the names and starts OLTimer. Each tick
 * then asks for one PLU, and PluRead writes that row and moves to the next watched row. m_poll
 * keeps at most one answer under way, and Drop discards it. The numbers are kept in the registry
 * between sessions: the constructor reads them and done writes them.
 */
#include "linkforms/TPluOLDialog.h"

#include "link/OnlineRequests.h"
#include "link/OnlineViews.h"
#include "linkforms/OnlineWindowSupport.h"
#include "model/files/TSoubory.h"
#include "platform/Registry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace online_window;

namespace {

constexpr int kStartCaptionId = 445;
constexpr int kStopCaptionId = 446;
constexpr int kNamesId = 447;
constexpr int kNoPluId = 448;
constexpr int kAskingId = 436;

// One value per grid row, numbered from 1, e.g. row 3 is "OL-PLU3"; the constructor and done use
// the same names.
std::string RegistryName(int row) { return "OL-PLU" + std::to_string(row); }

// PLUGrid's editor: a PLU number of up to 13 digits.
class PluNumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The pattern also accepts an empty text, so a row can be cleared; 13 digits matches the width
    // given to PLUGrid's column.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,13}")), edit));
        return edit;
    }
};

// Cells never set have no item, so this creates one and hands it to the grid before returning it;
// callers can then call setText on any cell.
QTableWidgetItem *Item(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

// Applied in the constructor, so ObnovitButton opens with the start caption that StopWatching also
// restores.
const widgets::WindowTexts &TPluOLDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 435, .controls = {{"ObnovitButton", kStartCaptionId}}, .names = {{"PLUGrid", 435}}};
    return texts;
}

TPluOLDialog::TPluOLDialog(QWidget *parent) : QDialog(parent, Flags())
{
    auto *layout = new QVBoxLayout(this);
    auto *grids = new QHBoxLayout;
    grids->setSpacing(0);
    PLUGrid = new QTableWidget(online_view::WatchRows, 1, this);
    PLUGrid->setObjectName(QStringLiteral("PLUGrid"));
    PLUGrid->setItemDelegate(new PluNumberDelegate(PLUGrid));
    DataGrid = new QTableWidget(online_view::WatchRows, 4, this);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid->setFocusPolicy(Qt::NoFocus);
    for (QTableWidget *grid : {PLUGrid, DataGrid}) {
        grid->verticalHeader()->hide();
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Row height is the font height plus 6 pixels, which the fixed grid height below builds
        // on.
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
        // The title row is twice the height of a row, for titles of two lines.
        grid->horizontalHeader()->setFixedHeight(2 * (grid->fontMetrics().height() + 6));
        grid->horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background: #c0c0c0; border: 0; "
                           "border-top: 1px solid white; border-left: 1px solid white; "
                           "border-right: 1px solid gray; border-bottom: 1px solid gray; }"));
    }
    const QFontMetrics metrics = DataGrid->fontMetrics();
    // Each column is as wide as its sample string of digits in the grid's font, plus 6 pixels, so
    // it fits that many characters.
    const char *const widths[] = {"123456789012345678", "12345678901234", "12345678", "12345678"};
    for (int c = 0; c < 4; ++c)
        DataGrid->setColumnWidth(c, metrics.horizontalAdvance(QString::fromLatin1(widths[c])) + 6);
    PLUGrid->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("0000000000000")) + 10);
    const auto gridWidth = [](QTableWidget *grid) {
        int width = 2 * grid->frameWidth();
        for (int c = 0; c < grid->columnCount(); ++c)
            width += grid->columnWidth(c);
        return width;
    };
    // With scroll bars off, the height is two frames plus the header plus exactly WatchRows rows,
    // so every watched row shows and no empty space is left.
    const int height = 2 * PLUGrid->frameWidth() + PLUGrid->horizontalHeader()->height() +
                       online_view::WatchRows * PLUGrid->verticalHeader()->defaultSectionSize();
    PLUGrid->setFixedSize(gridWidth(PLUGrid), height);
    DataGrid->setFixedSize(gridWidth(DataGrid), height);
    grids->addWidget(PLUGrid);
    grids->addWidget(DataGrid);
    layout->addLayout(grids);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    auto *labels = new QVBoxLayout;
    OLLabel = new QLabel(Panel1);
    OLLabel->setObjectName(QStringLiteral("OLLabel"));
    ErrorLabel = new QLabel(Panel1);
    ErrorLabel->setObjectName(QStringLiteral("ErrorLabel"));
    ErrorLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    labels->addWidget(OLLabel);
    labels->addWidget(ErrorLabel);
    RychlostLabel = new QLabel(Panel1);
    RychlostLabel->setObjectName(QStringLiteral("RychlostLabel"));
    ObnovitButton = new QPushButton(Panel1);
    ObnovitButton->setObjectName(QStringLiteral("ObnovitButton"));
    panel->addLayout(labels, 1);
    panel->addWidget(RychlostLabel);
    panel->addWidget(ObnovitButton);
    layout->addWidget(Panel1);

    OLTimer = new QTimer(this);
    OLTimer->setObjectName(QStringLiteral("OLTimer"));
    OLTimer->setInterval(online_view::FirstPassMs);
    connect(OLTimer, &QTimer::timeout, this, [this] { Guarded(this, [this] { OLTimerTimer(); }); });
    connect(ObnovitButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ObnovitButtonClick(); }); });

    // FormCreate: the numbers watched last time.
    const platform::Registry registry;
    for (int row = 1; row <= online_view::WatchRows; ++row)
        Item(PLUGrid, row - 1, 0)->setText(ToQ(registry.ReadString(RegistryName(row))));
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    // Divisor 1 leaves RychlostLabel empty.
    SetSpeedDivisor(1);
}

// Clamped to at least 1, e.g. 0 or -3 become 1 and clear the label, while 3 shows "3x"; PluRead
// passes the divisor to IntervalAfterPass.
void TPluOLDialog::SetSpeedDivisor(int divisor)
{
    m_divisor = std::max(1, divisor);
    RychlostLabel->setText(m_divisor >= 2 ? QString::number(m_divisor) + QLatin1Char('x') : QString());
}

// Titles are split by SplitHeader for the two-line header. Titles past the fourth are ignored, and
// with fewer than four the remaining data columns keep their old headers.
void TPluOLDialog::SetColumnTitles(const std::vector<std::string> &dataTitles, const std::string &pluTitle)
{
    for (int c = 0; c < 4 && c < static_cast<int>(dataTitles.size()); ++c) {
        auto *item = new QTableWidgetItem(ToQ(online_view::SplitHeader(dataTitles[static_cast<size_t>(c)])));
        item->setTextAlignment(Qt::AlignCenter);
        DataGrid->setHorizontalHeaderItem(c, item);
    }
    auto *item = new QTableWidgetItem(ToQ(online_view::SplitHeader(pluTitle)));
    item->setTextAlignment(Qt::AlignCenter);
    PLUGrid->setHorizontalHeaderItem(0, item);
}

// Always returns WatchRows entries, with an empty string for rows without an item, so callers can
// index by row - 1.
std::vector<std::string> TPluOLDialog::WatchedNumbers() const
{
    std::vector<std::string> numbers;
    for (int row = 0; row < online_view::WatchRows; ++row) {
        const QTableWidgetItem *item = PLUGrid->item(row, 0);
        numbers.push_back(item ? platform::FromQ(item->text()) : std::string());
    }
    return numbers;
}

// The row is 1-based. The cells go into columns 1 to 3, because column 0 holds the name written by
// NamesRead.
void TPluOLDialog::SetDataRow(int row, const std::string cells[3])
{
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem *item = Item(DataGrid, row - 1, c + 1);
        item->setText(ToQ(cells[c]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TPluOLDialog::StopWatching()
{
    m_poll.Drop(); // the answer under way belongs to the watch that ended
    OLTimer->stop();
    m_watching = false;
    ObnovitButton->setText(Lang(kStartCaptionId));
    OLLabel->clear();
    ErrorLabel->clear();
}

void TPluOLDialog::ObnovitButtonClick()
{
    if (m_watching) {
        StopWatching();
        return;
    }
    // The names are being read, or the last answer of a stopped watch is still on the way.
    if (m_poll.Running())
        return;
    PLUGrid->setCurrentItem(nullptr); // an open editor hands its text over first
    const std::vector<std::string> numbers = WatchedNumbers();
    m_count = online_view::WatchedCount(numbers);
    m_row = online_view::FirstWatchedRow(numbers);
    // With no numbers to watch, only the error is shown and no request is sent.
    if (m_count == 0) {
        ErrorLabel->setText(Lang(kNoPluId));
        return;
    }
    for (int r = 0; r < online_view::WatchRows; ++r)
        for (int c = 0; c < 4; ++c)
            if (QTableWidgetItem *item = DataGrid->item(r, c))
                item->setText(QString());
    ErrorLabel->clear();
    OLLabel->setText(Lang(kNamesId));
    // Without a request channel, NamesRead is called at once with a result built from "?" instead
    // of an answer.
    if (m_requests == nullptr) {
        NamesRead({"?", false}, numbers);
        return;
    }
    // The numbers are captured by value, so the names match the grid as it was at start even if it
    // is edited while the request runs.
    m_requests->RequestPluOnlineStart(this, m_poll.Answer(this, [this, numbers](const OnlineResult &result) {
        NamesRead(result, numbers);
    }));
}

void TPluOLDialog::NamesRead(const OnlineResult &result, const std::vector<std::string> &numbers)
{
    OLLabel->clear();
    if (!result.Ok()) {
        ErrorLabel->setText(ToQ(online_view::ShownError(result.Error)));
        return;
    }
    // With no open set, the copy is null, and that null goes to WatchedName as it is.
    TSoubory *set = m_requests->Host().OpenSet();
    const TSoubor *copy = set ? set->JournalCopy(RegisterFile::Plu) : nullptr;
    for (int row = 1; row <= online_view::WatchRows; ++row) {
        const std::string &plu = numbers[static_cast<size_t>(row - 1)];
        // Rows whose number is empty or all spaces get no name.
        if (plu.find_first_not_of(' ') == std::string::npos)
            continue;
        Item(DataGrid, row - 1, 0)->setText(ToQ(online_view::WatchedName(copy, plu)));
    }
    m_watching = true;
    ObnovitButton->setText(Lang(kStopCaptionId));
    // Each watch starts from FirstPassMs, since a previous watch's passes may have changed the
    // interval.
    OLTimer->setInterval(online_view::FirstPassMs);
    OLTimer->start();
}

void TPluOLDialog::OLTimerTimer()
{
    // A tick while the PLU before is being asked for starts none: its answer is on the way.
    if (!m_watching || m_requests == nullptr || m_poll.Running())
        return;
    const std::vector<std::string> numbers = WatchedNumbers();
    // An out-of-range row is reset to the first watched row; a result of 0 ends the watch.
    if (m_row < 1 || m_row > online_view::WatchRows)
        m_row = online_view::FirstWatchedRow(numbers);
    if (m_row == 0) {
        StopWatching();
        return;
    }
    // Spaces are trimmed at both ends, e.g. "  123 " becomes "123". An all-space text becomes
    // empty, because erasing from npos at the front removes everything.
    std::string plu = numbers[static_cast<size_t>(m_row - 1)];
    plu.erase(0, plu.find_first_not_of(' '));
    plu.erase(plu.find_last_not_of(' ') + 1);
    std::string asking = LoadLangString(kAskingId);
    // Only the first "%s" of the language text is replaced by the number.
    if (const size_t at = asking.find("%s"); at != std::string::npos)
        asking.replace(at, 2, plu);
    OLLabel->setText(ToQ(asking));
    m_requests->RequestPluOnline(
        plu, this, m_poll.Answer(this, [this, numbers, plu, row = m_row](const OnlineResult &result) {
            PluRead(result, numbers, plu, row);
        }));
}

void TPluOLDialog::PluRead(const OnlineResult &result, const std::vector<std::string> &numbers,
                           const std::string &plu, int row)
{
    // A denied request ends the watch, and its error stays shown because it is set after
    // StopWatching clears the label.
    if (result.Denied) {
        StopWatching();
        ErrorLabel->setText(ToQ(result.Error));
        return;
    }
    TSoubory *set = m_requests->Host().OpenSet();
    const online_view::PluAnswer answer =
        online_view::Plu(result.Error, set ? set->GetSoubor(RegisterFile::OnlinePlu) : nullptr, plu);
    // The answer's error is shown even when empty, which clears an error from an earlier row.
    ErrorLabel->setText(ToQ(answer.Error));
    SetDataRow(row, answer.Cells);
    OLLabel->clear();
    bool wrapped = false;
    // NextWatchedRow reports through wrapped when it goes back past the end. Only then is the
    // interval recomputed, from the current interval, the watched count and the divisor, so it
    // changes once per full pass.
    m_row = online_view::NextWatchedRow(numbers, row, wrapped);
    if (wrapped)
        OLTimer->setInterval(online_view::IntervalAfterPass(OLTimer->interval(), m_count, m_divisor));
}

// Returns false to leave the code to the caller. The code is cut to 13 characters; with no current
// row (-1) it goes into row 0.
bool TPluOLDialog::TakeScannedCode(const std::string &code)
{
    // The grid is the window's active control even while another window has the focus.
    if (!isVisible() || focusWidget() != PLUGrid)
        return false;
    const int row = std::max(0, PLUGrid->currentRow());
    Item(PLUGrid, row, 0)->setText(ToQ(code.substr(0, 13)));
    return true;
}

void TPluOLDialog::done(int result)
{
    // Dropped first, so names still being read start no watch in a closed window.
    m_poll.Drop(); // names still being read start no watch in a closed window
    if (m_watching) {
        StopWatching();
        for (int r = 0; r < online_view::WatchRows; ++r)
            for (int c = 0; c < 4; ++c)
                if (QTableWidgetItem *item = DataGrid->item(r, c))
                    item->setText(QString());
    }
    // Commits an open editor, so the text being typed is saved with the others.
    PLUGrid->setCurrentItem(nullptr);
    platform::Registry registry;
    const std::vector<std::string> numbers = WatchedNumbers();
    for (int row = 1; row <= online_view::WatchRows; ++row)
        registry.WriteString(RegistryName(row), numbers[static_cast<size_t>(row - 1)]);
    QDialog::done(result);
    // Called after QDialog::done, so Closed sees the window already finished.
    if (Closed)
        Closed();
}
