#include "platform/CzechCase.h"

#include <array>
#include <cstdint>

namespace {

struct CaseTables {
    std::array<std::uint8_t, 256> upper{};
    std::array<std::uint8_t, 256> lower{};

    CaseTables()
    {
        for (int b = 0; b < 256; ++b)
            upper[b] = static_cast<std::uint8_t>(b);
        for (int b = 'a'; b <= 'z'; ++b)
            upper[b] = static_cast<std::uint8_t>(b - 32);
        // s, s acute, t caron, z caron, z acute with their capitals 16 below; l caron.
        for (int b : {154, 156, 157, 158, 159})
            upper[b] = static_cast<std::uint8_t>(b - 16);
        upper[190] = 188;
        for (int b = 224; b <= 246; ++b)
            upper[b] = static_cast<std::uint8_t>(b - 32);
        for (int b = 248; b <= 253; ++b)
            upper[b] = static_cast<std::uint8_t>(b - 32);

        for (int c = 0; c < 256; ++c) {
            lower[c] = static_cast<std::uint8_t>(c);
            for (int b = 0; b < 256; ++b) {
                if (b != c && upper[b] == c) {
                    lower[c] = static_cast<std::uint8_t>(b);
                    break;
                }
            }
        }
    }
};

const CaseTables &Tables()
{
    static const CaseTables tables;
    return tables;
}

} // namespace

char UpCaseCharCz(char c)
{
    return static_cast<char>(Tables().upper[static_cast<std::uint8_t>(c)]);
}

char LowCaseCharCz(char c)
{
    return static_cast<char>(Tables().lower[static_cast<std::uint8_t>(c)]);
}

std::string UpperCaseCz(const std::string &text)
{
    std::string result = text;
    for (char &c : result)
        c = UpCaseCharCz(c);
    return result;
}

std::string LowerCaseCz(const std::string &text)
{
    std::string result = text;
    for (char &c : result)
        c = LowCaseCharCz(c);
    return result;
}
