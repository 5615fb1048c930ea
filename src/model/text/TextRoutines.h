#pragma once

#include <QDateTime>
#include <string>
#include <vector>

// Small text routines on code page 1250 byte strings.

std::string TrimLeftCz(const std::string &text);  // blanks and zero bytes
std::string TrimRightCz(const std::string &text);
std::string StripLeadingZeros(const std::string &text, size_t minimumLength);
std::string StripLeadingZerosAll(const std::string &text);
std::string PadRightTo(const std::string &text, size_t width);
// Decimal text left-padded with '0' to width.
std::string IntToZeroPaddedStr(long long value, int width);
inline std::string ZeroPadInt(long long value, int width) { return IntToZeroPaddedStr(value, width); }
// Empty text with emptyAllowed gives 0; false when the text is no integer.
bool StrToIntOrZero(const std::string &text, int &value, bool emptyAllowed);
std::string ReplaceChar(const std::string &text, char from, char to);
std::string StripDotsSpaces(const std::string &text);
std::string StripControlChars(const std::string &text); // below 32 and '^'
inline std::string CopyText(const std::string &text) { return text; }
// Date and time in the UI language (LanguageFormats::DateTimeText) with blanks before a
// one-digit day, month and hour.
std::string DateTimeToAlignedStr(const QDateTime &dt);
// Empties and deletes a file; false when any step failed.
bool EraseFileQuiet(const std::string &path);
// An amount in hundredths with the currency word: "1234567" -> "12 345,67 Kč".
std::string FormatAmountWithCurrency(const std::string &amount);
std::string KeyDesignVariantSuffix(int variant);
// text with each "%s" replaced by the next value, in order; a value's own "%s" stays as it is,
// and values beyond the placeholders are left out.
std::string FillPlaceholders(std::string text, const std::vector<std::string> &values);
