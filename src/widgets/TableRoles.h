#pragma once

#include <Qt>

// Item roles the register-file and report models give their delegates beside the display text.
namespace TableRoles {
// The cell text as the file holds it (code page 1250, QByteArray), carets included.
constexpr int RawText = Qt::UserRole + 1;
// True in every cell of a row whose first cell begins with "~L" (a heading: underlined).
constexpr int HeadingRow = Qt::UserRole + 2;
// Column of the cell in grid coordinates (the title row and the leading column counted).
constexpr int GridColumn = Qt::UserRole + 3;
// Horizontal header: the column's TSloupec (const TSloupec *, as a void pointer); none for an
// extra display column.
constexpr int ColumnObject = Qt::UserRole + 4;
// True in a fixed column (painted like the title row, not selectable).
constexpr int FixedCell = Qt::UserRole + 5;
} // namespace TableRoles
