// Editing of the shown table: the cell editor, row commands, the cell clipboard, find, sort,
// PLU generation, bold marks and the popup list of related values.

#include "mainwindow/TMainForm.h"

#include "mainwindow/CellHintPanels.h"
#include "mainwindow/EditDialogs.h"
#include "mainwindow/OptionDialogs.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/table/RegisterCellEditor.h"
#include "mainwindow/commands/DefaultsCommands.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "mainwindow/table/ShownFileView.h"
#include "model/editing/CellEditRules.h"
#include "model/editing/ClerkOptions.h"
#include "model/editing/ExtDataItems.h"
#include "model/editing/RecordSort.h"
#include "model/editing/RowCommands.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TPoklRegistry.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowTexts.h"

#include <QStyle>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QHBoxLayout>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace {

using platform::ToQ;

// The UI string with its "%s" replaced by the texts in order.
std::string Format(int id, std::initializer_list<std::string> texts)
{
    return FillPlaceholders(LoadLangString(id), texts);
}

} // namespace

void TMainForm::CreateGridEditing()
{
    for (RegisterCellDelegate *delegate : {m_textDelegate, m_numberDelegate, m_linkDelegate})
        ConnectCellEditing(delegate);
    m_hintPanels = new CellHintPanels(*m_dataPanel, *m_dataGrid);
    m_pageHooks.AddDescriptionFiller([this](TSoubory &set) { m_hintPanels->ApplyDescriptions(set); });
    m_dataGrid->installEventFilter(this);
    m_dataGrid->viewport()->installEventFilter(this);
    m_dataGrid->viewport()->setMouseTracking(true);
    m_fileTree->installEventFilter(this);
    connect(m_dataGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The panel or the list opens where the mouse was pressed.
        const QPoint point = m_dataGrid->visualRect(index).contains(m_gridPressPoint)
                                 ? m_gridPressPoint
                                 : m_dataGrid->visualRect(index).center();
        RunCommand([this, point] {
            if (!PositionCellControls(point))
                EditGridCell();
        });
    });
    const std::pair<ActionId, void (TMainForm::*)()> commands[] = {
        {ActionId::CopyMenu, &TMainForm::CopyMenuClick},
        {ActionId::CutMenu, &TMainForm::CutMenuClick},
        {ActionId::PasteMenu, &TMainForm::PasteMenuClick},
        {ActionId::VymazatMenu, &TMainForm::VymazatMenuClick},
        {ActionId::VlozitMenu, &TMainForm::VlozitButtonClick},
        {ActionId::OdebratMenu, &TMainForm::OdebratButtonClick},
        {ActionId::NahoruMenu, &TMainForm::NahoruButtonClick},
        {ActionId::DoluMenu, &TMainForm::DoluButtonClick},
        {ActionId::HledatMenu, &TMainForm::HledatMenuClick},
        {ActionId::HledatDalsiMenu, &TMainForm::HledatDalsiMenuClick},
        {ActionId::SetriditMenu, &TMainForm::SetriditMenuClick},
        {ActionId::TucneMenu, &TMainForm::TucneMenuClick},
        {ActionId::GenPLUMenu, &TMainForm::GenPLUMenuClick},
    };
    for (const auto &[id, method] : commands)
        connect(m_actions.at(id), &QAction::triggered, this,
                [this, m = method] { RunCommand([this, m] { (this->*m)(); }); });
    CreateGridToolButtons();
    EnableBold(false);
    // Ctrl+Insert copies and Shift+Insert pastes cells wherever the focus is in the window, while
    // the commands are enabled; a text field takes the keys for its own text first.
    m_actions.at(ActionId::CopyMenu)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    m_actions.at(ActionId::PasteMenu)->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
}

// The table's own tool buttons: each runs the command of its menu item and is enabled with it.
// The sort button of the PLU table asks first which column to sort by.
const widgets::WindowTexts &TMainForm::GridToolTexts()
{
    static const widgets::WindowTexts texts = {
        0,
        {
            {"NacistButton", 7, 8},
            {"OdeslatButton", 9, 10},
            {"VlozitButton", 62, 62},
            {"OdebratButton", 37, 37},
            {"NahoruButton", 31, 31},
            {"DoluButton", 4, 4},
            {"CutButton", 3, 3},
            {"CopyButton", 2, 2},
            {"PasteButton", 45, 45},
            {"VymazatButton", 63, 63},
            {"HledatButton", 16, 14},
            {"SetriditButton", 53, 53},
            {"TucneButton", 58, 58},
            {"VychoziButton", 622, 0},
            {"CenterButton", 889, 0},
            {"OdeslatPLUButton", 0, 646},
        },
    };
    return texts;
}

QHBoxLayout *TMainForm::DataToolRow()
{
    if (m_dataToolStrip == nullptr) {
        // Like the main tool bar, the panel clips what does not fit instead of widening the
        // window: the buttons sit on a strip always as wide as they need, so a narrow window
        // never squeezes them over each other.
        m_dataToolPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_dataToolStrip = new QWidget(m_dataToolPanel);
        m_dataToolStrip->setObjectName(QStringLiteral("DataToolStrip"));
        auto *row = new QHBoxLayout(m_dataToolStrip);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(0);
        row->setSizeConstraint(QLayout::SetFixedSize);
    }
    return static_cast<QHBoxLayout *>(m_dataToolStrip->layout());
}

void TMainForm::CreateGridToolButtons()
{
    QHBoxLayout *row = DataToolRow();
    // The buttons without a menu item run their own command.
    const std::pair<ButtonId, std::optional<ActionId>> tools[] = {
        {ButtonId::NacistButton, ActionId::NacistMenu},   {ButtonId::OdeslatButton, ActionId::OdeslatMenu},
        {ButtonId::VlozitButton, ActionId::VlozitMenu},   {ButtonId::OdebratButton, ActionId::OdebratMenu},
        {ButtonId::NahoruButton, ActionId::NahoruMenu},   {ButtonId::DoluButton, ActionId::DoluMenu},
        {ButtonId::CutButton, ActionId::CutMenu},         {ButtonId::CopyButton, ActionId::CopyMenu},
        {ButtonId::PasteButton, ActionId::PasteMenu},     {ButtonId::VymazatButton, ActionId::VymazatMenu},
        {ButtonId::HledatButton, ActionId::HledatMenu},   {ButtonId::SetriditButton, std::nullopt},
        {ButtonId::TucneButton, ActionId::TucneMenu},     {ButtonId::VychoziButton, std::nullopt},
        {ButtonId::CenterButton, std::nullopt},           {ButtonId::OdeslatPLUButton, std::nullopt},
    };
    int at = 0;
    for (const auto &[id, menu] : tools) {
        QToolButton *button = AddToolButton(id, m_dataToolStrip);
        button->setEnabled(false);
        row->insertWidget(at++, button);
        if (menu)
            connect(button, &QToolButton::clicked, m_actions.at(*menu), &QAction::trigger);
    }
    // The defaults button is shown only with files 11, 12 and 20, and then always usable.
    m_buttons.at(ButtonId::VychoziButton)->setEnabled(true);
    connect(m_buttons.at(ButtonId::VychoziButton), &QToolButton::clicked, this,
            [this] { RunCommand([this] { m_defaults->VychoziButtonClick(); }); });
    // The PLU send button is a picture with its hint; like the centring button it is shown only
    // where it can be used.
    m_buttons.at(ButtonId::OdeslatPLUButton)->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_buttons.at(ButtonId::OdeslatPLUButton)->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_buttons.at(ButtonId::OdeslatPLUButton)->setEnabled(true);
    m_buttons.at(ButtonId::OdeslatPLUButton)->setVisible(false);
    connect(m_buttons.at(ButtonId::OdeslatPLUButton), &QToolButton::clicked, this,
            [this] { RunCommand([this] { OdeslatPLUButtonClick(); }); });
    // Shown only with a text table, and then always usable.
    m_buttons.at(ButtonId::CenterButton)->setEnabled(true);
    m_buttons.at(ButtonId::CenterButton)->setVisible(false);
    connect(m_buttons.at(ButtonId::CenterButton), &QToolButton::clicked, this,
            [this] { RunCommand([this] { m_defaults->CenterButtonClick(); }); });
    connect(m_buttons.at(ButtonId::SetriditButton), &QToolButton::clicked, this,
            [this] { RunCommand([this] { SetriditButtonClick(); }); });
    m_triditMenu = new QMenu(m_dataToolPanel);
    m_triditMenu->setObjectName(QStringLiteral("TriditMenu"));
    QAction *byCode = m_triditMenu->addAction(QString());
    byCode->setObjectName(QStringLiteral("TriditMenu1"));
    QAction *byName = m_triditMenu->addAction(QString());
    byName->setObjectName(QStringLiteral("TriditMenu2"));
    connect(byCode, &QAction::triggered, this, [this] { RunCommand([this] { TriditMenu1Click(); }); });
    connect(byName, &QAction::triggered, this, [this] { RunCommand([this] { TriditMenu2Click(); }); });
    widgets::ApplyWindowTexts(*m_dataToolPanel, GridToolTexts());
}

void TMainForm::EnableBold(bool on)
{
    ApplyCommandState(ActionId::TucneMenu, on, false);
    ApplyCommandState(ButtonId::TucneButton, on, false);
}

// --- The cell editor ------------------------------------------------------------------------

GridRect TMainForm::GridSelection() const
{
    const GridCoordinates &grid = m_fileModel->Grid();
    const QItemSelection selection = m_dataGrid->selectionModel()->selection();
    GridRect rect;
    if (selection.isEmpty()) {
        const GridCoordinates::Cell cell = grid.FromIndex(m_dataGrid->currentIndex());
        rect = {cell.Column, cell.Row, cell.Column, cell.Row};
        return rect;
    }
    rect = {INT32_MAX, INT32_MAX, -1, -1};
    for (const QItemSelectionRange &range : selection) {
        rect.Left = std::min(rect.Left, grid.GridColumn(range.left()));
        rect.Right = std::max(rect.Right, grid.GridColumn(range.right()));
        rect.Top = std::min(rect.Top, grid.GridRow(range.top()));
        rect.Bottom = std::max(rect.Bottom, grid.GridRow(range.bottom()));
    }
    return rect;
}

void TMainForm::SelectGridCell(int gridRow, int gridColumn)
{
    const QModelIndex index = m_fileModel->Grid().ToIndex(*m_fileModel, gridRow, gridColumn);
    if (index.isValid())
        m_dataGrid->setCurrentIndex(index);
}

bool TMainForm::InsertAllowed() const
{
    return m_actions.at(ActionId::VlozitMenu)->isEnabled();
}

void TMainForm::WarnNoInsert()
{
    widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(760) + "\n\n" + LoadLangString(761)));
}

QLineEdit *TMainForm::CellEditor() const
{
    return m_cellEditor != nullptr && m_cellEditor->isVisible() ? m_cellEditor.data() : nullptr;
}

bool TMainForm::CloseCellEditor()
{
    return CellEditor() == nullptr || m_cellEditor->Finish();
}

void TMainForm::ConnectCellEditing(RegisterCellDelegate *delegate)
{
    connect(delegate, &RegisterCellDelegate::ValueStored, this, [this](const QModelIndex &index) {
        RunCommand([this, index] { AutoSizeGridColumns(m_fileModel->Grid().GridColumn(index.column())); });
    });
    connect(delegate, &RegisterCellDelegate::EditRefused, this, [this](int fault) {
        if (static_cast<CellEditRules::Fault>(fault) == CellEditRules::Fault::NoNewRecord)
            RunCommand([this] { WarnNoInsert(); });
    });
    connect(delegate, &RegisterCellDelegate::DuplicateCode, this,
            [this](const QModelIndex &, const QString &code, int otherRecord) {
                if (CurrentFile == nullptr || otherRecord >= CurrentFile->RowCount())
                    return;
                // The box is posted: it must not open inside the focus change that may have
                // ended the edit.
                const std::string text =
                    Format(1010, {platform::FromQ(code), CurrentFile->Row(otherRecord).GetCell(2)});
                QTimer::singleShot(0, this, [this, text] {
                    widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(text));
                    if (QLineEdit *editor = CellEditor())
                        editor->setFocus();
                });
            });
}

void TMainForm::EditGridCell()
{
    if (CurrentFile == nullptr || !CurrentFile->Editable || m_shownFile->ShowsReport())
        return;
    const GridCoordinates::Cell cell = m_fileModel->Grid().FromIndex(m_dataGrid->currentIndex());
    if (cell.Row < 1 || cell.Column < m_fileModel->FixedColumns())
        return;
    if (cell.Row > CurrentFile->RowCount() && !InsertAllowed()) {
        WarnNoInsert();
        return;
    }
    if (CellEditRules::OpensOptionDialog(CurrentFile->Number, cell.Column)) {
        if (cell.Row > CurrentFile->RowCount() && !RowCommands::EnsureRecord(*CurrentFile, cell.Row)) {
            WarnNoInsert();
            return;
        }
        m_fileModel->RecordsAppended();
        OpenOptionDialog(*CurrentFile, cell.Row);
        return;
    }
    const QModelIndex index = m_fileModel->Grid().ToIndex(*m_fileModel, cell.Row, cell.Column);
    const QRect rect = m_dataGrid->visualRect(index);
    if (rect.width() <= 0 || rect.height() <= 0 || !(m_fileModel->flags(index) & Qt::ItemIsEditable))
        return;
    m_dataGrid->edit(index);
    m_cellEditor = qobject_cast<RegisterCellEditor *>(m_dataGrid->indexWidget(index));
    if (m_cellEditor == nullptr)
        return;
    connect(m_cellEditor, &RegisterCellEditor::SeparatorRefused, this,
            [this](const std::string &message) { statusBar()->showMessage(ToQ(message), 5000); });
    connect(m_cellEditor, &RegisterCellEditor::Hidden, this, [this] { EnableBold(false); });
    // Bold marks only in a text column.
    const TSloupec *column = m_cellEditor->Column();
    EnableBold(column != nullptr && column->Type == TSloupec::TypeText);
}

void TMainForm::OpenOptionDialog(TSoubor &file, int gridRow)
{
    const bool clerks = file.Number == RegisterFile::Clerks;
    const std::string model = m_openSet ? m_openSet->ModelName : std::string();
    // Clerks of some registers have option switches of their own model.
    const int modelSet = clerks && m_openSet ? ClerkOptions::OptionSetFor(model) : 0;
    const TPoklRegistry *options = modelSet > 0 ? &m_openSet->OptionSet(modelSet) : file.OptionSwitches.get();
    if (options == nullptr)
        return;
    AutoClosureBracket pause(*this);
    const bool third = ClerkOptions::HasThirdColumn(model, m_openSet && m_openSet->Meridan);
    const std::vector<int> cells = clerks ? std::vector<int>{6, 7, 8} : std::vector<int>{3};
    TRadek &record = file.Row(gridRow - 1);
    std::vector<std::string> values;
    for (int c : cells)
        values.push_back(record.GetCell(c));
    const int lists = clerks ? (third ? 3 : 2) : 1;
    TOptionDialog dialog(*options, values, lists, this);
    const std::string who = m_fileModel->GridText(gridRow, 0) + " - " + m_fileModel->GridText(gridRow, 1);
    if (clerks) {
        dialog.setWindowTitle(ToQ(LoadLangString(187) + " \"" + file.Name + "\""));
        for (int i = 0; i < 3; ++i)
            dialog.Labels[static_cast<size_t>(i)]->setText(ToQ(m_fileModel->GridText(0, 6 + i)));
        dialog.ObslPopLabel->setText(ToQ(LoadLangString(512)));
        dialog.ObsluhaLabel->setText(ToQ(who));
    } else {
        dialog.setWindowTitle(ToQ(who));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::vector<std::string> result = dialog.Values();
    for (size_t i = 0; i < cells.size() && i < static_cast<size_t>(lists); ++i) {
        record.SetCell(cells[i], result[i]);
        m_fileModel->CellChanged(gridRow, cells[i]);
    }
    if (m_openSet)
        m_openSet->Modified = true;
}

bool TMainForm::DataGridKeyPress(QKeyEvent *key)
{
    if (m_shownFile->ShowsReport() || CurrentFile == nullptr || CellEditor() != nullptr)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Ctrl+Page Down jumps to the last record, not to the empty row below it.
    const int lastRow = m_fileModel->RecordRows();
    switch (key->key()) {
    case Qt::Key_Delete:
        if (mods != Qt::NoModifier)
            return false;
        if (m_actions.at(ActionId::VymazatMenu)->isEnabled())
            VymazatMenuClick();
        return true;
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier) {
            if (InsertAllowed())
                VlozitButtonClick();
            else
                WarnNoInsert();
        } else if (mods == Qt::ControlModifier) {
            if (m_actions.at(ActionId::CopyMenu)->isEnabled())
                CopyMenuClick();
        } else if (mods == Qt::ShiftModifier) {
            if (m_actions.at(ActionId::PasteMenu)->isEnabled())
                PasteMenuClick();
        }
        return true;
    case Qt::Key_F2:
        EditGridCell();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditGridCell();
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        if (!(mods & Qt::ControlModifier) || lastRow < 1)
            return false;
        const int target = key->key() == Qt::Key_PageDown ? lastRow : 1;
        const GridCoordinates::Cell cursor = m_fileModel->Grid().FromIndex(m_dataGrid->currentIndex());
        const int column = std::max(cursor.Column, m_fileModel->FixedColumns());
        if (!(mods & Qt::ShiftModifier)) {
            SelectGridCell(target, column);
            return true;
        }
        GridRect selection = GridSelection();
        const int kept = cursor.Row == selection.Top ? selection.Bottom : selection.Top;
        const GridCoordinates &grid = m_fileModel->Grid();
        const QModelIndex current = grid.ToIndex(*m_fileModel, target, column);
        m_dataGrid->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        const QModelIndex a = grid.ToIndex(*m_fileModel, std::min(kept, target), selection.Left);
        const QModelIndex b = grid.ToIndex(*m_fileModel, std::max(kept, target), selection.Right);
        m_dataGrid->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
        return true;
    }
    default:
        break;
    }
    const std::string typed = platform::FromQ(key->text());
    if (typed.size() != 1 || static_cast<unsigned char>(typed[0]) < 32 || (mods & Qt::ControlModifier))
        return false;
    const GridCoordinates::Cell cell = m_fileModel->Grid().FromIndex(m_dataGrid->currentIndex());
    char c = typed[0];
    const char separator = m_openSet ? m_openSet->Separator : '|';
    if (CellEditRules::CheckKey(m_fileModel->ColumnAt(cell.Column), c, separator) != CellEditRules::KeyVerdict::Accepted)
        return true;
    EditGridCell();
    if (QLineEdit *editor = CellEditor())
        editor->insert(ToQ(std::string(1, c)));
    return true;
}

bool TMainForm::GridEditEvent(QObject *watched, QEvent *event)
{
    if (m_hintPanels == nullptr)
        return false; // the grid is not made yet
    // FileTreeKeyPress: Enter takes the focus into the shown table.
    if (watched == m_fileTree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_dataGrid->isVisible()) {
            m_dataGrid->setFocus();
            return true;
        }
        return false;
    }
    if (watched == m_dataGrid && event->type() == QEvent::KeyPress) {
        bool handled = false;
        RunCommand([&] { handled = DataGridKeyPress(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    if (watched == m_dataGrid->viewport() && event->type() == QEvent::MouseMove) {
        // A hand over the cells that open on a press.
        const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (OpensOnPress(point))
            m_dataGrid->viewport()->setCursor(Qt::PointingHandCursor);
        else
            m_dataGrid->viewport()->unsetCursor();
        return false;
    }
    if (watched == m_dataGrid->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        m_gridPressPoint = static_cast<QMouseEvent *>(event)->position().toPoint();
    if (watched == m_dataGrid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint point = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && OpensOnPress(point)) {
            m_dataGrid->setCurrentIndex(m_dataGrid->indexAt(point));
            RunCommand([this] { EditGridCell(); });
            return true;
        }
        if (mouse->button() == Qt::RightButton && !m_shownFile->ShowsReport()) {
            const QModelIndex index = m_dataGrid->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                m_dataGrid->setCurrentIndex(index);
                const QPoint point = mouse->position().toPoint();
                RunCommand([this, point] { PositionCellControls(point); });
                return true;
            }
        }
    }
    return false;
}

bool TMainForm::OpensOnPress(const QPoint &viewportPoint) const
{
    if (CurrentFile == nullptr || m_shownFile->ShowsReport() || !CurrentFile->Editable)
        return false;
    const GridCoordinates::Cell cell = m_fileModel->Grid().FromIndex(m_dataGrid->indexAt(viewportPoint));
    if (cell.Column < m_fileModel->FixedColumns())
        return false;
    return ExtDataItems::OpensOnPress(m_fileModel->ColumnAt(cell.Column) != nullptr, cell.Row, CurrentFile->RowCount());
}

// --- Popup list of related values -----------------------------------------------------------

bool TMainForm::PositionCellControls(const QPoint &viewportPoint)
{
    if (CurrentFile == nullptr || m_openSet == nullptr)
        return false;
    const GridCoordinates::Cell cell = m_fileModel->Grid().FromIndex(m_dataGrid->indexAt(viewportPoint));
    if (cell.Row < 1)
        return false;
    const ExtDataItems::CellPanel panel = ExtDataItems::PanelFor(CurrentFile->Number, cell.Column);
    if (panel != ExtDataItems::CellPanel::None)
        return m_hintPanels->Show(panel, m_dataGrid->viewport()->mapTo(m_dataPanel, viewportPoint));
    const std::vector<std::string> items =
        ExtDataItems::Items(*m_openSet, CurrentFile->Number, cell.Column,
                            ExtDataItems::PortNames(*m_openSet), QLocale().decimalPoint().at(0).toLatin1());
    if (items.empty())
        return false;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ExtDataMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const std::string &item : items) {
        QAction *action = menu->addAction(ToQ(item));
        connect(action, &QAction::triggered, this,
                [this, item] { RunCommand([this, item] { ExtDataMenuItemClick(item); }); });
    }
    const QPoint global = m_dataGrid->viewport()->mapToGlobal(viewportPoint);
    if (m_menuPopup)
        m_menuPopup(menu, global);
    else
        menu->popup(global);
    return true;
}

void TMainForm::ExtDataMenuItemClick(const std::string &caption)
{
    if (CurrentFile == nullptr)
        return;
    const GridCoordinates::Cell cell = m_fileModel->Grid().FromIndex(m_dataGrid->currentIndex());
    if (cell.Row < 1)
        return;
    TSoubor &file = *CurrentFile;
    const bool adds = cell.Row > file.RowCount();
    // An insert that adds nothing (the file at its maximum) ends the attempt.
    if (adds && (!InsertAllowed() || !RowCommands::EnsureRecord(file, cell.Row))) {
        WarnNoInsert();
        AutoSizeGridColumns(cell.Column);
        return;
    }
    const TSloupec *column = m_fileModel->ColumnAt(cell.Column);
    const std::string value = column != nullptr ? column->FormatValue(ExtDataItems::ValueOf(caption)) : std::string();
    if (cell.Column < file.ColumnCount())
        file.Row(cell.Row - 1).SetCell(cell.Column, value);
    if (m_openSet)
        m_openSet->Modified = true;
    if (adds)
        ShowFile();
    else
        m_fileModel->CellChanged(cell.Row, cell.Column);
    AutoSizeGridColumns(cell.Column);
}

// --- Row commands ---------------------------------------------------------------------------

namespace {

int CurrentGridRow(const QTableView &grid, const RegisterFileModel &model)
{
    return model.Grid().FromIndex(grid.currentIndex()).Row;
}

} // namespace

void TMainForm::VlozitButtonClick()
{
    if (CurrentFile == nullptr)
        return;
    CloseCellEditor();
    const int row = std::max(0, CurrentGridRow(*m_dataGrid, *m_fileModel));
    if (!RowCommands::Insert(*CurrentFile, row))
        return;
    if (CurrentFile->Number == RegisterFile::Plu)
        WriteCommLog("PLU Pridavam radek " + std::to_string(row));
    if (m_openSet)
        m_openSet->Modified = true;
    ShowFile();
}

void TMainForm::NahoruButtonClick()
{
    if (CurrentFile == nullptr)
        return;
    CloseCellEditor();
    if (RowCommands::MoveUp(*CurrentFile, CurrentGridRow(*m_dataGrid, *m_fileModel))) {
        if (m_openSet)
            m_openSet->Modified = true;
        ShowFile();
    }
}

void TMainForm::DoluButtonClick()
{
    if (CurrentFile == nullptr)
        return;
    CloseCellEditor();
    if (RowCommands::MoveDown(*CurrentFile, CurrentGridRow(*m_dataGrid, *m_fileModel))) {
        if (m_openSet)
            m_openSet->Modified = true;
        ShowFile();
    }
}

void TMainForm::OdebratButtonClick()
{
    if (CurrentFile == nullptr)
        return;
    CloseCellEditor();
    const GridRect selection = GridSelection();
    if (RowCommands::Remove(*CurrentFile, selection.Top, selection.Bottom)) {
        if (m_openSet)
            m_openSet->Modified = true;
        ShowFile();
    }
}

// --- Cell clipboard -------------------------------------------------------------------------

void TMainForm::CellsChanged(const GridRect &area, bool changed)
{
    if (!changed)
        return;
    if (m_openSet)
        m_openSet->Modified = true;
    for (int row = area.Top; row <= area.Bottom; ++row)
        for (int column = area.Left; column <= area.Right; ++column)
            m_fileModel->CellChanged(row, column);
}

void TMainForm::CopyMenuClick()
{
    if (CurrentFile == nullptr || m_shownFile->ShowsReport())
        return;
    m_clipboard.Copy(*CurrentFile, GridSelection());
    ClipboardEmpty = m_clipboard.IsEmpty();
    ApplyCommandState(ActionId::PasteMenu, CurrentFile->Editable, false);
    ApplyCommandState(ButtonId::PasteButton, CurrentFile->Editable, false);
}

void TMainForm::CutMenuClick()
{
    if (CurrentFile == nullptr || m_shownFile->ShowsReport())
        return;
    CloseCellEditor();
    const GridRect selection = GridSelection();
    CellsChanged(selection, m_clipboard.Cut(*CurrentFile, selection));
    ClipboardEmpty = m_clipboard.IsEmpty();
    ApplyCommandState(ActionId::PasteMenu, CurrentFile->Editable, false);
    ApplyCommandState(ButtonId::PasteButton, CurrentFile->Editable, false);
}

void TMainForm::PasteMenuClick()
{
    if (CurrentFile == nullptr || m_shownFile->ShowsReport() || !CurrentFile->Editable)
        return;
    CloseCellEditor();
    const GridRect selection = GridSelection();
    const char separator = m_openSet ? m_openSet->Separator : '|';
    int refused = 0;
    bool changed = false;
    const auto result = m_clipboard.Paste(*CurrentFile, selection, separator, refused, changed);
    if (result == ClipboardBlock::PasteResult::SizeRefused) {
        widgets::ShowWarning(this, ToQ(MainTitle()),
                             ToQ(LoadLangString(81) + " " + std::to_string(m_clipboard.Width()) + "x" +
                               std::to_string(m_clipboard.Height()) + ".\n\n" + LoadLangString(82)));
        return;
    }
    CellsChanged(selection, changed);
    if (refused > 0)
        widgets::ShowWarning(this, ToQ(MainTitle()),
                             ToQ(TRadek::CellTextFaultMessage(TCellTextFault::FieldSeparator, separator) + " (" +
                               std::to_string(refused) + ")"));
}

void TMainForm::VymazatMenuClick()
{
    if (CurrentFile == nullptr || m_shownFile->ShowsReport() || !CurrentFile->Editable ||
        !m_actions.at(ActionId::VymazatMenu)->isEnabled())
        return;
    CloseCellEditor();
    const GridRect selection = GridSelection();
    CellsChanged(selection, ClipboardBlock::Clear(*CurrentFile, selection));
}

// --- Find -----------------------------------------------------------------------------------

void TMainForm::HledatMenuClick()
{
    if (CurrentFile == nullptr)
        return;
    AutoClosureBracket pause(*this);
    THledatDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const GridCoordinates::Cell cell = m_fileModel->Grid().FromIndex(m_dataGrid->currentIndex());
    Find.Start(platform::FromQ(dialog.HledatEdit->text()), dialog.PismenaCheck->isChecked(),
               dialog.SloupecCheck->isChecked(), cell.Column, m_fileModel->GridColumnCount() - 1);
    HledatDalsiMenuClick();
}

void TMainForm::HledatDalsiMenuClick()
{
    if (CurrentFile == nullptr || m_shownFile->ShowsReport())
        return;
    AutoClosureBracket pause(*this);
    const bool found = Find.Next([this](int row, int column) { return m_fileModel->GridText(row, column); },
                                 m_fileModel->rowCount(), m_fileModel->FixedColumns(),
                                 m_fileModel->GridColumnCount() - 1);
    if (found) {
        SelectGridCell(Find.Row, Find.Column);
        m_actions.at(ActionId::HledatDalsiMenu)->setEnabled(true);
        return;
    }
    m_actions.at(ActionId::HledatDalsiMenu)->setEnabled(false);
    widgets::ShowInformation(this, ToQ(MainTitle()), ToQ(Format(83, {Find.Text})));
}

// --- Sort, generate, bold -------------------------------------------------------------------

void TMainForm::SetriditMenuClick()
{
    if (CurrentFile == nullptr)
        return;
    SortCurrentFile(CurrentFile->KeyColumn);
}

void TMainForm::SetriditButtonClick()
{
    if (CurrentFile == nullptr)
        return;
    if (CurrentFile->Number != RegisterFile::Plu) {
        SetriditMenuClick();
        return;
    }
    // PLU: by code or by name, chosen under the button.
    QToolButton *button = m_buttons.at(ButtonId::SetriditButton);
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    if (m_menuPopup)
        m_menuPopup(m_triditMenu, below);
    else
        m_triditMenu->popup(below);
}

void TMainForm::TriditMenu1Click()
{
    if (CurrentFile != nullptr)
        SortCurrentFile(CurrentFile->KeyColumn);
}

void TMainForm::TriditMenu2Click()
{
    // The PLU names: the key column stays the code.
    SortCurrentFile(2);
}

void TMainForm::SortCurrentFile(int keyColumn)
{
    if (CurrentFile == nullptr || keyColumn < 0)
        return;
    CloseCellEditor();
    AutoClosureBracket pause(*this);
    RunSortDialog(*CurrentFile, keyColumn);
    if (m_openSet)
        m_openSet->Modified = true;
    ShowFile();
}

void TMainForm::SortFileByKey(TSoubor &file)
{
    if (file.KeyColumn >= 0)
        RunSortDialog(file, file.KeyColumn);
}

void TMainForm::RunSortDialog(TSoubor &file, int keyColumn)
{
    QElapsedTimer sinceStep;
    sinceStep.start();
    TTrideniDialog dialog(
        [&](const std::function<void(int, int)> &progress) {
            RecordSort::SortByColumn(file, keyColumn, [&](int position, int maximum) {
                if (sinceStep.elapsed() >= 100) {
                    progress(position, maximum);
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    sinceStep.restart();
                }
            });
        },
        this);
    dialog.exec();
}

void TMainForm::GenPLUMenuClick()
{
    if (CurrentFile == nullptr)
        return;
    CloseCellEditor();
    AutoClosureBracket pause(*this);
    TGenPLUDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int from = dialog.CisloOdEdit->text().toInt();
    const int to = dialog.CisloDoEdit->text().toInt();
    BeginProgress(LoadLangString(132), std::max(1, to - from + 1));
    const int added = RowCommands::GeneratePlu(*CurrentFile, from, to, [this](int done, int) {
        if (m_progressBar != nullptr)
            m_progressBar->setValue(done);
    });
    EndProgress();
    if (added > 0 && m_openSet)
        m_openSet->Modified = true;
    ShowFile();
    // The maximum stopped the generation before the end of the range.
    int wanted = 0;
    for (int n = from; n <= to && n <= CurrentFile->MaxRows; ++n)
        ++wanted;
    if (added < wanted) {
        std::string text = LoadLangString(1915);
        if (const size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(added));
        widgets::ShowInformation(this, ToQ(MainTitle()), ToQ(text));
    }
}

void TMainForm::TucneMenuClick()
{
    QLineEdit *editor = CellEditor();
    if (editor == nullptr || !editor->hasSelectedText()) {
        widgets::ShowInformation(this, ToQ(ProductName()), ToQ(LoadLangString(106)));
        return;
    }
    AutoClosureBracket pause(*this);
    std::string text = platform::FromQ(editor->text());
    const int start = editor->selectionStart();
    int length = static_cast<int>(editor->selectedText().size());
    if (BoldMarks::Apply(text, start, length, editor->maxLength()) == BoldMarks::Result::TooLong) {
        widgets::ShowInformation(this, ToQ(ProductName()), ToQ(LoadLangString(107)));
        return;
    }
    editor->setText(ToQ(text)); // stored as a change typed
    editor->setSelection(start, length);
    editor->setFocus();
}
