#pragma once

#include <string>

class TSloupec;

// What the cell editor lets a column hold: the keys typed into it, the text of an empty
// cell and the value stored while typing. A null column is an extra display column (no
// description): every key passes and its cell stays empty.
namespace CellEditRules {

enum class KeyVerdict { Accepted, Refused, Separator };

// The character the cell takes for key c (a "," typed into a decimal column becomes "."),
// or Refused. Backspace always passes. In a text column "|" and the data file's field
// separator give Separator: a cell cannot hold them.
KeyVerdict CheckKey(const TSloupec *column, char &c, char fieldSeparator = '|');
// The characters of typed that the column accepts, in order (converted as typed).
std::string FilterTyped(const TSloupec *column, const std::string &typed, char fieldSeparator = '|');
// Text of a cleared cell: the column type's default, empty for an extra column.
std::string DefaultText(const TSloupec *column);
// What the record keeps for the editor's text: the formatted value, the default for an
// empty text, nothing for an extra column.
std::string StoredValue(const TSloupec *column, const std::string &editText);
// A value from the cell clipboard for the column: a value of the wrong characters, or one
// longer than the column's width in a column other than text, becomes the default; a text
// keeps its leading characters.
std::string PastedValue(const TSloupec *column, const std::string &value);

} // namespace CellEditRules
