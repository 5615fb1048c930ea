/*
 * Shows the insurer list of one folder in a two-column, read-only table and adds new entries to
 * it. LoadFromFile must run first, because it remembers the folder that NovaButtonClick later
 * writes to. NovaButtonClick asks TPojistovnaDialog for one entry, saves the rows now shown plus
 * the new one through InsurerList, and then reloads the table from the file. Failed loads and
 * saves each name the file, with native separators, in a warning.
 */
#include "recordsforms/surgery/TPojistovnyDialog.h"

#include "platform/CodePage.h"
#include "recordsforms/surgery/TPojistovnaDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using widgets::Named;

// Gives the file path as shown in messages, with the platform's native separators.
std::string ShownInsurerPath(const std::string &path)
{
    return platform::FromQ(QDir::toNativeSeparators(QString::fromStdString(path)));
}

} // namespace

TPojistovnyDialog::TPojistovnyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PojistovnyDialog"));
    SeznamGrid = Named<QTableWidget>(this, "SeznamGrid");
    NovaButton = Named<QPushButton>(this, "NovaButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");
    // Entry is a child of this dialog and is deleted with it.
    Entry = new TPojistovnaDialog(this);

    SeznamGrid->setColumnCount(2);
    // One empty row shows before anything is loaded. Rows skips it, because it has no items.
    SeznamGrid->setRowCount(1);
    SeznamGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SeznamGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SeznamGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SeznamGrid->verticalHeader()->setVisible(false);
    SeznamGrid->setColumnWidth(0, 60);
    SeznamGrid->setMinimumSize(420, 260);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(NovaButton);
    buttons->addStretch();
    buttons->addWidget(StornoButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SeznamGrid);
    layout->addLayout(buttons);

    connect(NovaButton, &QPushButton::clicked, this, [this] { NovaButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

const widgets::WindowTexts &TPojistovnyDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        1787,
        {{"NovaButton", 1788}, {"StornoButton", 136}},
        {},
        {},
        -1,
        {{"SeznamGrid", {1789, 904}}},
        {},
        {},
        {{"SeznamGrid", 1344}},
    };
    return texts;
}

void TPojistovnyDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The name takes what the code leaves.
    SeznamGrid->setColumnWidth(1, std::max(40, SeznamGrid->width() - SeznamGrid->columnWidth(0) - 20));
}

void TPojistovnyDialog::LoadFromFile(const std::string &folder)
{
    m_folder = folder;
    const std::string path = InsurerList::FilePath(folder);
    InsurerList list;
    std::string cause;
    // A failed load returns before clearContents, so the rows already shown stay.
    if (!list.Load(path, &cause)) {
        widgets::ShowWarning(this, windowTitle(),
                             platform::ToQ(InsurerList::LoadErrorText(ShownInsurerPath(path), cause)));
        return;
    }
    SeznamGrid->clearContents();
    // At least one row is kept, so an empty file shows one blank row rather than none.
    SeznamGrid->setRowCount(std::max<int>(1, static_cast<int>(list.Items.size())));
    int row = 0;
    for (const Insurer &item : list.Items) {
        SeznamGrid->setItem(row, 0, new QTableWidgetItem(QString::number(item.Code)));
        SeznamGrid->setItem(row, 1, new QTableWidgetItem(platform::ToQ(item.Name)));
        ++row;
    }
}

std::vector<Insurer> TPojistovnyDialog::Rows() const
{
    std::vector<Insurer> rows;
    for (int row = 0; row < SeznamGrid->rowCount(); ++row) {
        const QTableWidgetItem *code = SeznamGrid->item(row, 0);
        const QTableWidgetItem *name = SeznamGrid->item(row, 1);
        // Rows with no code item or an empty code text are skipped; this covers the blank row.
        if (code == nullptr || code->text().isEmpty())
            continue;
        // A code text that is not a number becomes 0 through toInt. A missing name item gives an
        // empty name.
        rows.push_back({code->text().toInt(), name ? platform::FromQ(name->text()) : std::string()});
    }
    return rows;
}

void TPojistovnyDialog::NovaButtonClick()
{
    if (!Entry->Ask())
        return;
    const std::string path = InsurerList::FilePath(m_folder);
    std::string cause;
    // The file is rewritten from the table's rows plus the new entry, not from the file's own
    // contents.
    if (!InsurerList::Save(path, InsurerList::TextWithNew(Rows(), {Entry->Code, Entry->Name()}), &cause))
        widgets::ShowWarning(this, windowTitle(),
                             platform::ToQ(InsurerList::SaveErrorText(ShownInsurerPath(path), cause)));
    // The table is reloaded even after a failed save, so it shows what the file holds. If that
    // load fails too, the old rows stay.
    LoadFromFile(m_folder);
}

void TPojistovnyDialog::Show()
{
    // The dialog's result is ignored: closing it only ends the list.
    if (RunModal)
        RunModal(*this);
    else
        exec();
}
