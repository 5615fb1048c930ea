#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <string>

class CellHintPanels;
class GridClipboardCommands;
class GridRowCommands;
class IGridHost;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QTableView;
class RegisterCellDelegate;
class RegisterCellEditor;
class TSoubor;

// The cell editing of the shown table: the cell editor the delegates open (Enter, F2, a typed
// character, a press on a cell that opens on a press), the option dialogs of the clerk and
// key-function switches, the popup list of related values and the hint panels, the bold marks
// of a text cell, and the grid's own keys (Insert, Delete, Ctrl/Shift+Insert, Ctrl+Page Up/Down)
// that run the row and clipboard commands. It owns the open editor, the hint panels and the
// point of the last press; the grid, the data panel and the commands it runs belong to the
// main window.
class GridEditCommands : public QObject {
public:
    // The hint panels are made on dataPanel; the grid's double click opens the editor.
    GridEditCommands(IGridHost &host, QTableView &grid, QWidget &dataPanel, GridRowCommands &rows,
                     GridClipboardCommands &clipboard);

    // The editor's refusals and the duplicate-code warning of a delegate reach the user.
    void ConnectCellEditing(RegisterCellDelegate &delegate);
    // The grid's and its viewport's events (the main window filters them): true when taken.
    bool GridEvent(QObject *watched, QEvent *event);

    // Opens the editor (or the option dialog) on the current cell.
    void EditGridCell();
    // The popup list's choice into the current cell (a new record on the empty row).
    void ExtDataMenuItemClick(const std::string &caption);
    // The bold marks around the selected text of the open editor.
    void TucneMenuClick();
    // The cell editor while a cell is being edited, else null.
    QLineEdit *CellEditor() const;
    // Ends an open cell edit where it is (as Enter); false when the editor stays open.
    bool CloseCellEditor();
    CellHintPanels &HintPanels() const { return *m_hintPanels; }

private:
    bool DataGridKeyPress(QKeyEvent *key);
    bool PositionCellControls(const QPoint &viewportPoint);
    bool OpensOnPress(const QPoint &viewportPoint) const;
    void OpenOptionDialog(TSoubor &file, int gridRow);
    void WarnNoInsert();
    void EnableBold(bool on);

    IGridHost &m_host;
    QTableView &m_grid;
    QWidget &m_dataPanel;
    GridRowCommands &m_rows;
    GridClipboardCommands &m_clipboard;
    QPointer<RegisterCellEditor> m_cellEditor;
    CellHintPanels *m_hintPanels = nullptr; // on the data panel
    QPoint m_gridPressPoint;                // the last press on the table, in its viewport
};
