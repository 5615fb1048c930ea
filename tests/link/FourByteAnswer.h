#pragma once

#include "model/text/RegisterData.h"

#include <string>

// A register's 4-byte answer [b0, b1, XOR, NEG], its checksums over b0 and b1.
inline std::string Answer(int b0, int b1)
{
    std::string a{static_cast<char>(b0), static_cast<char>(b1)};
    a += static_cast<char>(XorChecksum(a));
    a += static_cast<char>(NegSumChecksum(a.substr(0, 2)));
    return a;
}
