#include "mainwindow/commands/PrintCommands.h"

#include "model/files/IOpenFileSet.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"

void PrintCommands::SetCommands(std::function<void()> printTable, std::function<void()> printLabels)
{
    m_printTable = std::move(printTable);
    m_printLabels = std::move(printLabels);
}

PrintCommands::Choice PrintCommands::ChoiceFor(const TSoubor *shown)
{
    if (shown == nullptr)
        return Choice::Nothing;
    return shown->Number == RegisterFile::Plu ? Choice::AskPluPrint : Choice::PrintTable;
}

void PrintCommands::TiskMenuClick()
{
    switch (ChoiceFor(m_host.Files().ShownFile())) {
    case Choice::Nothing:
        break;
    case Choice::PrintTable:
        m_host.RunCommand(m_printTable);
        break;
    case Choice::AskPluPrint:
        m_host.ShowPluPrintMenu();
        break;
    }
}
