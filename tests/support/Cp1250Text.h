#pragma once

#include "platform/CodePage.h"

#include <string>

// The tests write register text as UTF-8 literals; the program keeps it as CP1250 bytes.
inline std::string Cp(const char *utf8)
{
    return platform::FromUtf8(utf8);
}

inline std::string Cp(const std::string &utf8)
{
    return platform::FromUtf8(utf8);
}
