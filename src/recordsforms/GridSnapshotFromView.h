#pragma once

#include "records/print/GridSnapshot.h"

class QTableView;
class TSoubor;

// What the data grid shows of file, for the table print: a register table with its title row
// (the horizontal header) and its fixed column (the vertical header, when visible), or a report
// without either. Widths are the grid's pixel widths.
GridSnapshot GridSnapshotFromView(const QTableView &view, const TSoubor &file);
