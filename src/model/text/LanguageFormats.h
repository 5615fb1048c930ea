#pragma once

#include <QDateTime>

#include <string>

// How the UI language writes counts, dates and decimal numbers, whatever the system's locale:
// the plural form of a count, the format of a date field and the decimal separator. The
// currency stays the register's.
namespace LanguageFormats {

// The form of a count among a text's three forms "one|few|many": Czech and Slovak 0 for 1,
// 1 for 2 to 4, 2 for 0 and 5 up; English and German 0 for 1, 2 for any other count (their
// tables write the few form as the many form).
int PluralIndex(int base, long long count);

// The form of forms ("one|few|many", code page 1250) that count takes in the language of base,
// with its "%d" replaced by the count. A text without "|" is its own form for every count.
std::string CountText(const std::string &forms, int base, long long count);

// The format of a date field (Qt's date format): "d/M/yyyy" in English, "d.M.yyyy" in Czech,
// Slovak and German.
const char *DateFormat(int base);

// A date as a person reads it (on a print, in a list or a message): the date field's format,
// "14/3/2026" in English, "14.3.2026" in Czech, Slovak and German.
std::string DateText(const QDate &date, int base);

// The date of DateText, a blank and the time "H:mm:ss" (the same in every language).
std::string DateTimeText(const QDateTime &moment, int base);

// Both in the current UI language (Language::Current()); a run without a chosen language
// writes as the Czech program. Files meant for registers, the accounting package or other
// programs keep their own fixed dates (SystemEnvironment::FormatDateTime).
std::string DateText(const QDate &date);
std::string DateTimeText(const QDateTime &moment);

// The separator of the date's day, month and year: '/' in English, '.' in the others.
char DateSeparator(int base);

// The decimal separator: '.' in English, ',' in Czech, Slovak and German.
char DecimalSeparator(int base);

// The decimal separator of the current UI language (Language::Current()); a run without a
// chosen language writes as the Czech program. Every amount and number a window, print or
// report shows takes it, whatever the system's locale.
char DecimalSeparator();

// A number written with '.' (as the register sends it) with the language's decimal separator.
std::string WithDecimalSeparator(std::string number, int base);

} // namespace LanguageFormats
