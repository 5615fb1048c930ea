/*
 * Builds the two stock pages, each a panel of named push buttons above a read-only grid backed by
 * StockGridModel, plus a popup menu. Buttons, actions and grids are created without text;
 * ApplyWindowTexts then fills them by object name from the page's LanguageTexts table, so a
 * renamed widget loses its text. The definition grid selects whole rows and paints its link column
 * with its own delegate, while the list grid selects single cells.
 */
#include "recordsforms/stock/StockPages.h"

#include "records/stock/StockBook.h"
#include "recordsforms/stock/StockGridModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Row height in pixels; the vertical header is fixed so users cannot resize rows, and its minimum
// of 1 lets code set any height from one pixel up.
constexpr int DefaultRowHeight = 20;

QPushButton *ToolButton(QWidget *parent, QHBoxLayout *row, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
}

// Setup shared by both grids: no editing, a single selection, no wrapping, hidden row header and
// fixed rows, with columns still resizable by hand; the header uses the same monospaced font as
// the cells.
QTableView *Grid(QWidget *parent, const char *name, StockGridModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setFont(StockGridFont());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setFont(StockGridFont());
    return grid;
}

// Creates the panel's horizontal layout with 2-pixel margins and spacing and hands it back through
// row for the caller to fill.
QFrame *ToolPanel(QWidget *parent, const char *name, QHBoxLayout *&row)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    return panel;
}

// The link cell of the definition grid: one line per link, the code and PLU name on the left,
// the coefficient on the right.
class LinkCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Column 4 holds the link text; every other cell is painted the default way.
        if (index.column() != 4) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // save and restore confine the pen, font and clip changes to this cell.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        // The whole background is filled here, because the default painting is skipped for this
        // column.
        painter->fillRect(option.rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
        painter->setFont(option.font);
        // The clip keeps link lines that exceed the row height from spilling into the next row.
        painter->setClipRect(option.rect);
        const int lineHeight = option.fontMetrics.height();
        int top = option.rect.top() + 2;
        const std::string text = index.data().toString().toStdString();
        // Each line is drawn twice into the same rectangle, left part left-aligned and right part
        // right-aligned: for a cell at x 0 and 200 wide the rectangle spans x 2 to 198, so the
        // coefficient ends 2 pixels from the edge. Lines step down by the font height.
        for (const StockBook::LinkLine &line : StockBook::SplitComponentsText(text)) {
            const QRect lineRect(option.rect.left() + 2, top, option.rect.width() - 4, lineHeight);
            painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(line.Left));
            painter->drawText(lineRect, Qt::AlignRight | Qt::AlignTop, QString::fromStdString(line.Right));
            top += lineHeight;
        }
        painter->restore();
    }
};

} // namespace

// An 11-pixel monospaced font for cells and headings; the TypeWriter hint and fixed pitch let Qt
// pick another monospaced family when Courier New is missing.
QFont StockGridFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    return font;
}

// Built once on first use and shared by every page; entries key text numbers by object name, and
// the SklDefGrid entry lists its heading numbers in column order.
const widgets::WindowTexts &StockDefPage::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        0,
        {{"SklDefTridButton", 270, 270},
         {"SklTridMenu1", 905},
         {"SklTridMenu2", 904},
         {"SklDefNovaButton", 901, 948},
         {"SklDefZmenaButton", 902, 949},
         {"SklDefSmazatButton", 903, 950},
         {"SklDefHelpButton", 32, 32}},
        {},
        {},
        -1,
        {{"SklDefGrid", {905, 904, 907, 952, 906}}},
        {},
        {},
        {{"SklDefGrid", 900}},
    };
    return texts;
}

StockDefPage::StockDefPage(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("SklDefPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout *row = nullptr;
    SklDefToolPanel = ToolPanel(this, "SklDefToolPanel", row);
    SklDefTridButton = ToolButton(SklDefToolPanel, row, "SklDefTridButton");
    SklDefNovaButton = ToolButton(SklDefToolPanel, row, "SklDefNovaButton");
    SklDefZmenaButton = ToolButton(SklDefToolPanel, row, "SklDefZmenaButton");
    SklDefSmazatButton = ToolButton(SklDefToolPanel, row, "SklDefSmazatButton");
    // The stretch pushes the help button to the right edge of the panel.
    row->addStretch(1);
    SklDefHelpButton = ToolButton(SklDefToolPanel, row, "SklDefHelpButton");
    column->addWidget(SklDefToolPanel);

    // Only the fourth column is right-aligned, and with rightAlignedHeadings false every heading
    // stays left-aligned.
    Model = new StockGridModel(StockBook::DefinitionColumns, {false, false, false, true, false}, false, this);
    SklDefGrid = Grid(this, "SklDefGrid", Model);
    SklDefGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SklDefGrid->setItemDelegate(new LinkCellDelegate(SklDefGrid));
    column->addWidget(SklDefGrid, 1);

    SklTridMenu = new QMenu(this);
    SklTridMenu->setObjectName(QStringLiteral("SklTridMenu"));
    SklTridMenu1 = SklTridMenu->addAction(QString());
    SklTridMenu1->setObjectName(QStringLiteral("SklTridMenu1"));
    // Checkable so the current sort mode can be shown ticked.
    SklTridMenu1->setCheckable(true);
    SklTridMenu2 = SklTridMenu->addAction(QString());
    SklTridMenu2->setObjectName(QStringLiteral("SklTridMenu2"));
    SklTridMenu2->setCheckable(true);
    // Runs last, once every named child exists, because texts are matched by object name.
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

const widgets::WindowTexts &StockListPage::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        0,
        {{"SklSezTridButton", 270, 270},
         {"SklSezProdejButton", 936, 936},
         {"SklSezNulPocStavButton", 929, 929},
         {"SklSezNulPrijemButton", 930, 930},
         {"SklSezNulProdejButton", 931, 931},
         {"SklSezNulFyzZustButton", 932, 932},
         {"SklSezPrevodZustButton", 933, 933},
         {"SklSezPrevodPocStavyButton", 934, 934},
         {"SklSezTiskButton", 129, 129},
         {"SklTiskMenu1", 937},
         {"SklTiskMenu2", 938},
         {"SklTiskMenu3", 939},
         {"SklSezHelpButton", 32, 32}},
        {},
        {},
        -1,
        {{"SklSezGrid", {953, 904, 907, 908, 909, 910, 911, 912, 913, 954}}},
        {},
        {},
        {{"SklSezGrid", 899}},
    };
    return texts;
}

StockListPage::StockListPage(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("SklSezPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout *row = nullptr;
    SklSezToolPanel = ToolPanel(this, "SklSezToolPanel", row);
    // Two rows, so that the page fits the data area: the commands, then the zeroing of columns.
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto *commands = new QHBoxLayout;
    auto *operations = new QHBoxLayout;
    rows->addLayout(commands);
    rows->addLayout(operations);
    // Given stretch 1, the two-row block fills the panel width, so the help button's stretch in
    // the first row reaches the right edge.
    row->addLayout(rows, 1);
    SklSezTridButton = ToolButton(SklSezToolPanel, commands, "SklSezTridButton");
    SklSezProdejButton = ToolButton(SklSezToolPanel, commands, "SklSezProdejButton");
    SklSezTiskButton = ToolButton(SklSezToolPanel, commands, "SklSezTiskButton");
    SklSezPrevodZustButton = ToolButton(SklSezToolPanel, commands, "SklSezPrevodZustButton");
    SklSezPrevodPocStavyButton = ToolButton(SklSezToolPanel, commands, "SklSezPrevodPocStavyButton");
    commands->addStretch(1);
    SklSezHelpButton = ToolButton(SklSezToolPanel, commands, "SklSezHelpButton");
    SklSezNulPocStavButton = ToolButton(SklSezToolPanel, operations, "SklSezNulPocStavButton");
    SklSezNulPrijemButton = ToolButton(SklSezToolPanel, operations, "SklSezNulPrijemButton");
    SklSezNulProdejButton = ToolButton(SklSezToolPanel, operations, "SklSezNulProdejButton");
    SklSezNulFyzZustButton = ToolButton(SklSezToolPanel, operations, "SklSezNulFyzZustButton");
    operations->addStretch(1);
    column->addWidget(SklSezToolPanel);

    // Every list column is right-aligned except the first three; with rightAlignedHeadings true
    // their headings follow the same alignment.
    std::vector<bool> right(StockBook::ListColumns, true);
    right[0] = right[1] = right[2] = false;
    Model = new StockGridModel(StockBook::ListColumns, right, true, this);
    SklSezGrid = Grid(this, "SklSezGrid", Model);
    // Single cells rather than whole rows, unlike the definition grid.
    SklSezGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    column->addWidget(SklSezGrid, 1);

    SklTiskMenu = new QMenu(this);
    SklTiskMenu->setObjectName(QStringLiteral("SklTiskMenu"));
    SklTiskMenu1 = SklTiskMenu->addAction(QString());
    SklTiskMenu1->setObjectName(QStringLiteral("SklTiskMenu1"));
    SklTiskMenu2 = SklTiskMenu->addAction(QString());
    SklTiskMenu2->setObjectName(QStringLiteral("SklTiskMenu2"));
    SklTiskMenu3 = SklTiskMenu->addAction(QString());
    SklTiskMenu3->setObjectName(QStringLiteral("SklTiskMenu3"));
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}
