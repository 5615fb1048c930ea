#pragma once

#include <functional>
#include <string>

class TSoubor;

// Row commands of the table editor on a file shown in the grid (grid row r = file row r-1).
// Each keeps the file's remembered cursor row (TSoubor::GridRow) on the row it moved to,
// leaves a numbered file's records numbered 1..n (what a send reads) and reports whether the
// file changed.
namespace RowCommands {

// An empty row (column defaults) right after the selected row's record; nothing at the
// file's maximum. The cursor goes down onto the new row.
bool Insert(TSoubor &file, int gridRow);
// The selected record changes places with the one before it (from grid row 2 on).
bool MoveUp(TSoubor &file, int gridRow);
// The selected record changes places with the next one, when there is one.
bool MoveDown(TSoubor &file, int gridRow);
// Removes the records of grid rows top..bottom; rows beyond the last record are ignored.
bool Remove(TSoubor &file, int top, int bottom);
// Empty records are appended until the grid row has one; false when the maximum stops it.
bool EnsureRecord(TSoubor &file, int gridRow);

// Appends a record "|n|" for each n of from..to while the file stays within its maximum
// (numbers above the maximum are skipped too). Returns how many were added.
// progress(done, total) after each number; may be empty.
int GeneratePlu(TSoubor &file, int from, int to, const std::function<void(int, int)> &progress = {});

} // namespace RowCommands

// Double-size bold marks of a text cell: "^" in front of a character.
namespace BoldMarks {

enum class Result { Done, NoSelection, TooLong };

// Marks the characters start..start+length-1 of text (dropping their own "^"). The new
// text and the new selection come back in text/length; maxLength 0 or less: no limit.
Result Apply(std::string &text, int start, int &length, int maxLength);

} // namespace BoldMarks
