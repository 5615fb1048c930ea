/*
 * Builds the closures overview dialog: a register combo, a table of stored closures fed by
 * ClosureListModel, a journal-size combo and a print menu. FillPokladnaCombo is the entry point.
 * It keeps the settings, fills the combo, selects the all-registers entry (filter 0), loads the
 * list and then runs the dialog. Each menu action leads either to PrintSingle, which builds one
 * report for the selected closure from its file through ClosurePrintBuilder, or to
 * PrintOverClosures. That one asks for a range in TTiskUzaverkyDialog, picks rows through
 * ClosureChoice and runs a ClosureReport over them. Both show the progress bar of the shared
 * TTiskForm while they build, then pass the text to the viewer or to a test hook.
 */
#include "recordsforms/closures/TUzaverkyDialog.h"

#include "link/TNastaveni.h"
#include "widgets/TTiskForm.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "link/TMoneyPokladna.h"
#include "records/closures/ClosureChoice.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/ClosureListModel.h"
#include "records/closures/ClosureReportWriter.h"
#include "recordsforms/WidgetPrintMessages.h"
#include "recordsforms/closures/TTiskUzaverkyDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace {

// Ids of language strings, looked up with LookUpText or LoadLangString.
constexpr int ProductNameStringId = 236;
constexpr int kAllRegistersStringId = 1734;
constexpr int kNoClosureChosenStringId = 1741;
constexpr int kNoReportsFileStringId = 1798;

using widgets::Named;

using platform::ToQ;

// The hourglass while the list is read or a print is built.
class WaitCursor {
public:
    // The destructor also runs when a build throws, so the cursor is restored on every way out of
    // the scope. Copying is deleted so that one override is never restored twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Cells as the overview draws them: highlight when selected, the window colour otherwise, the
// text 2 pixels from the top, right-aligned 4 pixels from the edge or left 2 pixels in.
class ClosureCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text baseline sits 2 pixels plus the font ascent below the cell top. Take a cell with
    // left 0 and width 100, so right() is 99, and text 30 wide. "R" gives x = 99 + 1 - 4 - 30 =
    // 66, so the text ends 4 pixels before the edge. "C" gives x = (100 - 30) / 2 = 35. Any other
    // letter gives x = 2.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->setFont(option.font);
        const QString text = index.data().toString();
        const QFontMetrics metrics(option.font);
        const int width = metrics.horizontalAdvance(text);
        const QString letter = index.data(ClosureListModel::AlignmentLetterRole).toString();
        int x = option.rect.left() + 2;
        if (letter == QLatin1String("R"))
            x = option.rect.right() + 1 - 4 - width;
        else if (letter == QLatin1String("C"))
            x = option.rect.left() + (option.rect.width() - width) / 2;
        painter->drawText(QPoint(x, option.rect.top() + 2 + metrics.ascent()), text);
        // The focus frame is dotted and pulled in by one pixel on the right and bottom, so it
        // stays inside the cell.
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(selected ? palette.highlightedText().color() : palette.text().color(), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        // Restoring the painter leaves the pen and font unchanged for the next cell.
        painter->restore();
    }
};

} // namespace

TUzaverkyDialog::TUzaverkyDialog(std::string programFolder, QWidget *parent)
    : QDialog(parent), m_programFolder(std::move(programFolder))
{
    setObjectName(QStringLiteral("UzaverkyDialog"));
    UzavGrid = Named<QTableView>(this, "UzavGrid");
    Label12 = Named<QLabel>(this, "Label12");
    PoklCombo = Named<QComboBox>(this, "PoklCombo");
    UzavTiskButton = Named<QPushButton>(this, "UzavTiskButton");
    ZavritButton = Named<QPushButton>(this, "ZavritButton");
    UzavTiskMenu = Named<QMenu>(this, "UzavTiskMenu");
    ZurnalTiskCombo = Named<QComboBox>(this, "ZurnalTiskCombo");
    ZurnalTiskLabel = Named<QLabel>(this, "ZurnalTiskLabel");
    m_model = new ClosureListModel(this);
    // The range dialog is made once as a child, so its choice and times last from one report to
    // the next. The progress form is a tool window that stays hidden until a build runs.
    m_range = new TTiskUzaverkyDialog(this);
    m_tiskForm = new TTiskForm(this);
    m_tiskForm->setWindowFlags(Qt::Tool);
    m_tiskForm->hide();

    UzavGrid->setModel(m_model);
    // The delegate is parented to the grid and is deleted with it.
    UzavGrid->setItemDelegate(new ClosureCellDelegate(UzavGrid));
    UzavGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    UzavGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    UzavGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UzavGrid->verticalHeader()->hide();
    UzavGrid->verticalHeader()->setDefaultSectionSize(16);
    UzavGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    UzavGrid->setWordWrap(false);
    // One width for each model column, in model order.
    const int widths[ClosureListModel::ColumnCount] = {150, 150, 100, 100, 50};
    for (int c = 0; c < ClosureListModel::ColumnCount; ++c)
        UzavGrid->setColumnWidth(c, widths[c]);
    UzavGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The menu in the order it shows; the reports over several closures come separately.
    const struct {
        const char *name;
        int caption;
        // The report field encodes both kinds of report in one int. ClosureReportKind values are
        // stored as -1 - kind, so kind 0 becomes -1 and kind 2 becomes -3.
        // ClosurePrintBuilder::Report values are stored as they are, and they are never negative.
        int report; // below 0: a report over closures, -1 - ClosureReportKind
    } items[] = {
        {"UzavTisk1Menu", 1735, -1 - static_cast<int>(ClosureReportKind::Turnover)},
        {"UzavTisk8Menu", 434, -1 - static_cast<int>(ClosureReportKind::PluSales)},
        {"UzavTisk4Menu", 1736, -1 - static_cast<int>(ClosureReportKind::Hourly)},
        {"UzavTisk5Menu", 1737, -1 - static_cast<int>(ClosureReportKind::Operators)},
        {"UzavTisk6Menu", 69, static_cast<int>(ClosurePrintBuilder::Report::Journal)},
        {"UzavTisk9Menu", 1738, static_cast<int>(ClosurePrintBuilder::Report::ReceiptCopies)},
        {"UzavTisk7Menu", 1739, static_cast<int>(ClosurePrintBuilder::Report::CardPayments)},
        {"UzavTisk3Menu", 1740, static_cast<int>(ClosurePrintBuilder::Report::Financial)},
    };
    for (const auto &item : items) {
        // Captions are set now, and the object names let ApplyWindowTexts below set them again
        // from the same ids.
        QAction *action = UzavTiskMenu->addAction(widgets::LookUpText(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.report < 0) {
            // Decoding reverses the encoding: a stored -3 gives -1 - (-3) = 2.
            const auto kind = static_cast<ClosureReportKind>(-1 - item.report);
            // The kind is captured by value, and `this` as the context ends the connection
            // together with the dialog.
            connect(action, &QAction::triggered, this, [this, kind] { PrintOverClosures(kind); });
            continue;
        }
        const auto report = static_cast<ClosurePrintBuilder::Report>(item.report);
        connect(action, &QAction::triggered, this, [this, report] { PrintSingle(report); });
    }

    auto *top = new QHBoxLayout;
    top->addWidget(Label12);
    top->addWidget(PoklCombo, 1);
    auto *size = new QHBoxLayout;
    size->addWidget(ZurnalTiskLabel);
    size->addWidget(ZurnalTiskCombo);
    size->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(UzavTiskButton);
    buttons->addStretch();
    buttons->addWidget(ZavritButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(UzavGrid, 1);
    layout->addLayout(size);
    layout->addLayout(buttons);
    resize(600, 420);

    PoklCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires only on a user's choice, even of the same entry, and not on setCurrentIndex.
    // That is why FillPokladnaCombo calls PoklComboClick itself.
    connect(PoklCombo, &QComboBox::activated, this, [this] { PoklComboClick(); });
    connect(UzavTiskButton, &QPushButton::clicked, this, &TUzaverkyDialog::UzavTiskButtonClick);
    connect(ZavritButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

const widgets::WindowTexts &TUzaverkyDialog::LanguageTexts()
{
    // ui: 69, 136, 434, 784-786, 1345, 1731-1733, 1735-1740
    static const widgets::WindowTexts texts{
        1345,
        {{"Label12", 1731},
         {"UzavTiskButton", 1732},
         {"ZavritButton", 136},
         {"ZurnalTiskLabel", 1733},
         {"UzavTisk1Menu", 1735},
         {"UzavTisk8Menu", 434},
         {"UzavTisk4Menu", 1736},
         {"UzavTisk5Menu", 1737},
         {"UzavTisk6Menu", 69},
         {"UzavTisk9Menu", 1738},
         {"UzavTisk7Menu", 1739},
         {"UzavTisk3Menu", 1740}},
        {{"ZurnalTiskCombo", {784, 785, 786}}},
        {},
        -1,
        {},
        {},
        {},
        {{"UzavGrid", 1345}}};
    return texts;
}

void TUzaverkyDialog::FillPokladnaCombo(const TNastaveni &settings)
{
    // Only a pointer is kept, so the settings must stay alive for as long as the dialog reads the
    // list or prints.
    m_settings = &settings;
    PoklCombo->clear();
    for (const TMoneyPokladna &entry : settings.MoneyPokladny)
        PoklCombo->addItem(ToQ(entry.Name));
    // The all-registers entry comes after the registers, so its index equals the number of
    // registers, and PoklComboClick maps it to filter 0.
    PoklCombo->addItem(widgets::LookUpText(kAllRegistersStringId));
    PoklCombo->setCurrentIndex(PoklCombo->count() - 1);
    PoklComboClick();
    // A runner set for tests replaces exec; otherwise exec blocks until the dialog closes.
    if (m_run)
        m_run(*this);
    else
        exec();
}

void TUzaverkyDialog::PoklComboClick()
{
    const int index = PoklCombo->currentIndex();
    // With three registers, index 3 (all registers) is not below 3 and gives filter 0, while index
    // 1 gives the Number of the second register. An empty combo (index -1), or no settings at all,
    // also gives 0.
    const int entries = m_settings ? static_cast<int>(m_settings->MoneyPokladny.size()) : 0;
    m_filter = index >= 0 && index < entries
                   ? static_cast<uint32_t>(m_settings->MoneyPokladny[static_cast<size_t>(index)].Number)
                   : 0;
    LoadClosureList();
}

void TUzaverkyDialog::LoadClosureList()
{
    std::string message;
    {
        // The wait cursor lasts only for this block, so any error box below shows the normal
        // cursor.
        WaitCursor wait;
        // This empty settings object stands in when none have been given. Being static, the
        // reference passed to Load stays valid.
        static const TNastaveni none;
        // Load returns an error text, which is empty on success. The index file name is appended
        // to the program folder without adding a separator.
        message = m_model->Load(m_programFolder + ClosureIndex::FileName, m_filter, m_settings ? *m_settings : none);
        const bool any = m_model->ClosureCount() > 0;
        // Printing needs a listed closure, so the button is enabled only when the list is not
        // empty, and the first row is selected as the default target.
        UzavTiskButton->setEnabled(any);
        if (any)
            UzavGrid->selectRow(0);
        else
            UzavGrid->clearSelection();
    }
    if (!message.empty())
        widgets::ShowError(this, windowTitle(), ToQ(message));
}

void TUzaverkyDialog::UzavTiskButtonClick()
{
    // The menu opens below the button's bottom-left corner, in global coordinates. A test hook can
    // take the menu instead.
    const QPoint corner = UzavTiskButton->mapToGlobal(QPoint(0, UzavTiskButton->height()));
    if (m_popup)
        m_popup(*UzavTiskMenu, corner);
    else
        UzavTiskMenu->popup(corner);
}

void TUzaverkyDialog::PrintSingle(ClosurePrintBuilder::Report report)
{
    const QModelIndexList rows = UzavGrid->selectionModel()->selectedRows();
    // Row -1 stands for no selection; whenever the model gives no closure, the user gets an
    // information box and nothing is built.
    const int row = rows.isEmpty() ? -1 : rows.front().row();
    const TMoneyUzaverka *closure = m_model->Closure(row);
    if (closure == nullptr) {
        widgets::ShowInformation(this, windowTitle(), widgets::LookUpText(kNoClosureChosenStringId));
        return;
    }
    // With one register chosen, the combo text names the register; with all registers, the name
    // comes from the first column of the row.
    const std::string registerText = m_filter != 0 ? platform::FromQ(PoklCombo->currentText())
                                                   : m_model->CellText(row, 0);
    const std::string path = ClosureFileName(*closure, m_programFolder);
    // The closure's file is checked before the progress window opens. A missing file gives a
    // warning with its path in place of "%s".
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        widgets::ShowWarning(
            this, windowTitle(),
            widgets::LookUpText(kNoReportsFileStringId).replace(QStringLiteral("%s"), QString::fromStdString(path)));
        return;
    }
    ClosurePrintBuilder::Result result;
    {
        WaitCursor wait;
        QProgressBar *bar = m_tiskForm->ProgressBar();
        // The build's length is not known in advance, so the bar only cycles. Every 64th callback
        // raises it by one: callback 64 sets 1, callback 128 sets 2, and from 1000 the next step
        // gives 1001 % 1001 = 0, so the bar starts over.
        bar->setRange(0, 1000);
        bar->setValue(0);
        m_tiskForm->show();
        int step = 0;
        result = ClosurePrintBuilder::Build(report, path, registerText, closure->DateTime,
                                            ZurnalTiskCombo->currentIndex(), LoadLangString(ProductNameStringId),
                                            [&] {
                                                // The bar repaints itself as it moves.
                                                if (++step % 64 == 0)
                                                    bar->setValue((bar->value() + 1) % 1001);
                                            });
        // The progress window is hidden inside the block, before any message box or viewer opens.
        m_tiskForm->hide();
    }
    if (!result.Ok()) {
        widgets::ShowWarning(this, windowTitle(), ToQ(result.Error));
        return;
    }
    if (m_handOff)
        m_handOff(result.Text);
    else
        PrintTextViaViewer(result.Text, this);
}

void TUzaverkyDialog::PrintOverClosures(ClosureReportKind kind)
{
    const QModelIndexList selection = UzavGrid->selectionModel()->selectedRows();
    const int selected = selection.isEmpty() ? -1 : selection.front().row();
    const TMoneyUzaverka *current = m_model->Closure(selected);
    if (current == nullptr) {
        widgets::ShowInformation(this, windowTitle(), ToQ(ClosureChoice::NoneSelectedText()));
        return;
    }
    // The closure's time fills the range dialog only on its first use; after that, the last choice
    // is kept.
    m_range->PresetOnFirstUse(current->DateTime);
    // A test hook can stand in for the modal exec.
    const bool accepted = m_rangeRun ? m_rangeRun(*m_range) : m_range->exec() == QDialog::Accepted;
    if (!accepted)
        return;
    // The times are in list order, so the row indexes that ClosureChoice returns map straight back
    // to model rows.
    std::vector<double> times;
    for (int row = 0; row < m_model->ClosureCount(); ++row)
        times.push_back(m_model->Closure(row)->DateTime);
    const ClosureChoice::Result choice = m_range->PeriodChosen()
                                             ? ClosureChoice::Period(times, m_range->Start(), m_range->End())
                                             : ClosureChoice::Selected(times, selected);
    // A non-empty message means there is nothing to print, and it is shown instead.
    if (!choice.Message.empty()) {
        widgets::ShowInformation(this, windowTitle(), ToQ(choice.Message));
        return;
    }
    std::vector<ClosureReportItem> items;
    for (int row : choice.Rows) {
        // The model comes from the settings entry whose number matches the closure. It stays at
        // its default when there are no settings or no matching register.
        ClosureReportItem item{*m_model->Closure(row), m_model->CellText(row, 0), {}};
        if (m_settings != nullptr)
            if (const TMoneyPokladna *entry = m_settings->FindPokladna(static_cast<int32_t>(item.Closure.Number)))
                item.Model = entry->Type;
        items.push_back(std::move(item));
    }
    // With all registers, the register text stays empty.
    const std::string registerText = m_filter != 0 ? platform::FromQ(PoklCombo->currentText()) : std::string();
    ClosureReportRun::Result result;
    {
        WaitCursor wait;
        QProgressBar *bar = m_tiskForm->ProgressBar();
        // The bar's range is the number of chosen closures, and each callback moves it one step.
        bar->setRange(0, static_cast<int>(items.size()));
        bar->setValue(0);
        m_tiskForm->show();
        const std::unique_ptr<ClosureReport> report = MakeClosureReport(kind);
        result = ClosureReportRun::Run(*report, items, registerText, m_programFolder,
                                       LoadLangString(ProductNameStringId),
                                       // The bar repaints itself as it moves.
                                       [&] { bar->setValue(bar->value() + 1); });
        m_tiskForm->hide();
    }
    // Messages are shown before the result is checked, so they appear whether or not a text was
    // produced.
    for (const std::string &message : result.Messages)
        widgets::ShowWarning(this, windowTitle(), ToQ(message));
    if (!result.Ok())
        return;
    // A test hook takes the finished text; otherwise it goes to the print viewer with this dialog
    // as parent.
    if (m_handOff)
        m_handOff(result.Text);
    else
        PrintTextViaViewer(result.Text, this);
}
