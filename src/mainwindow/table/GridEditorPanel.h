#pragma once

#include "mainwindow/table/GridCommands.h"

#include <QObject>

#include <functional>

class DataArea;
namespace widgets {
struct WindowTexts;
}
class IShellControls;
class TablePageHooks;

// The table editor of the main window's data grid: its commands (GridCommands) connected to the
// menu items, the table's tool buttons and the grid's keys and mouse. Owns the commands and
// makes the buttons on the data area's tool strip; the cell hint panels go on the area and hide
// when its rows or its cursor change under them.
class GridEditorPanel : public QObject {
public:
    // The buttons of the tool row without a menu item of the table editor.
    struct ButtonCommands {
        std::function<void()> Defaults; // VychoziButton
        std::function<void()> Center;   // CenterButton
        std::function<void()> SendPlu;  // OdeslatPLUButton
    };

    GridEditorPanel(IShellControls &controls, IGridHost &host, DataArea &area, TablePageHooks &pages,
                    ButtonCommands buttons);

    GridCommands &Commands() { return m_commands; }
    // Captions and hints of the table's tool buttons and the sort choice, on the tool panel.
    static const widgets::WindowTexts &ToolTexts();
    // Ends an open cell edit where it is (as Enter); false when the editor stays open.
    bool CloseCellEditor() { return m_commands.Edit.CloseCellEditor(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateToolButtons(DataArea &area, ButtonCommands buttons);
    void ConnectCommands();

    IShellControls &m_controls;
    GridCommands m_commands;
};
