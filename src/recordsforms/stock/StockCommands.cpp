/*
 * Drives the stock pages: a card definition grid and a stock list grid, with their buttons, menus
 * and keys. The pages and dialogs are created on first use, and every command runs through
 * Guarded, so a std::exception becomes an error box. Commands read the open record set through
 * Hooks.OpenSet each time and do nothing without one. Most of them hold an AutoClosureBracket on
 * the shared closures while their dialogs run. After a change they refill the grids and mark the
 * set Modified. Sort mode and column widths live in the main window and are read and written
 * through the hooks.
 */
#include "recordsforms/stock/StockCommands.h"

#include "widgets/LateDialog.h"
#include "widgets/TTiskForm.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/closures/IClosureBracket.h"
#include "records/stock/SalesLoadFlow.h"
#include "records/stock/StockPrint.h"
#include "recordsforms/BuildingPrint.h"
#include "recordsforms/WidgetPrintMessages.h"
#include "recordsforms/stock/HelpPage.h"
#include "recordsforms/stock/StockDialogRunner.h"
#include "recordsforms/stock/StockGridModel.h"
#include "recordsforms/stock/StockPages.h"
#include "recordsforms/stock/THodnotaDialog.h"
#include "recordsforms/stock/TProdejSkladDialog.h"
#include "recordsforms/stock/TSklKartaDialog.h"
#include "recordsforms/stock/TVyberPLUDialog.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

#include <exception>
#include <unordered_map>

namespace {

// Ids of language texts loaded with LoadLangString.
constexpr int DeleteQuestionStringId = 928;
constexpr int OperationQuestionStringId = 935;
constexpr int SettleQuestionStringId = 955;
constexpr int SettleConfirmStringId = 956;
constexpr int CurrencyStringId = 156;
constexpr int ProductStringId = 236;
// The row height in pixels that rows keep unless a card needs more.
constexpr int DefaultStockRowHeight = 20;

using platform::ToQ;

std::string WithPlaceholder(std::string text, const std::string &value)
{
    // Only the first "%s" is replaced; text without one comes back unchanged.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// Converts count texts starting at texts; used for whole rows and for the tail of a row.
std::vector<QString> ToQ(const std::string *texts, size_t count)
{
    std::vector<QString> row;
    row.reserve(count);
    for (size_t i = 0; i < count; ++i)
        row.push_back(ToQ(texts[i]));
    return row;
}

} // namespace

StockCommands::StockCommands(IClosureBracket &closures, QWidget *owner, Hooks hooks)
    : QObject(owner), m_closures(closures), m_owner(owner), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("StockCommands"));
}

StockCommands::~StockCommands() = default;

void StockCommands::SetPagePlaces(QWidget *defPlace, QWidget *listPlace)
{
    m_defPlace = defPlace;
    m_listPlace = listPlace;
}

StockDefPage *StockCommands::DefPage()
{
    MakePages();
    return m_defPage;
}

StockListPage *StockCommands::ListPage()
{
    MakePages();
    return m_listPage;
}

void StockCommands::MakePages()
{
    // Both pages are made together, so checking one is enough.
    if (m_defPage != nullptr)
        return;
    // When no place was given, the page goes under the owner. m_defPage is set before Connect and
    // ApplyWidths, which call DefPage again and then return at the check above.
    m_defPage = new StockDefPage(m_defPlace != nullptr ? m_defPlace.data() : m_owner);
    m_listPage = new StockListPage(m_listPlace != nullptr ? m_listPlace.data() : m_owner);
    Connect();
    ApplyWidths();
}

TSklKartaDialog &StockCommands::KartaDialog()
{
    // The PLU choice dialog is made with the card dialog and handed to it, so both always exist
    // together.
    if (m_karta == nullptr) {
        m_vyber = new TVyberPLUDialog(m_owner);
        m_karta = new TSklKartaDialog(m_owner, m_vyber);
    }
    return *m_karta;
}

TVyberPLUDialog &StockCommands::VyberPLUDialog()
{
    // Reaching the choice dialog through KartaDialog guarantees it was created.
    KartaDialog();
    return *m_vyber;
}

THodnotaDialog &StockCommands::HodnotaDialog() { return widgets::MadeOnce(m_hodnota, m_owner); }

TProdejSkladDialog &StockCommands::ProdejDialog() { return widgets::MadeOnce(m_prodej, m_owner); }

TTiskForm &StockCommands::TiskForm() { return widgets::MadeOnce(m_tiskForm, m_owner); }

void StockCommands::Connect()
{
    StockDefPage &d = *m_defPage;
    StockListPage &l = *m_listPage;
    // Every button command is wrapped in Guarded.
    const auto on = [this](QPushButton *button, std::function<void()> command) {
        connect(button, &QPushButton::clicked, this, [this, command] { Guarded(command); });
    };
    on(d.SklDefTridButton, [this] { PopSortMenu(m_defPage->SklDefTridButton); });
    on(l.SklSezTridButton, [this] { PopSortMenu(m_listPage->SklSezTridButton); });
    connect(d.SklTridMenu1, &QAction::triggered, this, [this] { Guarded([this] { SortBy(0); }); });
    connect(d.SklTridMenu2, &QAction::triggered, this, [this] { Guarded([this] { SortBy(1); }); });
    on(d.SklDefNovaButton, [this] { SklDefNovaButtonClick(); });
    on(d.SklDefZmenaButton, [this] { SklDefZmenaButtonClick(); });
    on(d.SklDefSmazatButton, [this] { SklDefSmazatButtonClick(); });
    on(d.SklDefHelpButton, [this] { HelpButtonClick(); });
    on(l.SklSezHelpButton, [this] { HelpButtonClick(); });
    on(l.SklSezProdejButton, [this] { SklSezProdejButtonClick(); });
    using Op = StockBook::Operation;
    on(l.SklSezNulPocStavButton, [this] { RunOperation(Op::ZeroOpening); });
    on(l.SklSezNulPrijemButton, [this] { RunOperation(Op::ZeroReceipts); });
    on(l.SklSezNulProdejButton, [this] { RunOperation(Op::ZeroSales); });
    on(l.SklSezNulFyzZustButton, [this] { RunOperation(Op::ZeroPhysical); });
    on(l.SklSezPrevodZustButton, [this] { RunOperation(Op::Balance); });
    on(l.SklSezPrevodPocStavyButton, [this] { RunOperation(Op::Settle); });
    on(l.SklSezTiskButton, [this] {
        // The print menu opens just below the button's left edge. A set m_menuPopup hook pops it
        // instead.
        const QPoint at = m_listPage->SklSezTiskButton->mapToGlobal(QPoint(0, m_listPage->SklSezTiskButton->height()));
        if (m_menuPopup)
            m_menuPopup(m_listPage->SklTiskMenu, at);
        else
            m_listPage->SklTiskMenu->popup(at);
    });
    connect(l.SklTiskMenu1, &QAction::triggered, this, [this] { Guarded([this] { PrintStock(1); }); });
    connect(l.SklTiskMenu2, &QAction::triggered, this, [this] { Guarded([this] { PrintStock(2); }); });
    connect(l.SklTiskMenu3, &QAction::triggered, this, [this] { Guarded([this] { PrintStock(3); }); });
    // A double-click edits the card like Enter does.
    connect(d.SklDefGrid, &QTableView::doubleClicked, this, [this] { Guarded([this] { SklDefZmenaButtonClick(); }); });
    // A null key means a plain set of the clicked quantity cell, without a first character.
    connect(l.SklSezGrid, &QTableView::doubleClicked, this, [this] { Guarded([this] { QuantityEntry(QChar()); }); });
    // Both grids pass their key presses to eventFilter below.
    d.SklDefGrid->installEventFilter(this);
    l.SklSezGrid->installEventFilter(this);
    // Widths the user drags are handed to the main window, which stores them at close.
    connect(d.SklDefGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // Table 0 is the definition grid and table 1 the list grid. Widths set by ApplyWidths are
        // not reported back.
        if (!m_applyingWidths && m_hooks.SetWidth)
            m_hooks.SetWidth(0, column, width);
    });
    connect(l.SklSezGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_applyingWidths && m_hooks.SetWidth)
            m_hooks.SetWidth(1, column, width);
    });
}

void StockCommands::ApplyWidths()
{
    if (!m_hooks.Width)
        return;
    // The flag stops the sectionResized handlers from echoing these widths to SetWidth.
    m_applyingWidths = true;
    // A stored width of zero or less leaves the column at its current width.
    for (int c = 0; c < StockBook::DefinitionColumns; ++c)
        if (const int width = m_hooks.Width(0, c); width > 0)
            DefPage()->SklDefGrid->setColumnWidth(c, width);
    for (int c = 0; c < StockBook::ListColumns; ++c)
        if (const int width = m_hooks.Width(1, c); width > 0)
            ListPage()->SklSezGrid->setColumnWidth(c, width);
    m_applyingWidths = false;
}

void StockCommands::Guarded(const std::function<void()> &command)
{
    // Only std::exception is caught and shown, titled with the main window's title; anything else
    // propagates.
    try {
        command();
    } catch (const std::exception &e) {
        widgets::ShowError(m_owner, ToQ(m_hooks.MainTitle ? m_hooks.MainTitle() : std::string()), ToQ(e.what()));
    }
}

void StockCommands::FillSklDefGrid(int select)
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    StockDefPage &page = *DefPage();
    QTableView *grid = page.SklDefGrid;
    // With no set or no cards, the grid is emptied and Change and Delete are disabled, since they
    // need a selected card.
    if (set == nullptr || set->SkladKarty.Count() == 0) {
        page.Model->SetRows({});
        page.SklDefZmenaButton->setEnabled(false);
        page.SklDefSmazatButton->setEnabled(false);
        return;
    }
    StockBook book(set->SkladKarty);
    // The sort mode comes from the main window and defaults to 0 when no hook is set.
    book.Sort(StockBook::ModeOf(m_hooks.SortMode ? m_hooks.SortMode() : 0));
    // The names of the PLU table once, not a scan of it per link; the last row of a code names it.
    std::unordered_map<std::string, std::string> names;
    // The PLU table's cell 1 is taken as the code and cell 2 as the name.
    if (const TSoubor *plu = set->GetSoubor(RegisterFile::Plu))
        for (int r = 0; r < plu->RowCount(); ++r)
            names[plu->Row(r).GetCell(1)] = plu->Row(r).GetCell(2);
    const auto pluName = [&names](const std::string &code) {
        const auto found = names.find(code);
        return found == names.end() ? std::string() : found->second;
    };
    std::vector<std::vector<QString>> rows;
    rows.reserve(static_cast<size_t>(set->SkladKarty.Count()));
    // The rows are read from SkladKarty by index after the sort.
    for (int i = 0; i < set->SkladKarty.Count(); ++i) {
        const auto texts = StockBook::DefinitionRow(set->SkladKarty.Card(i), pluName);
        rows.push_back(ToQ(texts.data(), texts.size()));
    }
    page.Model->SetRows(std::move(rows));
    // Rows of more than one link are taller; the others keep the default height.
    const int textHeight = QFontMetrics(grid->font()).height();
    // Only heights that differ from the default are set, so other rows keep the grid's own height.
    for (int i = 0; i < set->SkladKarty.Count(); ++i) {
        const int height =
            StockBook::DefinitionRowHeight(set->SkladKarty.Card(i), DefaultStockRowHeight, textHeight);
        if (height != DefaultStockRowHeight)
            grid->setRowHeight(i, height);
    }
    // The row is RowOfNumber minus one, since the model counts rows from zero.
    const int row = book.RowOfNumber(select) - 1;
    grid->setCurrentIndex(page.Model->index(row, 0));
    grid->selectRow(row);
    page.SklDefZmenaButton->setEnabled(true);
    page.SklDefSmazatButton->setEnabled(true);
}

void StockCommands::FillSklSezGrid(int select)
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    StockListPage &page = *ListPage();
    QTableView *grid = page.SklSezGrid;
    // On empty input the list is only cleared; this page has no buttons that depend on a
    // selection.
    if (set == nullptr || set->SkladKarty.Count() == 0) {
        page.Model->SetRows({});
        return;
    }
    StockBook book(set->SkladKarty);
    book.Sort(StockBook::ModeOf(m_hooks.SortMode ? m_hooks.SortMode() : 0));
    const std::string currency = LoadLangString(CurrencyStringId);
    std::vector<std::vector<QString>> rows;
    rows.reserve(static_cast<size_t>(set->SkladKarty.Count()));
    for (int i = 0; i < set->SkladKarty.Count(); ++i) {
        const auto texts = StockBook::ListRow(set->SkladKarty.Card(i), currency);
        rows.push_back(ToQ(texts.data(), texts.size()));
    }
    page.Model->SetRows(std::move(rows));
    // Unlike the definition grid, only the current index is set here, not a row selection.
    const int row = book.RowOfNumber(select) - 1;
    grid->setCurrentIndex(page.Model->index(row, 0));
}

void StockCommands::ShowDefPage()
{
    // Stored widths are reapplied each time a page is shown, before it is filled.
    ApplyWidths();
    // The focus stays where the page was chosen (the tree), so that the arrows walk on.
    FillSklDefGrid(0);
}

void StockCommands::ShowListPage()
{
    ApplyWidths();
    FillSklSezGrid(0);
}

void StockCommands::PopSortMenu(QPushButton *button)
{
    // The menu's checks show the current mode before it opens.
    const int mode = m_hooks.SortMode ? m_hooks.SortMode() : 0;
    DefPage()->SklTridMenu1->setChecked(mode == 0);
    DefPage()->SklTridMenu2->setChecked(mode == 1);
    const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    if (m_menuPopup)
        m_menuPopup(DefPage()->SklTridMenu, at);
    else
        DefPage()->SklTridMenu->popup(at);
}

void StockCommands::SortBy(int mode)
{
    // The new mode is stored first, and both grids then re-sort under one bracket.
    if (m_hooks.SetSortMode)
        m_hooks.SetSortMode(mode);
    AutoClosureBracket bracket(m_closures);
    FillSklDefGrid(0);
    FillSklSezGrid(0);
}

TSkladKarta *StockCommands::SelectedDefCard()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    const int row = DefPage()->SklDefGrid->currentIndex().row();
    // Without a set, without cards, or with a current row outside the cards, no card is returned.
    if (set == nullptr || !DefPage()->Model->HasCards() || row < 0 || row >= set->SkladKarty.Count())
        return nullptr;
    return &set->SkladKarty.Card(row);
}

bool StockCommands::Ask(const std::string &text) const
{
    // No is the default answer.
    return widgets::AskYesNo(m_owner, ToQ(m_hooks.MainTitle ? m_hooks.MainTitle() : std::string()), ToQ(text),
                             QMessageBox::No);
}

void StockCommands::SklDefNovaButtonClick()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    if (set == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    TSklKartaDialog &karta = KartaDialog();
    const int result = karta.NewCard(*set);
    // The dialog holds the set only until its result is read.
    karta.Soubory = nullptr;
    if (result != QDialog::Accepted)
        return;
    // Store fills the new card (true marks it as new). Its number is read before the move, so the
    // refill can select it.
    auto card = std::make_unique<TSkladKarta>();
    karta.Store(*card, true);
    const int number = card->Number;
    set->SkladKarty.Add(std::move(card));
    FillSklDefGrid(number);
    set->Modified = true;
}

void StockCommands::SklDefZmenaButtonClick()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    TSkladKarta *card = SelectedDefCard();
    if (set == nullptr || card == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    TSklKartaDialog &karta = KartaDialog();
    const int result = karta.EditCard(*set, *card);
    karta.Soubory = nullptr;
    if (result != QDialog::Accepted)
        return;
    // Store writes the dialog's values into the existing card (false).
    karta.Store(*card, false);
    FillSklDefGrid(card->Number);
    set->Modified = true;
}

void StockCommands::SklDefSmazatButtonClick()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    TSkladKarta *card = SelectedDefCard();
    if (set == nullptr || card == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    // The question names the card. Declining leaves everything unchanged.
    if (!Ask(WithPlaceholder(LoadLangString(DeleteQuestionStringId), card->Name)))
        return;
    // The current row is the same index that SelectedDefCard checked.
    set->SkladKarty.Delete(DefPage()->SklDefGrid->currentIndex().row());
    FillSklDefGrid(0);
    set->Modified = true;
}

QPoint StockCommands::ValueBoxPosition(const QRect &cell, const QSize &box, const QRect &screen)
{
    // The box goes right of the cell unless it would pass the screen's right edge, and then below
    // the cell. For example, a cell at x 100, width 80, y 50, height 20 with a box 200 wide on a
    // 300-wide screen gives 380 > 300, so the box is placed at (100, 70).
    const int right = cell.x() + cell.width();
    if (right + box.width() > screen.x() + screen.width())
        return {cell.x(), cell.y() + cell.height()};
    return {right, cell.y()};
}

void StockCommands::PlaceValueBox()
{
    QTableView *grid = ListPage()->SklSezGrid;
    const QRect cell = grid->visualRect(grid->currentIndex());
    // The cell's rectangle is mapped from viewport coordinates to global ones to match the screen
    // area.
    const QRect onScreen(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    QScreen *screen = grid->screen() != nullptr ? grid->screen() : QGuiApplication::primaryScreen();
    // Without any screen, a very large area lets the box always go to the right.
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    THodnotaDialog &box = HodnotaDialog();
    box.move(ValueBoxPosition(onScreen, box.size(), area));
}

void StockCommands::QuantityEntry(QChar key)
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    const QModelIndex current = ListPage()->SklSezGrid->currentIndex();
    // Nothing happens without a set or cards, or with no valid current cell within the cards.
    if (set == nullptr || !ListPage()->Model->HasCards() || !current.isValid() ||
        current.row() >= set->SkladKarty.Count())
        return;
    TSkladKarta &card = set->SkladKarty.Card(current.row());
    // A null field means the column cannot be edited, and nothing happens.
    StockQuantity *field = StockBook::EditableField(card, current.column());
    if (field == nullptr)
        return;
    // Only "+", "-", a digit or the null key from a double-click starts an entry.
    if (!key.isNull() && key != QLatin1Char('+') && key != QLatin1Char('-') && !key.isDigit())
        return;
    AutoClosureBracket bracket(m_closures);
    PlaceValueBox();
    THodnotaDialog &box = HodnotaDialog();
    // The null key opens a plain set with " " as its first character, "+" adds, "-" subtracts, and
    // a digit starts a set with that digit.
    if (key.isNull())
        *field = box.ExecuteSet(QLatin1Char(' '), *field);
    else if (key == QLatin1Char('+'))
        *field = box.ExecuteAdd(*field);
    else if (key == QLatin1Char('-'))
        *field = box.ExecuteSubtract(*field);
    else
        *field = box.ExecuteSet(key, *field);
    // Only the cells from the opening column on are refreshed in the model, from the card's new
    // list row.
    const auto texts = StockBook::ListRow(card, LoadLangString(CurrencyStringId));
    ListPage()->Model->SetCells(current.row(), StockBook::OpeningColumn,
                                ToQ(texts.data() + StockBook::OpeningColumn, texts.size() - StockBook::OpeningColumn));
    // Marked also when the box was cancelled.
    set->Modified = true;
}

void StockCommands::RunOperation(StockBook::Operation operation)
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    if (set == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    std::string question;
    switch (operation) {
    case StockBook::Operation::ZeroOpening:
        // Each zeroing or balance question fills the common question with the name of its
        // operation.
        question = WithPlaceholder(LoadLangString(OperationQuestionStringId), LoadLangString(929));
        break;
    case StockBook::Operation::ZeroReceipts:
        question = WithPlaceholder(LoadLangString(OperationQuestionStringId), LoadLangString(930));
        break;
    case StockBook::Operation::ZeroSales:
        question = WithPlaceholder(LoadLangString(OperationQuestionStringId), LoadLangString(931));
        break;
    case StockBook::Operation::ZeroPhysical:
        question = WithPlaceholder(LoadLangString(OperationQuestionStringId), LoadLangString(932));
        break;
    case StockBook::Operation::Balance:
        question = WithPlaceholder(LoadLangString(OperationQuestionStringId), LoadLangString(933));
        break;
    case StockBook::Operation::Settle:
        // Settling asks with two texts joined by "\r\r".
        question = LoadLangString(SettleQuestionStringId) + "\r\r" + LoadLangString(SettleConfirmStringId);
        break;
    }
    if (!Ask(question))
        return;
    // Apply returns the card it refused. Its reason is shown, and the grid is not refilled nor the
    // set marked Modified.
    if (const TSkladKarta *refused = StockBook(set->SkladKarty).Apply(operation)) {
        widgets::ShowWarning(m_owner, ToQ(m_hooks.MainTitle ? m_hooks.MainTitle() : std::string()),
                             ToQ(StockBook::BalanceRefusal(*refused)));
        return;
    }
    FillSklSezGrid(0);
    set->Modified = true;
}

void StockCommands::SklSezProdejButtonClick()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    // No set, or no SalesPorts hook, ends it silently.
    if (set == nullptr || !m_hooks.SalesPorts)
        return;
    // Nothing starts while communication is busy.
    if (!m_closures.CheckCommunicationFree())
        return;
    bool replace = false;
    bool periodic = false;
    {
        // The bracket covers only the options dialog and closes before SalesLoadFlow, which gets
        // the closures itself.
        AutoClosureBracket bracket(m_closures);
        TProdejSkladDialog &prodej = ProdejDialog();
        // The dialog is prepared with true when the stored report choice is 1. The daily radio
        // stores 0, the other 1.
        prodej.Prepare(m_hooks.ReportChoice && m_hooks.ReportChoice() == 1);
        const int result = RunStockDialog(prodej);
        // The report choice is kept also when the options were cancelled.
        if (m_hooks.SetReportChoice)
            m_hooks.SetReportChoice(prodej.DenniRadio->isChecked() ? 0 : 1);
        if (result != QDialog::Accepted)
            return;
        // Replace when the add-to option is not checked.
        replace = !prodej.PricistRadio->isChecked();
        periodic = prodej.PeriodickaRadio->isChecked();
    }
    const SalesLoadFlow::Result result = SalesLoadFlow(m_closures, *m_hooks.SalesPorts).Run(set, replace, periodic);
    // The list is refilled only when the load reports Loaded.
    if (result == SalesLoadFlow::Result::Loaded)
        FillSklSezGrid(0);
}

std::vector<std::vector<std::string>> StockCommands::ListTexts()
{
    const StockGridModel &model = *ListPage()->Model;
    std::vector<std::vector<std::string>> grid;
    // The first row holds the headings, followed by one row per model row; hence the extra slot.
    grid.reserve(static_cast<size_t>(model.rowCount()) + 1);
    std::vector<std::string> headings;
    for (int c = 0; c < model.columnCount(); ++c)
        headings.push_back(platform::FromQ(model.Heading(c)));
    grid.push_back(std::move(headings));
    for (int r = 0; r < model.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.push_back(platform::FromQ(model.Text(r, c)));
        grid.push_back(std::move(row));
    }
    return grid;
}

// Prints what the list page shows: its headings and cell texts, in one of three variants.
void StockCommands::PrintStock(int variant)
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    if (set == nullptr)
        return;
    AutoClosureBracket bracket(m_closures);
    WidgetPrintMessages messages(m_owner);
    PrintLauncher launcher(messages, *m_starter, m_environment);
    // Nothing is built when no print viewer can be started.
    if (!launcher.CheckViewer())
        return;
    const int titles[] = {937, 938, 939};
    // The variant is clamped to 1..3 to pick the title; for example, 5 takes the third title.
    const std::string title = LoadLangString(titles[std::clamp(variant, 1, 3) - 1]);
    PrintText text;
    {
        const std::vector<std::vector<std::string>> grid = ListTexts();
        // The progress form shows only when there are more than kProgressCards cards.
        m_progressShown = set->SkladKarty.Count() > kProgressCards;
        TTiskForm &progress = TiskForm();
        // BuildingPrint lives only in this scope, so it ends before the print is launched.
        BuildingPrint building(progress, static_cast<int>(grid.size()), m_progressShown);
        QProgressBar *bar = progress.ProgressBar();
        text = StockPrint::Build(variant, grid, title, LoadLangString(ProductStringId), StockBook::QuantityText(StockQuantity()),
                                 // The bar repaints itself when its drawn position changes.
                                 [bar](int row) { bar->setValue(row); });
    }
    launcher.Launch(text);
}

void StockCommands::HelpButtonClick()
{
    // A Help hook, when set, replaces opening the stock help page.
    if (m_hooks.Help) {
        m_hooks.Help();
        return;
    }
    HelpPage::Open(m_owner, ToQ(m_hooks.MainTitle ? m_hooks.MainTitle() : std::string()), HelpPage::StockPage);
}

bool StockCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == DefPage()->SklDefGrid) {
        // On the definition grid, Insert adds, Enter edits and Delete deletes; each of these keys
        // is consumed.
        switch (key->key()) {
        case Qt::Key_Insert:
            Guarded([this] { SklDefNovaButtonClick(); });
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Guarded([this] { SklDefZmenaButtonClick(); });
            return true;
        case Qt::Key_Delete:
            Guarded([this] { SklDefSmazatButtonClick(); });
            return true;
        default:
            break;
        }
    } else if (watched == ListPage()->SklSezGrid) {
        const QString text = key->text();
        // On the list grid, a typed "+", "-" or digit starts a quantity entry and is consumed.
        // Other keys reach the grid.
        if (text.size() == 1 && (text == QLatin1String("+") || text == QLatin1String("-") || text.at(0).isDigit())) {
            const QChar typed = text.at(0);
            Guarded([this, typed] { QuantityEntry(typed); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
