#include "mainwindow/editing/BarcodeRows.h"

#include "link/BarcodeBurst.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"

namespace BarcodeRows {

bool IsPluTable(int fileNumber)
{
    return fileNumber == RegisterFile::Plu || fileNumber == RegisterFile::PluClerks ||
           fileNumber == RegisterFile::PluStock;
}

int FindRow(const TSoubor &file, const std::string &code)
{
    int found = -1;
    for (int i = 0; i < file.RowCount(); ++i)
        if (BarcodeBurst::StripLeadingZeros(file.Row(i).GetCell(1)) == code)
            found = i;
    return found;
}

} // namespace BarcodeRows
