/*
 * Builds check-list dialogs for the option switches of a clerk or a tender. The constructor copies
 * the option set, loads each given cell into a row of a private file and lets the copy take its
 * ticks from that file. It then creates one labelled list per cell and fills the lists with
 * FillListViews. Values() walks the switches in the same order FillListViews added them, reads
 * each item's tick back, writes the switches into the private file and returns column 1 of each
 * row. The items therefore have to stay in the order in which they were filled.
 */
#include "mainwindow/OptionDialogs.h"

#include "model/files/TPoklRegistry.h"
#include "model/files/TSoubor.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Each switch whose Row lies in 1..lists.size() adds a check item to list Row-1, in switch order;
// the others appear nowhere. With three lists, for example, a switch of Row 0 or Row 4 is skipped.
int FillListViews(TPoklRegistry &options, const std::vector<QListWidget *> &lists)
{
    for (QListWidget *list : lists)
        list->clear();
    int width = 0;
    for (TPoklRegistr &option : options.Switches()) {
        if (option.Row < 1 || option.Row > lists.size())
            continue;
        QListWidget *list = lists[option.Row - 1u];
        auto *item = new QListWidgetItem(platform::ToQ(option.Caption), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(option.Checked ? Qt::Checked : Qt::Unchecked);
        width = std::max(width, list->fontMetrics().horizontalAdvance(item->text()));
    }
    // One width is shared by all lists: the widest caption in any of them plus 80, or just 80 when
    // no switch is shown.
    return width + 80;
}

// Language binding: buttons 134 (OK) and 135 (Storno); the caller sets caption and labels.
TOptionDialog::TOptionDialog(const TPoklRegistry &options, const std::vector<std::string> &cells, int lists,
                             QWidget *parent)
    : QDialog(parent), m_options(std::make_unique<TPoklRegistry>()), m_file(std::make_unique<TSoubor>())
{
    setObjectName(QStringLiteral("OptionDialog"));
    // The dialog ticks a copy, so the caller's option set is untouched; the results come back only
    // as cell strings through Values().
    m_options->Assign(options);
    m_file->AddColumn(TSloupec::TypeBcd, 1);
    m_file->AddColumn(TSloupec::TypeHex, 1);
    m_file->MaxRows = static_cast<int>(cells.size());
    // Each row text puts 0 in column 0 and the cell in column 1, the column that Values() later
    // reads back with GetCell(1).
    for (const std::string &cell : cells)
        m_file->AddRow(-1, "0|" + cell + "|");
    // The ticks are read from the cells before the lists are filled, so the lists open showing the
    // record's current switches.
    m_options->ReadChecks(*m_file);

    auto *layout = new QVBoxLayout(this);
    // The clerk's lists (file 6) are F061 .. F063, the tender's list (file 8) F081.
    const bool clerks = cells.size() > 1;
    const QString prefix = clerks ? QStringLiteral("F06") : QStringLiteral("F08");
    auto *who = new QHBoxLayout;
    ObslPopLabel = new QLabel(this);
    ObslPopLabel->setObjectName(QStringLiteral("ObslPopLabel"));
    ObsluhaLabel = new QLabel(this);
    ObsluhaLabel->setObjectName(QStringLiteral("ObsluhaLabel"));
    who->addWidget(ObslPopLabel);
    who->addWidget(ObsluhaLabel, 1);
    ObslPopLabel->setVisible(clerks);
    ObsluhaLabel->setVisible(clerks);
    layout->addLayout(who);
    auto *row = new QHBoxLayout;
    // A label and a list are made for every cell, but only the first `lists` are shown; hidden
    // ones stay in ListViews, so list indices still match switch rows.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        auto *column = new QVBoxLayout;
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("%1%2Label").arg(prefix).arg(i + 1));
        auto *list = new QListWidget(this);
        list->setObjectName(QStringLiteral("%1%2ListView").arg(prefix).arg(i + 1));
        column->addWidget(label);
        column->addWidget(list);
        label->setVisible(i < lists);
        list->setVisible(i < lists);
        Labels.push_back(label);
        ListViews.push_back(list);
        row->addLayout(column);
    }
    layout->addLayout(row);
    const int width = FillListViews(*m_options, ListViews);
    for (QListWidget *list : ListViews)
        list->setMinimumWidth(width);
    OKButton = new QPushButton(platform::ToQ(LoadLangString(134)), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    StornoButton = new QPushButton(platform::ToQ(LoadLangString(135)), this);
    StornoButton->setObjectName(QStringLiteral("StornoButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    if (!ListViews.empty())
        ListViews.front()->setFocus();
}

TOptionDialog::~TOptionDialog() = default;

std::vector<std::string> TOptionDialog::Values()
{
    // The ticks go back into the switches in list order, then into the private file.
    std::vector<int> next(ListViews.size(), 0);
    // next[list] counts the items already read from each list, matching the order in which
    // FillListViews added them.
    for (TPoklRegistr &option : m_options->Switches()) {
        if (option.Row < 1 || option.Row > ListViews.size())
            continue;
        const size_t list = option.Row - 1u;
        // item() gives nullptr past the end of a list, so a switch without an item keeps its
        // Checked value.
        if (QListWidgetItem *item = ListViews[list]->item(next[list]++))
            option.Checked = item->checkState() == Qt::Checked;
    }
    // The switches are written back into the private file, and the result is column 1 of each row,
    // in row order.
    m_options->WriteChecks(*m_file);
    std::vector<std::string> values;
    for (int r = 0; r < m_file->RowCount(); ++r)
        values.push_back(m_file->Row(r).GetCell(1));
    return values;
}
