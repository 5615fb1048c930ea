#pragma once

#include <string>

class TSloupec;
class TSoubor;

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
// Why an edit of a cell is refused.
enum class Fault {
    None,
    NotEditable,      // a fixed or extra column, a cell an option dialog fills, a read-only file
    NoNewRecord,      // the empty row of a file that takes no new rows, or at its maximum
    RefusedCharacter, // a character the column type does not take
    Separator,        // "|" or the field separator in a text column
    TooLong,          // more characters than the editor lets the column hold
};

// An edit text checked against the column: the value the record keeps, or the fault.
struct Verdict {
    Fault Refused = Fault::None;
    std::string Value;
};
// The edit text must consist of keys the column accepts (a "," in a decimal column is taken as
// ".") and fit the column's editor width; the value is then StoredValue of it. A null column is
// not edited.
Verdict CheckEdit(const TSloupec *column, const std::string &editText, char fieldSeparator = '|');

// The cells the option dialogs fill instead of the cell editor: the clerks' status columns and
// their settings column (file 6, after column 5) and the tenders' options (file 8, column 3).
bool OpensOptionDialog(int fileNumber, int column);

// A sales code may be given to one PLU only: the index of another record of the PLU table (file
// 3) whose code (column 1) is code; -1 for another file or column, an empty code, or none.
int DuplicateCodeRow(const TSoubor &file, int row, int column, const std::string &code);

// A value from the cell clipboard for the column: a value of the wrong characters, or one
// longer than the column's width in a column other than text, becomes the default; a text
// keeps its leading characters.
std::string PastedValue(const TSloupec *column, const std::string &value);

} // namespace CellEditRules
