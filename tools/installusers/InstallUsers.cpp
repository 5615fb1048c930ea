// installusers FILE: writes the users file of a new installation ("insusers.bin" beside the
// program): one user "Admin" with every right and no password. An existing file is left alone.
// Exit status 0 when written, 1 when not (the cause on standard error), 2 on a wrong command line.
#include "../common/ToolUsage.h"
#include "platform/FileSizeLimitSignal.h"
#include "users/InstalledUsersFile.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr char kUsageText[] = "usage: installusers FILE\n";

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    // An option is never taken for the file name (write "./-name" for such a file).
    if (argc != 2 || argv[1][0] == '-')
        return tool_usage::WrongCall(kUsageText);
    try {
        std::string error;
        if (!InstalledUsersFile::Write(argv[1], &error)) {
            std::fprintf(stderr, "installusers: %s: %s\n", argv[1], error.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "installusers: %s\n", e.what());
        return 1;
    }
}
