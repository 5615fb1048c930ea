#pragma once

#include <QChar>
#include <QString>

// The width and height changes of the keyboard print as the print dialog edits them: a choice
// (0 keep the size, 1 enlarge by, 2 reduce by) and a number of millimetres with one decimal.
namespace print_size {

enum Choice { Keep = 0, Enlarge = 1, Reduce = 2 };

// The change in tenths of a millimetre: round(mm x 10) with halves to even, negative for a
// reduction; 0 for keeping the size and for text that is no number (or too large to mean one).
int Tenths(int choice, const QString &text);

// Millimetres as the edits show them: one decimal, the given decimal separator.
QString FormatMillimetres(double mm, QChar decimalSeparator);

// What a character typed into a millimetre edit becomes: ',' and '.' the decimal separator,
// digits and Backspace themselves; every other character is dropped (a null QChar).
QChar FilterTyped(QChar typed, QChar decimalSeparator);

} // namespace print_size
