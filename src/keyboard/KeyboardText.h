#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Small text routines of the keyboard library. They live in their own namespace so that
// they never meet the model's routines of similar purpose at link time.
namespace keyboard_text {

// A whole decimal integer with an optional sign, after optional leading blanks; 0 for
// anything else, including values outside 32 bits.
std::int32_t IntOrZero(const std::string &text);
// Decimal digits only (no sign, no blanks), as a 64-bit value; nullopt otherwise.
std::optional<std::int64_t> DecimalDigits(const std::string &text);
// Leading and trailing characters up to the blank removed.
std::string Trim(const std::string &text);
// Leading '0' removed, but one character always stays.
std::string StripLeadingZeros(const std::string &text);
// Two hexadecimal digits as a byte; a character that is no hexadecimal digit counts 0.
int HexPair(char high, char low);
// The level suffix of key design names: "1" and "2" for the upper levels, else empty.
std::string LevelSuffix(int level);

} // namespace keyboard_text
