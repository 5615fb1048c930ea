#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Byte-level conversions of register data. Byte strings are std::string; positions in
// texts count from 1 where the register's formats say so.

// A text that is not the number it should be (a BCD nibble A-F, an empty field).
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::uint8_t HexPairToByte(const std::string &pair);
std::string ByteToHexPair(std::uint8_t b);
// Whole byte strings to and from upper-case hex text.
std::string BytesToHex(const std::string &bytes);
std::string HexToBytes(const std::string &hex); // pairs; a trailing odd digit is ignored

std::uint8_t XorChecksum(const std::string &bytes);
std::uint8_t NegSumChecksum(const std::string &bytes);
// Last byte the negated sum, second-last the XOR of all bytes before the two.
bool CheckFrameChecksums(const std::string &bytes);
// bytes followed by their two check bytes.
std::string WithChecksums(const std::string &bytes);

// The end of a file's records in both directions: FF FF 00 02.
const std::string &EofFrame();

std::int64_t NibbleStrToInt(const std::string &digits);
// Packed BCD to a number; throws EConvertError on a nibble A-F or an empty field.
std::int64_t BcdToInt64(const std::string &bytes, bool isSigned);
// "12345" -> "12.345", "-5" -> "-0.005".
std::string FormatAmountText(const std::string &integerText);
bool IsAllZeroDigits(const std::string &text);
bool IsAllDigits(const std::string &text);

// The register's letter table on every byte of 128 and above.
std::string WinToRegisterText(const std::string &text);
std::string RegisterToWinText(const std::string &text);
inline std::string WinToRegisterStr(const std::string &text) { return WinToRegisterText(text); }
inline std::string RegisterToWinStr(const std::string &text) { return RegisterToWinText(text); }

// The euro byte 80h to and from the three letters "EUR".
std::string EuroToText(const std::string &text);
std::string TextToEuro(const std::string &text);
