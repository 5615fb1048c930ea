/*
 * Lists every row of the PLU register file in a two-column read-only grid, showing cells 1 and 2
 * as code and name, and hands back the column-0 text of the current row when the user accepts.
 * Execute chains the steps: Prepare fills the grid and preselects a row, RunStockDialog shows the
 * window modally, and SelectedCode reads the answer. The OK button and a double click on a cell
 * accept; Storno rejects. The texts are applied once, in the constructor.
 */
#include "recordsforms/stock/TVyberPLUDialog.h"

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "recordsforms/stock/StockDialogRunner.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Message Prepare shows when the PLU file is missing or has no rows.
constexpr int EmptyPluStringId = 921;
// One id serves three places: the window caption, the grid's name text and the warning's title.
constexpr int PluChoiceCaptionStringId = 183;

} // namespace

const widgets::WindowTexts &TVyberPLUDialog::LanguageTexts()
{
    // A static local, so it is built on the first call and every call returns the same object.
    static const widgets::WindowTexts texts{.caption = PluChoiceCaptionStringId,
                                            .controls = {{"OKButton", 134}, {"StornoButton", 135}},
                                            .names = {{"PLUGrid", PluChoiceCaptionStringId}}};
    return texts;
}

TVyberPLUDialog::TVyberPLUDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VyberPLUDialog"));
    resize(420, 420);
    auto *column = new QVBoxLayout(this);
    PLUGrid = new QTableWidget(this);
    PLUGrid->setObjectName(QStringLiteral("PLUGrid"));
    PLUGrid->setColumnCount(2);
    PLUGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PLUGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    PLUGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PLUGrid->verticalHeader()->hide();
    PLUGrid->verticalHeader()->setDefaultSectionSize(20);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    PLUGrid->setFont(font);
    column->addWidget(PLUGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *storno = new QPushButton(this);
    storno->setObjectName(QStringLiteral("StornoButton"));
    buttons->addWidget(ok);
    buttons->addWidget(storno);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    // A double click accepts; the press that starts it has already made the clicked cell current,
    // so SelectedCode reads that row.
    connect(PLUGrid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

bool TVyberPLUDialog::Prepare(const TSoubory &set, const std::string &code)
{
    // A null file and a file with zero rows are handled alike: a warning, false, and the grid is
    // left as it was.
    const TSoubor *file = set.GetSoubor(RegisterFile::Plu);
    if (file == nullptr || file->RowCount() == 0) {
        widgets::ShowWarning(parentWidget(), platform::ToQ(LoadLangString(PluChoiceCaptionStringId)),
                             platform::ToQ(LoadLangString(EmptyPluStringId)));
        return false;
    }
    // The captions of file columns 1 and 2 become the headers; a column the file lacks gives an
    // empty header.
    const TSloupec *codeColumn = file->GetColumn(1);
    const TSloupec *nameColumn = file->GetColumn(2);
    PLUGrid->setHorizontalHeaderLabels({platform::ToQ(codeColumn ? codeColumn->Caption : std::string()),
                                        platform::ToQ(nameColumn ? nameColumn->Caption : std::string())});
    // Each cell gets a new item, so data from an earlier Prepare is replaced, and rows beyond the
    // new count are dropped.
    PLUGrid->setRowCount(file->RowCount());
    int selected = 0;
    for (int r = 0; r < file->RowCount(); ++r) {
        const std::string rowCode = file->Row(r).GetCell(1);
        PLUGrid->setItem(r, 0, new QTableWidgetItem(platform::ToQ(rowCode)));
        PLUGrid->setItem(r, 1, new QTableWidgetItem(platform::ToQ(file->Row(r).GetCell(2))));
        // There is no break, so with duplicate codes the last match wins; with no match row 0
        // stays. Example: codes "A", "B", "A" and code "A" select row 2.
        if (rowCode == code)
            selected = r;
    }
    // The code column is set to 120 only when it is under 60, so a wider width from an earlier run
    // stays. The name column gets the rest: grid width minus 30 minus the code column, at least
    // 40. Example: width 400 and code column 120 give 250.
    if (PLUGrid->columnWidth(0) < 60)
        PLUGrid->setColumnWidth(0, 120);
    PLUGrid->setColumnWidth(1, std::max(40, PLUGrid->width() - 30 - PLUGrid->columnWidth(0)));
    PLUGrid->setCurrentCell(selected, 0);
    PLUGrid->selectRow(selected);
    PLUGrid->setFocus();
    return true;
}

std::string TVyberPLUDialog::SelectedCode() const
{
    // With no current row, or no item in its first cell, the result is an empty string.
    const int row = PLUGrid->currentRow();
    const QTableWidgetItem *item = row >= 0 ? PLUGrid->item(row, 0) : nullptr;
    return item != nullptr ? platform::FromQ(item->text()) : std::string();
}

bool TVyberPLUDialog::Execute(const TSoubory &set, std::string &code)
{
    if (!Prepare(set, code))
        return false;
    // On a reject, code keeps the value the caller passed in.
    if (RunStockDialog(*this) != QDialog::Accepted)
        return false;
    code = SelectedCode();
    return true;
}
