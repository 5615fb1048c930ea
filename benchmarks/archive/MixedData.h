#pragma once

#include <cstddef>
#include <random>
#include <string>

// The archive benchmarks' input: blocks of 64 KiB that cycle through random bytes, two blocks of
// register-like text and zeros, so deflate meets every kind of data a backup holds. Always the
// same bytes for the same size.
inline std::string MixedData(std::size_t size)
{
    std::string s;
    s.reserve(size);
    std::mt19937 gen(42);
    static const char *const words[] = {"pokladna ", "PLU 1234 ", "DPH 21% ", "uzaverka\r\n", "Kc 99.90 "};
    for (int block = 0; s.size() < size; ++block) {
        const std::size_t n = 1 << 16;
        if (block % 4 == 0) {
            for (std::size_t i = 0; i < n; ++i)
                s.push_back(static_cast<char>(gen() & 0xFF));
        } else if (block % 4 == 3) {
            s.append(n, '\0');
        } else {
            const std::size_t target = s.size() + n;
            while (s.size() < target)
                s += words[gen() % 5];
            s.resize(target);
        }
    }
    s.resize(size);
    return s;
}
