/*
 * Declares the table editor's host over the main form and its data area, with the maps from editor
 * commands to menu actions and buttons.
 */
#pragma once

#include "mainwindow/MainControlIds.h"
#include "mainwindow/table/IGridHost.h"

class DataArea;
class TMainForm;

// The table editor's host: the shown file, the grid and the commands' menu items and buttons
// of the main window.
class MainGridHost : public IGridHost {
public:
    // Keeps references only, so the form and the data area must outlive it.
    MainGridHost(TMainForm &form, DataArea &data) : m_form(form), m_data(data) {}

    IOpenFileSet &Files() override;
    IClosureBracket &Closures() override;
    IProgressDisplay &Progress() override;
    IUserMessages &Messages() override;
    RegisterFileModel &Model() override;
    bool ShowsReport() const override;
    GridCoordinates::Cell CurrentCell() const override;
    GridRect Selection() const override;
    void SelectCell(int gridRow, int gridColumn) override;
    void AutoSizeColumn(int gridColumn) override;

    bool Enabled(Command command) const override;
    void Enable(Command command, bool on) override;
    void ClipboardChanged() override;

    void ShowStatus(const std::string &text) override;
    void PopupMenu(QMenu &menu, const QPoint &global) override;
    QPoint SortChoicePoint() const override;
    QWidget *DialogParent() override;
    void RunCommand(const std::function<void()> &command) override;

private:
    // Static, because the maps use no state of the host.
    static ActionId MenuItem(Command command);
    static ButtonId Button(Command command);

    TMainForm &m_form;
    DataArea &m_data;
};
