#include "mainwindow/table/TableFill.h"

#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"

#include <algorithm>

std::string TableFill::Caption(const TSoubor &file, const std::string &model)
{
    if (file.Number == 43 && (model == "ECR 512T/512TF" || model == "ECR 514T/514TF" ||
                              model == "ECR 707T/707TF" || model == "ECR 708T/708TF" ||
                              model == "ECR 702T/702TF"))
        return file.Name + " " + LoadLangString(897);
    return file.Name;
}

void TableFill::PrepareRows(TSoubor &file, const TProgressFn &progress)
{
    const bool plu = file.Number == 3;
    const int rows = file.RowCount();
    const int columns = file.ColumnCount();
    for (int r = 0; r < rows; ++r) {
        TRadek &row = file.Row(r);
        if (plu)
            WriteCommLog("PLU Radek: " + std::to_string(r + 1));
        if (file.Numbered)
            row.SetCell(0, std::to_string(r + 1));
        if (file.Editable) {
            for (int c = 0; c < columns; ++c) {
                if (!row.GetCell(c).empty() || c >= row.CellCount())
                    continue;
                const std::string value = file.GetColumn(c)->DefaultText();
                if (plu) {
                    WriteCommLog("PLU Nastavuji def. text do sl. " + std::to_string(c));
                    WriteCommLog("PLU Sloupec " + std::to_string(c) + ": " + value);
                }
                row.SetCell(c, value);
            }
        }
        if (progress)
            progress(r, rows);
    }
    if (plu)
        WriteCommLog("PLU Tabulka hotova");
}

std::string TableFill::CellText(const TSoubor &file, const TSoubory *set, int row, int column)
{
    const TRadek &record = file.Row(row);
    if (column == 0 && set != nullptr && (file.Number == 10 || file.Number == 11)) {
        const int number = file.Number == 10 ? row + 1 : row + (set->Fiscal ? 3 : 1);
        const std::string key = (file.Number == 10 ? "PS" : "PW") + ZeroPadInt(number, 2);
        std::string text = set->FindKeyedText(key);
        if (!text.empty())
            return text;
    }
    return record.GetCell(column);
}

std::optional<TableFill::Cell> TableFill::RestoreCursor(int row, int column, int rowCount, int columnCount,
                                                        int fixedRows, int fixedColumns)
{
    if (row < fixedRows || column < fixedColumns || rowCount <= fixedRows || columnCount <= fixedColumns)
        return std::nullopt;
    return Cell{std::min(row, rowCount - 1), std::min(column, columnCount - 1)};
}
