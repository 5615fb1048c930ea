#pragma once

// How every tool answers its command line. "--help" anywhere is looked at before anything else,
// so that no file is ever read or written under that name: the usage goes to standard output
// and the tool ends with 0. A wrong call (an unknown option among them) prints the usage to
// standard error and ends with 2. Header-only, shared by the tools.
#include <cstdio>
#include <cstring>

namespace tool_usage {

constexpr int kHelp = 0;
constexpr int kWrongCall = 2;

inline bool AsksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0)
            return true;
    return false;
}

inline int Help(const char *usage)
{
    std::fputs(usage, stdout);
    return kHelp;
}

inline int WrongCall(const char *usage)
{
    std::fputs(usage, stderr);
    return kWrongCall;
}

} // namespace tool_usage
