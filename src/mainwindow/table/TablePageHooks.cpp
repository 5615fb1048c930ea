/*
 * Looks up pages registered by file number, tree page and reset slot, returning null when there is
 * none. When no report filler is set, it gives an empty report with the file's column count. It
 * also holds the static lists of page files and report column counts. It drives the barcode reader
 * from three optional callbacks.
 */
#include "mainwindow/table/TablePageHooks.h"

#include "mainwindow/table/ReportTableModel.h"
#include "model/files/RegisterFileNo.h"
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
    // Any nonzero which maps to slot 1, as registration does, so asking for 2 finds the second
    // reset page.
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
    // The reader starts only when TargetReady is set and returns true; otherwise Stop runs if set.
    // A missing Start leaves the reader as it was.
    if (Barcode.TargetReady && Barcode.TargetReady()) {
        if (Barcode.Start)
            Barcode.Start();
    } else if (Barcode.Stop) {
        Barcode.Stop();
    }
}

bool TablePageHooks::IsPageFile(int n)
{
    switch (static_cast<RegisterFile>(n)) {
    case RegisterFile::PRegisters:
    case RegisterFile::SRegister:
    case RegisterFile::Keyboard:
    case RegisterFile::PRegisterReports:
    case RegisterFile::PRegisterPrints:
    case RegisterFile::TcpIp:
    case RegisterFile::ComPorts:
    case RegisterFile::Messages:
    case RegisterFile::ClerkRights:
    case RegisterFile::MacroKeys:
    case RegisterFile::Messages2:
    case RegisterFile::GraphicLogo:
    case RegisterFile::Journal:
        return true;
    default:
        return false;
    }
}

// The two department reports have four columns, the in-drawer report two, any other three.
int TablePageHooks::ReportColumns(int fileNumber)
{
    if (fileNumber == RegisterFile::DepartmentsDay || fileNumber == RegisterFile::DepartmentsTotal)
        return 4;
    if (fileNumber == RegisterFile::InDrawer)
        return 2;
    return 3;
}
