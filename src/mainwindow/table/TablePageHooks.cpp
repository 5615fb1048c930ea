#include "mainwindow/table/TablePageHooks.h"

#include "mainwindow/table/ReportTableModel.h"
#include "model/files/TSoubor.h"

const TablePageHooks::Page *TablePageHooks::FilePage(int fileNumber) const
{
    const auto it = m_filePages.find(fileNumber);
    return it == m_filePages.end() ? nullptr : &it->second;
}

const TablePageHooks::Page *TablePageHooks::PanelPage(TreePage id) const
{
    const auto it = m_panelPages.find(id);
    return it == m_panelPages.end() ? nullptr : &it->second;
}

const TablePageHooks::Page *TablePageHooks::ResetPage(int which) const
{
    const auto it = m_resetPages.find(which == 0 ? 0 : 1);
    return it == m_resetPages.end() ? nullptr : &it->second;
}

void TablePageHooks::FillReport(TSoubor &file, TSoubory &set, ReportTableModel &model) const
{
    if (m_reportFiller)
        m_reportFiller(file, set, model);
    else
        model.SetEmptyReport(ReportColumns(file.Number));
}

void TablePageHooks::UpdateBarcodeReader() const
{
    if (Barcode.TargetReady && Barcode.TargetReady()) {
        if (Barcode.Start)
            Barcode.Start();
    } else if (Barcode.Stop) {
        Barcode.Stop();
    }
}

bool TablePageHooks::IsPageFile(int n)
{
    switch (n) {
    case 13:
    case 14:
    case 15:
    case 18:
    case 19:
    case 21:
    case 23:
    case 24:
    case 26:
    case 27:
    case 28:
    case 44:
    case 87:
        return true;
    default:
        return false;
    }
}

int TablePageHooks::ReportColumns(int fileNumber)
{
    if (fileNumber == 72 || fileNumber == 73)
        return 4;
    if (fileNumber == 84)
        return 2;
    return 3;
}
