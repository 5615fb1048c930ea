#include "records/print/LabelPrintBuilder.h"

#include "model/files/TSoubor.h"
#include "model/text/TextRoutines.h"
#include "records/print/PrintHelpers.h"

#include <algorithm>

namespace {

// Keeps the count of labels in the current row and opens a new row when it is full.
class RowFiller {
public:
    RowFiller(PrintText &text, int across) : m_text(text), m_across(across) {}
    void Add(std::string label)
    {
        m_text.Add(std::move(label));
        if (++m_position > m_across) {
            m_text.Add("][L");
            m_position = 1;
        }
    }
    // The last row gets blank labels up to position across - 1.
    void FillLastRow()
    {
        while (m_position < m_across) {
            m_text.Add("[ $ ]");
            ++m_position;
        }
    }

private:
    PrintText &m_text;
    int m_across;
    int m_position = 1;
};

} // namespace

const char *LabelPrintBuilder::ColumnList(int across)
{
    switch (across) {
    case 1:
        return "[LCW100]";
    case 2:
        return "[LCW050,LCW050]";
    case 3:
        return "[LCW033,LCW034,LCW033]";
    case 4:
        return "[LCW025,LCW025,LCW025,LCW025]";
    default:
        return "";
    }
}

PrintText LabelPrintBuilder::Build(const TSoubor &file, const LabelSheet &sheet)
{
    PrintText text;
    text.Add("TSKS1L");
    for (int value : {sheet.Across, sheet.Down, sheet.Top, sheet.Bottom, sheet.Left, sheet.Right})
        text.Add(IntToStrZero(value, 2));
    text.Add("[\x8At\xEDtky]"); // [Štítky]
    text.Add("[TB0W100");
    text.Add(ColumnList(sheet.Across));
    text.Add("[L");
    RowFiller row(text, sheet.Across);
    for (int i = 0; i < sheet.Missing; ++i)
        row.Add("[ $ ]");
    for (int r = 0; r < file.RowCount(); ++r) {
        const TRadek &record = file.Row(r);
        const std::string label = "[[TB0W100[LCWMAX000,RCWMIN][[~-04~][~-04~]][[" +
                                  DoubleSizeMarksBlanked(record.GetCell(1)) + "$" +
                                  DoubleSizeMarksBlanked(record.GetCell(2)) + "][~B+01~" +
                                  FormatAmountWithCurrency(record.GetCell(3)) + "]]]]";
        for (int copy = 0; copy < sheet.Copies; ++copy)
            row.Add(label);
    }
    row.FillLastRow();
    text.Add("]");
    // Closes the sheet's table too: the viewer would otherwise close it itself, with a warning.
    text.Add("]");
    return text;
}
