#pragma once

#include "mainwindow/table/TablePageHooks.h"

class ReportTableModel;
class TSoubor;
class TSoubory;

// The main window's report filler: lays out a received report file (70-85) of the open set
// with ReportBuilder and hands the rows to the report grid. The window sets the file's shown
// flag and sizes the columns.
void FillReportTable(const TSoubor &file, const TSoubory &set, ReportTableModel &model);
TablePageHooks::ReportFiller MakeReportFiller();
