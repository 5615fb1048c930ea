#pragma once

#include "mainwindow/table/GridCommands.h"

#include <QObject>

#include <functional>
#include <initializer_list>

class IShellControls;
namespace widgets {
class FlowLayout;
}
class QTableView;
class QWidget;
class RegisterCellDelegate;
class TablePageHooks;

// The table editor of the main window's data grid: its commands (GridCommands) connected to the
// menu items, the table's tool buttons and the grid's keys and mouse. Owns the commands and
// makes the buttons on the tool strip; the window owns the grid and the panels.
class GridEditorPanel : public QObject {
public:
    // The grid and the panels the editor works on; the window keeps them.
    struct Parts {
        QTableView &Grid;
        QWidget &DataPanel; // the cell editor's hint panels
        QWidget &ToolPanel; // the sort choice
        QWidget &ToolStrip; // the tool buttons, in ToolRow
        widgets::FlowLayout &ToolRow;
        std::initializer_list<RegisterCellDelegate *> EditingDelegates;
        TablePageHooks &Pages;
    };
    // The buttons of the tool row without a menu item of the table editor.
    struct ButtonCommands {
        std::function<void()> Defaults; // VychoziButton
        std::function<void()> Center;   // CenterButton
        std::function<void()> SendPlu;  // OdeslatPLUButton
    };

    GridEditorPanel(IShellControls &controls, IGridHost &host, const Parts &parts, ButtonCommands buttons);

    GridCommands &Commands() { return m_commands; }
    // Ends an open cell edit where it is (as Enter); false when the editor stays open.
    bool CloseCellEditor() { return m_commands.Edit.CloseCellEditor(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateToolButtons(const Parts &parts, ButtonCommands buttons);
    void ConnectCommands();

    IShellControls &m_controls;
    GridCommands m_commands;
};
