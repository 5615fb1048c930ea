#pragma once

#include <string>

class TSoubor;

// Where a scanned barcode goes in a PLU table.
namespace BarcodeRows {

// The PLU tables that take scanned codes: register files 3, 20 and 65.
bool IsPluTable(int fileNumber);
// The last row whose column 1, without its leading '0' characters, is code (a code with its
// own leading zeros removed); -1 when no row has it.
int FindRow(const TSoubor &file, const std::string &code);

} // namespace BarcodeRows
