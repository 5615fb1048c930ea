/*
 * Builds a tabbed picker for a key's function. It holds a list of catalogue functions, number
 * grids for PLUs, departments, clerks and the HSPLU page, and lists of kitchen messages and
 * tenders. FillLists loads the file set's catalogue and limits and hides pages that do not apply.
 * SelectFunction decodes a key code into a page and a cell or row, and GetSelectedFunction encodes
 * the front page's selection back into a code. A double click on any list or grid accepts the
 * dialog, and showing it focuses the front page's list or grid.
 */
#include "keyboardforms/TKlavFunkceDialog.h"

#include "model/files/TSoubory.h"
#include "platform/CodePage.h"
#include "widgets/NamedWidget.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// The numbers of a picker grid: ten a row, the tens in the fixed column 0, the units in the
// fixed row 0. Fixed cells cannot be selected.
class KeyNumberGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A negative limit is held as 0; the reset makes attached views drop their selection and ask
    // for the row count again.
    void SetLimit(int limit)
    {
        beginResetModel();
        m_limit = std::max(limit, 0);
        endResetModel();
    }
    int Limit() const { return m_limit; }

    // One fixed row plus limit / 10 + 1 rows of ten: a limit of 999 gives 101 rows, a limit of 25
    // gives 4.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_limit / 10 + 2; }
    // Column 0 holds the tens, columns 1 to 10 the units.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 11; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const int n = KeyCodeEncoder::CellToIndex(index.row(), index.column());
        // Cells that CellToIndex maps to no number, or to one past the limit, show empty text, so
        // the last row is only partly filled.
        if (n == -1 || n > m_limit)
            return QString();
        return QString::number(n);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Fixed cells stay enabled, so they paint normally, but cannot be selected.
        if (index.row() == 0 || index.column() == 0)
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    int m_limit = 0;
};

namespace {

// UI strings of the caption and the pages.
constexpr int CaptionId = 181;
constexpr int OKId = 134;
constexpr int StornoId = 135;

// One look for the four grids: the number centred 4 pixels below the cell top, selected cells
// in the highlight colours, fixed cells on the button face with a white left and top edge.
class KeyNumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Fixed cells always take the button colours, number cells the highlight colours only while
    // selected; the focus frame goes only on number cells.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool fixed = index.row() == 0 || index.column() == 0;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette &palette = option.palette;
        QColor back = palette.color(QPalette::Base);
        QColor ink = palette.color(QPalette::Text);
        if (fixed) {
            back = palette.color(QPalette::Button);
            ink = palette.color(QPalette::ButtonText);
        } else if (selected) {
            back = palette.color(QPalette::Highlight);
            ink = palette.color(QPalette::HighlightedText);
        }
        painter->save();
        painter->fillRect(option.rect, back);
        painter->setPen(ink);
        painter->setFont(option.font);
        // The text is top-aligned 4 pixels down rather than centred in the 22-pixel rows set by
        // MakeGrid.
        painter->drawText(option.rect.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                          index.data(Qt::DisplayRole).toString());
        if ((option.state & QStyle::State_HasFocus) && !fixed) {
            QStyleOptionFocusRect focus;
            // Copies the item option's state, palette and rectangle into the focus option before
            // its rectangle is narrowed by a pixel on each side.
            focus.QStyleOption::operator=(option);
            focus.rect = option.rect.adjusted(1, 1, -1, -1);
            focus.backgroundColor = back;
            const QWidget *widget = option.widget;
            // Falls back to the application style when the option carries no widget.
            QStyle *style = widget ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        // White top and left edges drawn over the fill set the fixed cells apart from the number
        // cells.
        if (fixed) {
            painter->setPen(Qt::white);
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
            painter->drawLine(option.rect.topLeft(), option.rect.bottomLeft());
        }
        painter->restore();
    }
};

using widgets::Named;

// The page's object name doubles as its first tab title; LanguageTexts holds a text for each page
// name.
QWidget *Page(QTabWidget *tabs, const char *name)
{
    auto *page = Named<QWidget>(tabs, name);
    tabs->addTab(page, QString::fromLatin1(name));
    return page;
}

// The page gets a layout holding only the list, so the list fills the page.
QListWidget *ListOn(QWidget *page, const char *name)
{
    auto *list = Named<QListWidget>(page, name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(list);
    return list;
}

// A name from the file set, else the prefix ('|' as a blank) followed by n.
QString NameOrPrefix(const std::string &name, std::string prefix, int n)
{
    // Example: with no name, prefix "Pay|" and n 3 give "Pay 3".
    if (!name.empty())
        return platform::ToQ(name);
    std::replace(prefix.begin(), prefix.end(), '|', ' ');
    return platform::ToQ(prefix + std::to_string(n));
}

// Only these three exact model names get the HSPLU page; any other spelling hides it.
bool HasHsPluPage(const std::string &model)
{
    return model == "ECR 904F" || model == "ECR 906F" || model == "KX-2748F";
}

} // namespace

const widgets::WindowTexts &TKlavFunkceDialog::LanguageTexts()
{
    // A single static table, built on the first call and shared by every dialog.
    static const widgets::WindowTexts texts{
        CaptionId,
        {{"FunkcniTab", 182},
         {"PLUTab", 183},
         {"SkupinyTab", 184},
         {"KuchynTab", 185},
         {"PlatebniTab", 186},
         {"ObsluhaTab", 524},
         {"HSPLUTab", 620},
         {"OKButton", OKId},
         {"StornoButton", StornoId}},
        {},
        {},
        -1,
        {},
        {},
        {},
        // Each page's list is named by its page.
        {{"FunkcniListView", 182},
         {"PLUGrid", 183},
         {"SkupGrid", 184},
         {"KuchynListView", 185},
         {"PlatebniListView", 186},
         {"ObsluhaGrid", 524},
         {"HSPLUGrid", 620}},
    };
    return texts;
}

// Every child is created with an object name, the key LanguageTexts uses. The seven pages are
// added in a fixed order that FillLists shows or hides but never reorders. FillLists must run
// before the grids show numbers, since their models start with a limit of 0.
TKlavFunkceDialog::TKlavFunkceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KlavFunkceDialog"));
    PageControl = Named<QTabWidget>(this, "PageControl");
    FunkcniTab = Page(PageControl, "FunkcniTab");
    PLUTab = Page(PageControl, "PLUTab");
    SkupinyTab = Page(PageControl, "SkupinyTab");
    KuchynTab = Page(PageControl, "KuchynTab");
    PlatebniTab = Page(PageControl, "PlatebniTab");
    ObsluhaTab = Page(PageControl, "ObsluhaTab");
    HSPLUTab = Page(PageControl, "HSPLUTab");

    FunkcniListView = Named<QTreeWidget>(FunkcniTab, "FunkcniListView");
    FunkcniListView->setColumnCount(1);
    FunkcniListView->setHeaderHidden(true);
    FunkcniListView->setRootIsDecorated(false);
    FunkcniListView->setSelectionMode(QAbstractItemView::SingleSelection);
    FunkcniListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(FunkcniTab))->addWidget(FunkcniListView);

    // MakeGrid stores each new model into the member passed by reference, so m_pluModel and the
    // other models exist only from these lines on.
    PLUGrid = MakeGrid(PLUTab, "PLUGrid", m_pluModel);
    SkupGrid = MakeGrid(SkupinyTab, "SkupGrid", m_deptModel);
    KuchynListView = ListOn(KuchynTab, "KuchynListView");
    // Kitchen messages run top to bottom and wrap into further columns.
    KuchynListView->setViewMode(QListView::ListMode);
    KuchynListView->setFlow(QListView::TopToBottom);
    KuchynListView->setWrapping(true);
    PlatebniListView = ListOn(PlatebniTab, "PlatebniListView");
    ObsluhaGrid = MakeGrid(ObsluhaTab, "ObsluhaGrid", m_clerkModel);
    HSPLUGrid = MakeGrid(HSPLUTab, "HSPLUGrid", m_groupModel);

    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    layout->addLayout(buttons);
    resize(520, 420);

    // Enter accepts the dialog just as OK does.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on any page acts as OK, keeping whatever the front page has selected.
    connect(FunkcniListView, &QTreeWidget::itemDoubleClicked, this, [this] { FunkcniListViewDblClick(); });
    for (QListWidget *list : {KuchynListView, PlatebniListView})
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { FunkcniListViewDblClick(); });
    for (QTableView *grid : {PLUGrid, SkupGrid, ObsluhaGrid, HSPLUGrid})
        connect(grid, &QTableView::doubleClicked, this, [this] { FunkcniListViewDblClick(); });
    // Texts come last, once every widget named in LanguageTexts exists.
    ApplyTexts();
}

QTableView *TKlavFunkceDialog::MakeGrid(QWidget *page, const char *name, KeyNumberGridModel *&model)
{
    auto *grid = Named<QTableView>(page, name);
    model = new KeyNumberGridModel(grid);
    grid->setModel(model);
    grid->setItemDelegate(new KeyNumberDelegate(grid));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Cells are 40 by 22 pixels.
    grid->horizontalHeader()->setDefaultSectionSize(40);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(page))->addWidget(grid);
    return grid;
}

void TKlavFunkceDialog::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TKlavFunkceDialog::FillLists(const TSoubory &set)
{
    // Sets the limits that the grids, the lists and GetSelectedFunction all rely on, so it runs
    // before SelectFunction or GetSelectedFunction.
    const TKlavFunkce &catalogue = set.KeyFunctions;
    FunkcniListView->clear();
    for (const auto &entry : catalogue.Functions) {
        // Protected functions are never offered, so codes naming them find no item in
        // SelectFunction.
        if (entry->Protected)
            continue;
        if (set.Feature(1) && (entry->Code == 24 || entry->Code == 25))
            continue;
        auto *item = new QTreeWidgetItem(FunkcniListView, QStringList{platform::ToQ(entry->ListText)});
        // Each item carries its function code, which SelectFunction matches and
        // GetSelectedFunction encodes.
        item->setData(0, Qt::UserRole, entry->Code);
    }

    // In four-digit PLU mode only the PLU page stays visible and its limit is the catalogue's
    // MaxPLU; otherwise PLUs stop at 999.
    m_fourDigit = set.Keyboard && set.Keyboard->FourDigitPLUMode();
    m_limits.PLU = m_fourDigit ? catalogue.MaxPLU : 999;
    m_limits.Department = catalogue.MaxDepartment;
    m_limits.Clerk = catalogue.MaxClerk;
    m_limits.Group = catalogue.MaxGroup;
    m_limits.Kitchen = catalogue.MaxKitchen;
    m_limits.Tender = catalogue.MaxTender;
    // The kitchen and tender limits size the lists below instead of grids.
    m_pluModel->SetLimit(m_limits.PLU);
    m_deptModel->SetLimit(m_limits.Department);
    m_clerkModel->SetLimit(m_limits.Clerk);
    m_groupModel->SetLimit(m_limits.Group);

    KuchynListView->clear();
    // Rows start at message 1, so row r holds message r + 1; codes carry the row, which both
    // SelectFunction and GetSelectedFunction use.
    for (int n = 1; n <= m_limits.Kitchen; ++n)
        KuchynListView->addItem(NameOrPrefix(set.GetCookingMessageName(n), catalogue.CookPrefix, n));
    PlatebniListView->clear();
    // Tenders start at 2, so row r holds tender r + 2, and a Tender limit of 5 lists four rows.
    for (int n = 2; n <= m_limits.Tender; ++n)
        PlatebniListView->addItem(NameOrPrefix(set.GetTenderName(n), catalogue.TenderPrefix, n));

    // Hidden tabs keep their widgets and selections; SelectFunction brings a page forward only
    // when its tab is visible.
    const auto show = [this](QWidget *page, bool visible) {
        PageControl->setTabVisible(PageControl->indexOf(page), visible);
    };
    show(FunkcniTab, !m_fourDigit);
    show(PLUTab, true);
    show(SkupinyTab, !m_fourDigit);
    show(KuchynTab, !m_fourDigit && set.GetSoubor(RegisterFile::CookingMessages) != nullptr);
    show(PlatebniTab, !m_fourDigit);
    show(ObsluhaTab, !m_fourDigit);
    show(HSPLUTab, !m_fourDigit && HasHsPluPage(set.ModelName));
}

// The selection is cleared first, so a cell past the model's last row or column leaves the grid
// with nothing selected.
void TKlavFunkceDialog::PutGridOnCell(QTableView *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->selectionModel()->clearSelection();
    if (!index.isValid())
        return;
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TKlavFunkceDialog::SelectFunction(const std::string &code, bool fourDigit)
{
    // Every page is reset first, so a code that decodes to nothing leaves the function page in
    // front with nothing selected there.
    PageControl->setCurrentWidget(FunkcniTab);
    FunkcniListView->clearSelection();
    // Drops the current item without touching the selection just cleared.
    FunkcniListView->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    for (QListWidget *list : {KuchynListView, PlatebniListView}) {
        list->clearSelection();
        list->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    }
    for (QTableView *grid : {PLUGrid, SkupGrid, ObsluhaGrid, HSPLUGrid})
        PutGridOnCell(grid, 1, 1);

    const KeyFunctionSelection choice = KeyCodeEncoder::Decode(code, fourDigit);
    if (!choice.Selected)
        return;
    const auto front = [this](QWidget *page) {
        // A decoded page whose tab is hidden stays behind, but its grid or list still gets the
        // selection.
        if (PageControl->isTabVisible(PageControl->indexOf(page)))
            PageControl->setCurrentWidget(page);
    };
    const auto onGrid = [&](QWidget *page, QTableView *grid) {
        front(page);
        const auto [row, column] = KeyCodeEncoder::IndexToCell(choice.Number);
        PutGridOnCell(grid, row, column);
    };
    const auto onList = [&](QWidget *page, QListWidget *list) {
        front(page);
        // A number past the last row yields no item and leaves the list unselected.
        if (QListWidgetItem *item = list->item(choice.Number))
            list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    };
    switch (choice.Page) {
    case KeyFunctionPage::Function: {
        QTreeWidgetItem *last = nullptr;
        // The loop keeps the last item with the code when the list holds it more than once.
        for (int i = 0; i < FunkcniListView->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = FunkcniListView->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toInt() == choice.Number)
                last = item;
        }
        if (last) {
            FunkcniListView->setCurrentItem(last);
            last->setSelected(true);
        }
        break;
    }
    case KeyFunctionPage::PLU: onGrid(PLUTab, PLUGrid); break;
    case KeyFunctionPage::Department: onGrid(SkupinyTab, SkupGrid); break;
    case KeyFunctionPage::Clerk: onGrid(ObsluhaTab, ObsluhaGrid); break;
    case KeyFunctionPage::HsPLU: onGrid(HSPLUTab, HSPLUGrid); break;
    case KeyFunctionPage::Kitchen: onList(KuchynTab, KuchynListView); break;
    case KeyFunctionPage::Tender: onList(PlatebniTab, PlatebniListView); break;
    }
}

int TKlavFunkceDialog::SelectedNumber(const QTableView *grid, int limit)
{
    // Selection is single, so the first index is the only one; any number outside 1 to limit
    // counts as none.
    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return 0;
    const int n = CellToIndex(selected.front().row(), selected.front().column());
    return n >= 1 && n <= limit ? n : 0;
}

std::string TKlavFunkceDialog::GetSelectedFunction(bool fourDigit) const
{
    // Only the page in front is read; selections on other pages are ignored, and an empty string
    // means nothing usable is selected.
    QWidget *page = PageControl->currentWidget();
    const auto fromGrid = [&](KeyFunctionPage kind, const QTableView *grid, int limit) {
        const int n = SelectedNumber(grid, limit);
        // A result of 0 means no selection and gives an empty code.
        return n > 0 ? KeyCodeEncoder::Encode(kind, n, fourDigit, m_limits) : std::string();
    };
    const auto fromList = [&](KeyFunctionPage kind, const QListWidget *list) {
        const QList<QListWidgetItem *> selected = list->selectedItems();
        return selected.isEmpty() ? std::string()
                                  : KeyCodeEncoder::Encode(kind, list->row(selected.front()), fourDigit, m_limits);
    };
    if (page == FunkcniTab) {
        const QList<QTreeWidgetItem *> selected = FunkcniListView->selectedItems();
        if (selected.isEmpty())
            return {};
        return KeyCodeEncoder::Encode(KeyFunctionPage::Function, selected.front()->data(0, Qt::UserRole).toInt(),
                                      fourDigit, m_limits);
    }
    if (page == PLUTab)
        return fromGrid(KeyFunctionPage::PLU, PLUGrid, m_limits.PLU);
    if (page == SkupinyTab)
        return fromGrid(KeyFunctionPage::Department, SkupGrid, m_limits.Department);
    if (page == ObsluhaTab)
        return fromGrid(KeyFunctionPage::Clerk, ObsluhaGrid, m_limits.Clerk);
    // The HSPLU grid is bounded by the catalogue's MaxGroup.
    if (page == HSPLUTab)
        return fromGrid(KeyFunctionPage::HsPLU, HSPLUGrid, m_limits.Group);
    if (page == KuchynTab)
        return fromList(KeyFunctionPage::Kitchen, KuchynListView);
    if (page == PlatebniTab)
        return fromList(KeyFunctionPage::Tender, PlatebniListView);
    return {};
}

void TKlavFunkceDialog::showEvent(QShowEvent *event)
{
    // Focus is set after the base show, once the dialog and its current page are visible.
    QDialog::showEvent(event);
    FormActivate();
}

void TKlavFunkceDialog::FormActivate()
{
    // The front page is the one SelectFunction chose, so typing moves in its list or grid at once.
    QWidget *page = PageControl->currentWidget();
    QWidget *target = nullptr;
    if (page == FunkcniTab)
        target = FunkcniListView;
    else if (page == PLUTab)
        target = PLUGrid;
    else if (page == SkupinyTab)
        target = SkupGrid;
    else if (page == KuchynTab)
        target = KuchynListView;
    else if (page == PlatebniTab)
        target = PlatebniListView;
    else if (page == ObsluhaTab)
        target = ObsluhaGrid;
    else if (page == HSPLUTab)
        target = HSPLUGrid;
    if (target)
        target->setFocus();
}

void TKlavFunkceDialog::FunkcniListViewDblClick()
{
    // A double click only accepts; reading the choice is left to GetSelectedFunction.
    accept();
}
