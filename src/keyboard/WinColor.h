#pragma once

#include <cstdint>

// A Windows colour value 0x00BBGGRR, kept signed so that any value read from a record
// (system colours are negative) is written back unchanged.
using WinColor = std::int32_t;

namespace WinColors {
constexpr WinColor Black = 0x000000;
constexpr WinColor White = 0xFFFFFF;
constexpr WinColor Yellow = 0x00FFFF;
constexpr WinColor Green = 0x00FF00;
constexpr WinColor Blue = 0xFF0000;
constexpr WinColor Red = 0x0000FF;
constexpr WinColor Grey = 0x808080;
constexpr WinColor Silver = 0xC0C0C0;
} // namespace WinColors
