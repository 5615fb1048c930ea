// pwhash: reads one password line (UTF-8) from standard input and prints its stored form,
// "$pbkdf2-sha256$<iterations>$<salt>$<hash>", as the users file and the registry value
// "SupervisorPassword" hold it. The password is hashed in code page 1250, as the program
// does; a character that code page lacks is refused. Exit status 0 on success, 1 on an empty
// or unusable password, 2 on a wrong command line.
#include "../common/ToolUsage.h"
#include "platform/CodePage.h"
#include "platform/FileSizeLimitSignal.h"
#include "users/PasswordHasher.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr char kUsageText[] = "usage: pwhash < password-line\n";

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    if (argc != 1)
        return tool_usage::WrongCall(kUsageText);
    try {
        std::string line;
        std::getline(std::cin, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        const std::string password = platform::CodePage::UnicodeToCp1250(text);
        if (password.empty()) {
            std::fputs("pwhash: the password is empty\n", stderr);
            return 1;
        }
        if (platform::CodePage::Cp1250ToUnicode(password) != text) {
            std::fputs("pwhash: the password has a character that code page 1250 lacks\n", stderr);
            return 1;
        }
        std::printf("%s\n", PasswordHasher().Hash(password).c_str());
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pwhash: %s\n", e.what());
        return 1;
    }
}
