#pragma once

#include <functional>

class IOpenFileSet;
class TSoubor;

// What the print commands need of the main window: the shown file, the PLU print choice below
// the print button, and the error boundary of a command.
class IPrintHost {
public:
    virtual ~IPrintHost() = default;

    virtual IOpenFileSet &Files() = 0;
    // Opens the menu of the PLU table's prints (TiskPLUMenu) below the print button.
    virtual void ShowPluPrintMenu() = 0;
    virtual void RunCommand(const std::function<void()> &command) = 0;
};

// Ctrl+T, the print button of the table tool panel and the PLU table's print menu. The prints
// themselves come from the records windows; this class owns them and decides which one a shown
// file gets.
class PrintCommands {
public:
    explicit PrintCommands(IPrintHost &host) : m_host(host) {}

    // The table print (PLU list) and the PLU label print; an empty one stays disabled.
    void SetCommands(std::function<void()> printTable, std::function<void()> printLabels);
    bool HasTablePrint() const { return static_cast<bool>(m_printTable); }
    bool HasLabelPrint() const { return static_cast<bool>(m_printLabels); }

    // What the print button does for a shown file.
    enum class Choice { Nothing, PrintTable, AskPluPrint };
    static Choice ChoiceFor(const TSoubor *shown);

    // The PLU table offers the list and the labels in the menu, any other table is printed at once.
    void TiskMenuClick();
    void TiskPLU1MenuClick() { m_host.RunCommand(m_printTable); }
    void TiskPLU2MenuClick() { m_host.RunCommand(m_printLabels); }

private:
    IPrintHost &m_host;
    std::function<void()> m_printTable;
    std::function<void()> m_printLabels;
};
