#pragma once

#include <initializer_list>
#include <string>

// Small routines every report builder shares.

// Decimal text of the low 16 bits of value (0 to 65535), padded on the left with "0" to at
// least width characters; a longer text is never cut. IntToStrZero(7, 2) = "07",
// IntToStrZero(123, 2) = "123", IntToStrZero(65536, 2) = "00".
std::string IntToStrZero(long long value, int width);

// Size code of a report printed in the size the user chose in a print-size box: item 2 large
// (Courier New 9), item 1 medium (7), any other item small (5). Level 0 is the font size of the
// header line "TSKS1F[Courier New,<size>]"; level -1 the page-footer code after "PF"; levels 1 to
// 4 relative sizes for style groups (4 = document heading, 3 = report headings). Any other
// level gives an empty text.
std::string PrintSizeCode(int level, int item);

// The words before the program's name in the footer of every print ("Printed by"), in the UI
// language, code page 1250.
std::string PrintedByText();

// A print's or report's own text (UI id) in the UI language, code page 1250; a run that has
// chosen no language yet (a tool, a test) prints it as the Czech program does.
std::string PrintLangString(int id);

// The text with its "%s" replaced by the values in their order (a value is never searched again).
std::string WithValues(std::string text, std::initializer_list<std::string> values);

// The text with each of the register's double-size marks "^" printed as a blank.
std::string DoubleSizeMarksBlanked(std::string text);

// True when a file of that name can be created or, when one is there already, opened for
// writing. An existing file is neither truncated nor changed (a new one is created and removed
// again). Never throws; a folder, a device or a pipe without reader counts as not creatable.
bool CanCreateFile(const std::string &path);
