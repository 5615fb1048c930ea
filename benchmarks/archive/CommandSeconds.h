#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

// The wall time of a shell command run to its end (a peer program timed as a whole); -1 when
// it failed.
inline double CommandSeconds(const std::string &command)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(command.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    return rc == 0 ? std::chrono::duration<double>(t1 - t0).count() : -1;
}
