/*
 * Cell editing of the shown table runs here. The main window's event filter hands grid and
 * viewport events to GridEvent. Key presses go through DataGridKeyPress inside the host's
 * RunCommand. Presses and double clicks either show a hint panel or popup list
 * (PositionCellControls) or open the editor (EditGridCell). EditGridCell either opens the option
 * dialog or starts the view's edit and keeps the editor in m_cellEditor, which CloseCellEditor,
 * TucneMenuClick and the key handler read. The press point stored by GridEvent is what the
 * double-click handler uses.
 */
#include "mainwindow/table/GridEditCommands.h"

#include "mainwindow/CellHintPanels.h"
#include "mainwindow/OptionDialogs.h"
#include "mainwindow/table/GridClipboardCommands.h"
#include "mainwindow/table/GridRowCommands.h"
#include "mainwindow/table/IGridHost.h"
#include "mainwindow/table/RegisterCellDelegate.h"
#include "mainwindow/table/RegisterCellEditor.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "model/editing/CellEditRules.h"
#include "model/editing/ClerkOptions.h"
#include "model/editing/ExtDataItems.h"
#include "model/editing/RowCommands.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TPoklRegistry.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/LanguageFormats.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "records/IUserMessages.h"
#include "records/closures/IClosureBracket.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include <algorithm>

using platform::ToQ;

GridEditCommands::GridEditCommands(IGridHost &host, QTableView &grid, QWidget &dataPanel, GridRowCommands &rows,
                                   GridClipboardCommands &clipboard)
    : m_host(host), m_grid(grid), m_dataPanel(dataPanel), m_rows(rows), m_clipboard(clipboard)
{
    m_hintPanels = new CellHintPanels(m_dataPanel, m_grid);
    // Without mouse tracking the viewport gets move events only while a button is held, and the
    // pointing-hand cursor in GridEvent needs them at all times.
    m_grid.viewport()->setMouseTracking(true);
    // The point is the last press when it lies inside the double-clicked cell, else the cell's
    // centre.
    connect(&m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The panel or the list opens where the mouse was pressed.
        const QPoint point = m_grid.visualRect(index).contains(m_gridPressPoint) ? m_gridPressPoint
                                                                                 : m_grid.visualRect(index).center();
        m_host.RunCommand([this, point] {
            // A hint panel or popup list for the cell comes first; the editor opens only when
            // neither was shown.
            if (!PositionCellControls(point))
                EditGridCell();
        });
    });
    // Bold stays disabled until an editor opens on a text column.
    EnableBold(false);
}

void GridEditCommands::EnableBold(bool on)
{
    m_host.Enable(IGridHost::Command::Bold, on);
}

void GridEditCommands::WarnNoInsert()
{
    m_host.Messages().Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow,
                           LoadLangString(760) + "\n\n" + LoadLangString(761));
}

QLineEdit *GridEditCommands::CellEditor() const
{
    // The QPointer turns null once the editor is deleted, and a hidden editor counts as no editor
    // at all.
    return m_cellEditor != nullptr && m_cellEditor->isVisible() ? m_cellEditor.data() : nullptr;
}

bool GridEditCommands::CloseCellEditor()
{
    // True when nothing is being edited; otherwise the editor's Finish decides whether the edit
    // ends.
    return CellEditor() == nullptr || m_cellEditor->Finish();
}

void GridEditCommands::ConnectCellEditing(RegisterCellDelegate &delegate)
{
    connect(&delegate, &RegisterCellDelegate::ValueStored, this, [this](const QModelIndex &index) {
        // The model column of the stored index is turned into its grid column before that column
        // is resized to fit.
        m_host.RunCommand([this, index] { m_host.AutoSizeColumn(m_host.Model().Grid().GridColumn(index.column())); });
    });
    connect(&delegate, &RegisterCellDelegate::EditRefused, this, [this](int fault) {
        // Only the refusal of a new record reaches the user; every other fault is left silent
        // here.
        if (static_cast<CellEditRules::Fault>(fault) == CellEditRules::Fault::NoNewRecord)
            m_host.RunCommand([this] { WarnNoInsert(); });
    });
    connect(&delegate, &RegisterCellDelegate::DuplicateCode, this,
            [this](const QModelIndex &, const QString &code, int otherRecord) {
                TSoubor *file = m_host.Files().ShownFile();
                // An otherRecord past the shown file's rows yields no warning; otherwise cell 2 of
                // that record fills the text with the code.
                if (file == nullptr || otherRecord >= file->RowCount())
                    return;
                // The box is posted: it must not open inside the focus change that may have
                // ended the edit.
                const std::string text = FillPlaceholders(
                    LoadLangString(1010), {platform::FromQ(code), file->Row(otherRecord).GetCell(2)});
                QTimer::singleShot(0, this, [this, text] {
                    m_host.Messages().Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow, text);
                    // If the editor is still open after the box closes, focus goes back to it.
                    if (QLineEdit *editor = CellEditor())
                        editor->setFocus();
                });
            });
}

void GridEditCommands::EditGridCell()
{
    TSoubor *file = m_host.Files().ShownFile();
    // Nothing is edited in a file that is not editable or while a report is shown.
    if (file == nullptr || !file->Editable || m_host.ShowsReport())
        return;
    RegisterFileModel &model = m_host.Model();
    const GridCoordinates::Cell cell = model.Grid().FromIndex(m_grid.currentIndex());
    // Row 0 and the fixed columns never open an editor; grid row 1 holds record 0 (see
    // file.Row(gridRow - 1) below).
    if (cell.Row < 1 || cell.Column < model.FixedColumns())
        return;
    // A row past RowCount is the empty row below the records, and it may be edited only while
    // Insert is enabled.
    if (cell.Row > file->RowCount() && !m_host.Enabled(IGridHost::Command::Insert)) {
        WarnNoInsert();
        return;
    }
    if (CellEditRules::OpensOptionDialog(file->Number, cell.Column)) {
        // On the empty row the record must exist before the dialog can read and write its cells.
        if (cell.Row > file->RowCount() && !RowCommands::EnsureRecord(*file, cell.Row)) {
            WarnNoInsert();
            return;
        }
        // The model learns of any appended record before the dialog reads grid text for that row.
        model.RecordsAppended();
        OpenOptionDialog(*file, cell.Row);
        return;
    }
    const QModelIndex index = model.Grid().ToIndex(model, cell.Row, cell.Column);
    const QRect rect = m_grid.visualRect(index);
    // A cell scrolled out of view, or one the model does not mark editable, is left alone.
    if (rect.width() <= 0 || rect.height() <= 0 || !(model.flags(index) & Qt::ItemIsEditable))
        return;
    m_grid.edit(index);
    // If the widget at the index is not a RegisterCellEditor, nothing is connected and bold stays
    // as it was.
    m_cellEditor = qobject_cast<RegisterCellEditor *>(m_grid.indexWidget(index));
    if (m_cellEditor == nullptr)
        return;
    connect(m_cellEditor, &RegisterCellEditor::SeparatorRefused, this,
            [this](const std::string &message) { m_host.ShowStatus(message); });
    // Bold is switched off again when the editor hides, so it is on only while a text cell is
    // being edited.
    connect(m_cellEditor, &RegisterCellEditor::Hidden, this, [this] { EnableBold(false); });
    // Bold marks only in a text column.
    const TSloupec *column = m_cellEditor->Column();
    EnableBold(column != nullptr && column->Type == TSloupec::TypeText);
}

void GridEditCommands::OpenOptionDialog(TSoubor &file, int gridRow)
{
    TSoubory *set = m_host.Files().OpenSet();
    const bool clerks = file.Number == RegisterFile::Clerks;
    const std::string model = set != nullptr ? set->ModelName : std::string();
    // Clerks of some registers have option switches of their own model.
    const int modelSet = clerks && set != nullptr ? ClerkOptions::OptionSetFor(model) : 0;
    const TPoklRegistry *options = modelSet > 0 ? &set->OptionSet(modelSet) : file.OptionSwitches.get();
    if (options == nullptr)
        return;
    // The closure bracket is held for the whole function, dialog included.
    AutoClosureBracket pause(m_host.Closures());
    const bool third = ClerkOptions::HasThirdColumn(model, set != nullptr && set->Meridan);
    // Clerks read their switches from cells 6, 7 and 8; every other file reads cell 3.
    const std::vector<int> cells = clerks ? std::vector<int>{6, 7, 8} : std::vector<int>{3};
    TRadek &record = file.Row(gridRow - 1);
    std::vector<std::string> values;
    for (int c : cells)
        values.push_back(record.GetCell(c));
    // For example, clerks without a third column get 2 lists, so only cells 6 and 7 are written
    // back and cell 8 keeps its value.
    const int lists = clerks ? (third ? 3 : 2) : 1;
    RegisterFileModel &grid = m_host.Model();
    TOptionDialog dialog(*options, values, lists, m_host.DialogParent());
    const std::string who = grid.GridText(gridRow, 0) + " - " + grid.GridText(gridRow, 1);
    if (clerks) {
        dialog.setWindowTitle(ToQ(LoadLangString(187) + " \"" + file.Name + "\""));
        for (int i = 0; i < 3; ++i)
            dialog.Labels[static_cast<size_t>(i)]->setText(ToQ(grid.GridText(0, 6 + i)));
        dialog.ObslPopLabel->setText(ToQ(LoadLangString(512)));
        dialog.ObsluhaLabel->setText(ToQ(who));
    } else {
        dialog.setWindowTitle(ToQ(who));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::vector<std::string> result = dialog.Values();
    // The loop stops at the smaller of the cell count and the list count.
    for (size_t i = 0; i < cells.size() && i < static_cast<size_t>(lists); ++i) {
        record.SetCell(cells[i], result[i]);
        grid.CellChanged(gridRow, cells[i]);
    }
    // The set is marked modified only after the dialog is accepted.
    if (set != nullptr)
        set->Modified = true;
}

bool GridEditCommands::DataGridKeyPress(QKeyEvent *key)
{
    TSoubor *file = m_host.Files().ShownFile();
    // Returning false while an editor is open leaves the key to the editor and the grid.
    if (m_host.ShowsReport() || file == nullptr || CellEditor() != nullptr)
        return false;
    RegisterFileModel &model = m_host.Model();
    // Only Ctrl, Shift and Alt count; other modifiers (keypad, Meta) are masked out before the
    // comparisons.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Ctrl+Page Down jumps to the last record, not to the empty row below it.
    const int lastRow = model.RecordRows();
    switch (key->key()) {
    case Qt::Key_Delete:
        // Delete with any modifier is passed on to the grid.
        if (mods != Qt::NoModifier)
            return false;
        // Plain Delete is taken even when Clear is disabled, so the grid never acts on it.
        if (m_host.Enabled(IGridHost::Command::Clear))
            m_clipboard.VymazatMenuClick();
        return true;
    case Qt::Key_Insert:
        // Insert without modifiers inserts a row, Ctrl copies and Shift pastes; other combinations
        // are swallowed.
        if (mods == Qt::NoModifier) {
            if (m_host.Enabled(IGridHost::Command::Insert))
                m_rows.VlozitButtonClick();
            else
                WarnNoInsert();
        } else if (mods == Qt::ControlModifier) {
            if (m_host.Enabled(IGridHost::Command::Copy))
                m_clipboard.CopyMenuClick();
        } else if (mods == Qt::ShiftModifier) {
            if (m_host.Enabled(IGridHost::Command::Paste))
                m_clipboard.PasteMenuClick();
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
        // Page keys without Ctrl, or a file without records, keep the view's own paging.
        if (!(mods & Qt::ControlModifier) || lastRow < 1)
            return false;
        const int target = key->key() == Qt::Key_PageDown ? lastRow : 1;
        const GridCoordinates::Cell cursor = model.Grid().FromIndex(m_grid.currentIndex());
        // The cursor never lands in a fixed column.
        const int column = std::max(cursor.Column, model.FixedColumns());
        if (!(mods & Qt::ShiftModifier)) {
            m_host.SelectCell(target, column);
            return true;
        }
        GridRect selection = m_host.Selection();
        // The selection edge away from the cursor is the anchor. For example, with rows 3 to 7
        // selected and the cursor on row 3, kept is 7, and Ctrl+Shift+Page Up (target 1) selects
        // rows 1 to 7 across the selection's columns.
        const int kept = cursor.Row == selection.Top ? selection.Bottom : selection.Top;
        const GridCoordinates &grid = model.Grid();
        const QModelIndex current = grid.ToIndex(model, target, column);
        // The current index moves without touching the selection, which is then replaced in one
        // step.
        m_grid.selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        const QModelIndex a = grid.ToIndex(model, std::min(kept, target), selection.Left);
        const QModelIndex b = grid.ToIndex(model, std::max(kept, target), selection.Right);
        m_grid.selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
        return true;
    }
    default:
        break;
    }
    const std::string typed = platform::FromQ(key->text());
    // Only one printable character typed without Ctrl starts an edit; anything else goes to the
    // grid.
    if (typed.size() != 1 || static_cast<unsigned char>(typed[0]) < 32 || (mods & Qt::ControlModifier))
        return false;
    const GridCoordinates::Cell cell = model.Grid().FromIndex(m_grid.currentIndex());
    char c = typed[0];
    const TSoubory *set = m_host.Files().OpenSet();
    // With no open set the separator is '|'.
    const char separator = set != nullptr ? set->Separator : '|';
    // A refused character is swallowed, so the grid does not act on it either.
    if (CellEditRules::CheckKey(model.ColumnAt(cell.Column), c, separator) != CellEditRules::KeyVerdict::Accepted)
        return true;
    EditGridCell();
    // The character goes into the editor only if EditGridCell really opened one; otherwise it is
    // dropped.
    if (QLineEdit *editor = CellEditor())
        editor->insert(ToQ(std::string(1, c)));
    return true;
}

bool GridEditCommands::GridEvent(QObject *watched, QEvent *event)
{
    QWidget *viewport = m_grid.viewport();
    if (watched == &m_grid && event->type() == QEvent::KeyPress) {
        bool handled = false;
        // The key's result comes back through handled, which the lambda sets.
        m_host.RunCommand([&] { handled = DataGridKeyPress(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    if (watched != viewport)
        return false;
    if (event->type() == QEvent::MouseMove) {
        // A hand over the cells that open on a press.
        const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (OpensOnPress(point))
            viewport->setCursor(Qt::PointingHandCursor);
        else
            viewport->unsetCursor();
        // Mouse moves only change the cursor and are never consumed.
        return false;
    }
    // The point is stored for both presses and double clicks, because the doubleClicked handler
    // reads it afterwards.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        m_gridPressPoint = static_cast<QMouseEvent *>(event)->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint point = mouse->position().toPoint();
        // A left press on such a cell is consumed, so the view does not start a selection as well.
        if (mouse->button() == Qt::LeftButton && OpensOnPress(point)) {
            m_grid.setCurrentIndex(m_grid.indexAt(point));
            m_host.RunCommand([this] { EditGridCell(); });
            return true;
        }
        // A right press on a valid cell makes it current and is consumed, whether or not a panel
        // or list is shown.
        if (mouse->button() == Qt::RightButton && !m_host.ShowsReport()) {
            const QModelIndex index = m_grid.indexAt(point);
            if (index.isValid()) {
                m_grid.setCurrentIndex(index);
                m_host.RunCommand([this, point] { PositionCellControls(point); });
                return true;
            }
        }
    }
    return false;
}

bool GridEditCommands::OpensOnPress(const QPoint &viewportPoint) const
{
    TSoubor *file = m_host.Files().ShownFile();
    if (file == nullptr || m_host.ShowsReport() || !file->Editable)
        return false;
    const RegisterFileModel &model = m_host.Model();
    const GridCoordinates::Cell cell = model.Grid().FromIndex(m_grid.indexAt(viewportPoint));
    if (cell.Column < model.FixedColumns())
        return false;
    // Whether a press opens the cell depends on the column having a TSloupec and on the row
    // compared with the file's row count.
    return ExtDataItems::OpensOnPress(model.ColumnAt(cell.Column) != nullptr, cell.Row, file->RowCount());
}

// --- Popup list of related values -----------------------------------------------------------

bool GridEditCommands::PositionCellControls(const QPoint &viewportPoint)
{
    TSoubor *file = m_host.Files().ShownFile();
    TSoubory *set = m_host.Files().OpenSet();
    if (file == nullptr || set == nullptr)
        return false;
    const GridCoordinates::Cell cell = m_host.Model().Grid().FromIndex(m_grid.indexAt(viewportPoint));
    if (cell.Row < 1)
        return false;
    const ExtDataItems::CellPanel panel = ExtDataItems::PanelFor(file->Number, cell.Column);
    // The viewport point is mapped into data-panel coordinates, where the hint panels are placed.
    if (panel != ExtDataItems::CellPanel::None)
        return m_hintPanels->Show(panel, m_grid.viewport()->mapTo(&m_dataPanel, viewportPoint));
    const std::vector<std::string> items =
        ExtDataItems::Items(*set, file->Number, cell.Column, ExtDataItems::PortNames(*set),
                            LanguageFormats::DecimalSeparator());
    // True is returned only when a panel or a list was actually shown.
    if (items.empty())
        return false;
    auto *menu = new QMenu(m_host.DialogParent());
    menu->setObjectName(QStringLiteral("ExtDataMenu"));
    // The menu deletes itself once closed, so each popup builds a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const std::string &item : items) {
        QAction *action = menu->addAction(ToQ(item));
        connect(action, &QAction::triggered, this,
                [this, item] { m_host.RunCommand([this, item] { ExtDataMenuItemClick(item); }); });
    }
    // The popup needs global screen coordinates.
    m_host.PopupMenu(*menu, m_grid.viewport()->mapToGlobal(viewportPoint));
    return true;
}

void GridEditCommands::ExtDataMenuItemClick(const std::string &caption)
{
    TSoubor *shown = m_host.Files().ShownFile();
    if (shown == nullptr)
        return;
    RegisterFileModel &model = m_host.Model();
    // The current cell is used, which a right press has already made the pressed cell.
    const GridCoordinates::Cell cell = model.Grid().FromIndex(m_grid.currentIndex());
    if (cell.Row < 1)
        return;
    TSoubor &file = *shown;
    const bool adds = cell.Row > file.RowCount();
    // An insert that adds nothing (the file at its maximum) ends the attempt.
    if (adds && (!m_host.Enabled(IGridHost::Command::Insert) || !RowCommands::EnsureRecord(file, cell.Row))) {
        WarnNoInsert();
        // The column is resized even when the insert fails.
        m_host.AutoSizeColumn(cell.Column);
        return;
    }
    const TSloupec *column = model.ColumnAt(cell.Column);
    // With no column for the cell the value is an empty string; otherwise the column formats the
    // caption's value.
    const std::string value = column != nullptr ? column->FormatValue(ExtDataItems::ValueOf(caption)) : std::string();
    // The value is written only within the file's columns, but the set is marked modified in
    // either case.
    if (cell.Column < file.ColumnCount())
        file.Row(cell.Row - 1).SetCell(cell.Column, value);
    if (TSoubory *set = m_host.Files().OpenSet())
        set->Modified = true;
    // A new record makes the whole file show again so the row appears; otherwise only the one cell
    // repaints.
    if (adds)
        m_host.Files().ShowFile();
    else
        model.CellChanged(cell.Row, cell.Column);
    m_host.AutoSizeColumn(cell.Column);
}

// --- Bold marks -----------------------------------------------------------------------------

void GridEditCommands::TucneMenuClick()
{
    QLineEdit *editor = CellEditor();
    // Bold needs an open editor with selected text; otherwise the user gets a message instead.
    if (editor == nullptr || !editor->hasSelectedText()) {
        m_host.Messages().Show(IUserMessages::Icon::Information, IUserMessages::Title::Product, LoadLangString(106));
        return;
    }
    AutoClosureBracket pause(m_host.Closures());
    std::string text = platform::FromQ(editor->text());
    const int start = editor->selectionStart();
    // length is not const, and the selection is restored with whatever value Apply leaves in it.
    int length = static_cast<int>(editor->selectedText().size());
    // When the marked text would pass the editor's maximum length, the editor keeps its text
    // unchanged.
    if (BoldMarks::Apply(text, start, length, editor->maxLength()) == BoldMarks::Result::TooLong) {
        m_host.Messages().Show(IUserMessages::Icon::Information, IUserMessages::Title::Product, LoadLangString(107));
        return;
    }
    editor->setText(ToQ(text)); // stored as a change typed
    // The marked span is selected again and the editor takes focus, so typing continues there.
    editor->setSelection(start, length);
    editor->setFocus();
}
