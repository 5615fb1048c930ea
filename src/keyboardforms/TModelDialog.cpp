/*
 * Lets the user pick a register model variant from a flat one-column list. OK and a double click
 * both go through OKButtonClick, which accepts only when a row is selected.
 */
#include "keyboardforms/TModelDialog.h"

#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// UI string "Musíte určit typ pokladny."
constexpr int ChooseVariantStringId = 819;

using widgets::Named;

} // namespace

const widgets::WindowTexts &TModelDialog::LanguageTexts()
{
    // Built once on first call; there are no combo lists or fixed texts, only captions.
    static const widgets::WindowTexts texts{
        817,
        {{"Label1", 818}, {"OKButton", 134}, {"StornoButton", 135}},
        {},
        {},
    };
    return texts;
}

TModelDialog::TModelDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModelDialog"));
    Label1 = Named<QLabel>(this, "Label1");
    ModelView = Named<QTreeWidget>(this, "ModelView");
    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");

    // Sets the tree up as a plain list: no header, no root decoration, whole-row single selection
    // and no editing, so SelectedRow ever sees at most one item.
    ModelView->setColumnCount(1);
    ModelView->setHeaderHidden(true);
    ModelView->setRootIsDecorated(false);
    ModelView->setSelectionMode(QAbstractItemView::SingleSelection);
    ModelView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModelView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ModelView->header()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ModelView, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    layout->addLayout(buttons);
    resize(360, 300);

    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ModelView, &QTreeWidget::itemDoubleClicked, this, [this] { OKButtonClick(); });
    ApplyTexts();
}

void TModelDialog::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TModelDialog::SetVariants(const QStringList &captions)
{
    // Clearing the selection and the current item means SelectedRow gives -1 until the user picks
    // a row, so OK would warn.
    ModelView->clear();
    for (const QString &caption : captions)
        new QTreeWidgetItem(ModelView, QStringList{caption});
    ModelView->clearSelection();
    ModelView->setCurrentItem(nullptr);
}

int TModelDialog::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = ModelView->selectedItems();
    // Every item is top-level, so this index equals the caption's position in the list given to
    // SetVariants.
    return selected.isEmpty() ? -1 : ModelView->indexOfTopLevelItem(selected.front());
}

void TModelDialog::SelectRow(int row)
{
    ModelView->clearSelection();
    // topLevelItem gives null for a row out of range, which leaves nothing selected.
    if (QTreeWidgetItem *item = ModelView->topLevelItem(row)) {
        ModelView->setCurrentItem(item);
        item->setSelected(true);
    }
}

void TModelDialog::OKButtonClick()
{
    // Without a selected row the dialog warns and stays open.
    if (SelectedRow() < 0) {
        widgets::ShowWarning(this, windowTitle(), widgets::LookUpText(ChooseVariantStringId));
        return;
    }
    accept();
}
