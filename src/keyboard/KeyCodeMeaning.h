#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A key code whose digits had to be a decimal number and were not (a clerk code "2A1F"
// when its register name is looked up).
class EKeyCodeNumberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class KeyCodeKind {
    NotACode,
    PLU,
    Function,
    Department,
    KitchenMessage,
    Tender,
    Clerk,
    PLUGroup,
    Unknown
};

// Register files that hold the names of the numbered key kinds (row n, cell 1; the PLU
// file keeps the PLU code in cell 1 and the name in cell 2).
namespace KeyCodeFiles {
constexpr int Department = 1;
constexpr int PLU = 3;
constexpr int PLUGroup = 5;
constexpr int Clerk = 6;
constexpr int Tender = 8;
constexpr int KitchenMessage = 40;
} // namespace KeyCodeFiles

// What a key's four-character function code c1 c2 c3 c4 stands for on a keyboard level.
// On level 0, c3 = '8' is a PLU c4 c1 c2 and c3 c4 = "00" a function c1 c2 (hexadecimal);
// otherwise c1 c2 names the group and c3 c4 the number. On any upper level every code is a
// PLU c3 c4 c1 c2 (the four-digit PLU mode).
struct KeyCodeMeaning {
    KeyCodeKind Kind = KeyCodeKind::NotACode;
    // Function, department, kitchen message, tender, PLU group: the hexadecimal byte.
    // PLU: the digits as a decimal number, 0 when they are not all decimal digits.
    // Clerk: the digits as a decimal number, 0 when they are not (see DigitsAreDecimal).
    std::int64_t Number = 0;
    // The characters the number comes from, as they stand in the code.
    std::string Digits;
    bool DigitsAreDecimal = true;

    static KeyCodeMeaning Decode(const std::string &code, int level);
    // The file whose names belong to this kind, 0 for PLU, function and unknown codes.
    int NameFile() const;
};
