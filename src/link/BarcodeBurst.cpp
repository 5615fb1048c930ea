/*
 * Gathers one burst of bytes from a byte source or from the port, keeping only bytes of value 32
 * and up, and trims leading zeros from a scanned code.
 */
#include "link/BarcodeBurst.h"

#include "link/TPort.h"

namespace BarcodeBurst {

std::string Read(const std::function<bool(char &)> &nextByte)
{
    std::string text;
    char byte = 0;
    // Dropped control bytes still count toward MaxBytes, and the first false from nextByte ends
    // the burst.
    for (int read = 0; read < MaxBytes && nextByte(byte); ++read)
        if (static_cast<unsigned char>(byte) >= 32)
            text += byte;
    return text;
}

std::string Read(TPort &port)
{
    return Read([&port](char &byte) {
        std::string answer;
        if (port.Read(answer, 1) != 0 || answer.size() != 1)
            return false;
        byte = answer[0];
        return true;
    });
}

std::string StripLeadingZeros(const std::string &code)
{
    const size_t first = code.find_first_not_of('0');
    return first == std::string::npos ? std::string() : code.substr(first);
}

} // namespace BarcodeBurst
