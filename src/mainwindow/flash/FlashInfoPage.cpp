/*
 * Builds the system information page: a tool strip with the read button, above a sheet holding a
 * five-row grid of the register's lines and, under a label, a three-column history grid. Both
 * grids come from NewGrid as read-only tables with 20-pixel rows. Fill takes FlashInfoRows already
 * cut from the set's lines and writes them cell by cell, converting from code page 1250. Captions,
 * headers and titles come from LanguageTexts through ApplyTexts.
 */
#include "mainwindow/flash/FlashInfoPage.h"

#include "mainwindow/flash/FlashInfoRows.h"
#include "platform/CodePage.h"
#include "widgets/ToolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QTableWidget *NewGrid(QWidget *parent, const char *name, int rows, int columns)
{
    auto *grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(QString::fromLatin1(name));
    // The grids are read-only, only one cell can be selected at a time, and every row is 20 pixels
    // high; the fixed grid height below counts on that row size.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void SetCell(QTableWidget &grid, int row, int column, const std::string &cp1250)
{
    // setItem hands the new item to the grid and replaces any item already in that cell.
    grid.setItem(row, column, new QTableWidgetItem(platform::ToQ(cp1250)));
}

} // namespace

FlashInfoPage::FlashInfoPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Flash1Panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *tools = new QFrame(this);
    tools->setObjectName(QStringLiteral("Flash1ToolPanel"));
    tools->setFixedHeight(34);
    auto *row = new QHBoxLayout(tools);
    row->setContentsMargins(4, 2, 4, 2);
    Flash1NacistButton = new QToolButton(tools);
    Flash1NacistButton->setObjectName(QStringLiteral("Flash1NacistButton"));
    Flash1NacistButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Flash1NacistButton->setAutoRaise(true);
    row->addWidget(Flash1NacistButton);
    row->addStretch(1);
    column->addWidget(tools);

    auto *sheet = new QWidget(this);
    auto *sheetColumn = new QVBoxLayout(sheet);
    sheetColumn->setContentsMargins(8, 8, 8, 8);
    sheetColumn->setSpacing(6);
    Flash11Grid = NewGrid(sheet, "Flash11Grid", 5, 1);
    Flash11Grid->horizontalHeader()->setVisible(false);
    // The height fits exactly the five rows: 5 x 20 pixels plus the frame at top and bottom. No
    // header row is counted because the header is hidden.
    Flash11Grid->setFixedHeight(5 * 20 + 2 * Flash11Grid->frameWidth());
    Flash11Grid->setMaximumWidth(520);
    sheetColumn->addWidget(Flash11Grid);
    sheetColumn->addSpacing(8);
    Flash12Label = new QLabel(sheet);
    Flash12Label->setObjectName(QStringLiteral("Flash12Label"));
    sheetColumn->addWidget(Flash12Label);
    Flash12Grid = NewGrid(sheet, "Flash12Grid", 1, 3);
    Flash12Grid->verticalHeader()->setVisible(false);
    Flash12Grid->setMaximumWidth(520);
    // The first two columns get 170 pixels each; the third takes the rest, because the last
    // section stretches.
    for (int c = 0; c < 2; ++c)
        Flash12Grid->setColumnWidth(c, 170);
    // The stretch factor 1 gives the history grid whatever height is left on the sheet.
    sheetColumn->addWidget(Flash12Grid, 1);
    column->addWidget(sheet, 1);

    ApplyTexts();
}

void FlashInfoPage::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    Flash1NacistButton->setFixedWidth(widgets::CaptionedButtonWidth(*Flash1NacistButton, 30));
    // The vertical header carries the titles of the system lines; this keeps that column at least
    // 160 pixels wide whatever the captions are.
    Flash11Grid->verticalHeader()->setMinimumWidth(160);
}

const widgets::WindowTexts &FlashInfoPage::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 0,
        .controls =
            {
                {"Flash1NacistButton", 7, 8},
                {"Flash12Label", 536, 0},
            },
        .grids =
            {
                {"Flash11Grid", {532, 533, 534, 535, 537}, {}, 0, true},
                {"Flash12Grid", {538, 539, 540}},
            },
        // The system lines have no label of their own: they go by the page's title.
        // ui: 529
        .names = {{"Flash11Grid", 529}},
    };
    return texts;
}

void FlashInfoPage::Fill(const FlashInfoRows &rows)
{
    // clearContents drops the items but keeps the five rows. System always has five entries, so
    // every row is written again.
    Flash11Grid->clearContents();
    for (int r = 0; r < static_cast<int>(rows.System.size()); ++r)
        SetCell(*Flash11Grid, r, 0, rows.System[static_cast<size_t>(r)]);
    Flash12Grid->clearContents();
    Flash12Grid->setRowCount(static_cast<int>(rows.History.size()));
    for (int r = 0; r < static_cast<int>(rows.History.size()); ++r)
        for (int c = 0; c < 3; ++c)
            SetCell(*Flash12Grid, r, c, rows.History[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}
