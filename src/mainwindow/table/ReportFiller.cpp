#include "mainwindow/table/ReportFiller.h"

#include "mainwindow/table/ReportTableModel.h"
#include "model/reports/ReportBuilder.h"

void FillReportTable(const TSoubor &file, const TSoubory &set, ReportTableModel &model)
{
    ReportTable table = ReportBuilder(set).Build(file);
    model.SetRows(table.Columns, table.TakeGridRows());
}

TablePageHooks::ReportFiller MakeReportFiller()
{
    return [](TSoubor &file, TSoubory &set, ReportTableModel &model) { FillReportTable(file, set, model); };
}
