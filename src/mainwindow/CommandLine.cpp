#include "mainwindow/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bool CommandLine::ParseInteger(const std::string &text, int *value)
{
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos)
        return false;
    const char *first = text.data() + begin;
    const char *last = text.data() + end + 1;
    if (*first == '+')
        ++first;
    int parsed = 0;
    auto [ptr, ec] = std::from_chars(first, last, parsed);
    if (ec != std::errc() || ptr != last)
        return false;
    *value = parsed;
    return true;
}

StartOptions CommandLine::Parse(const std::vector<std::string> &args, StartOptions options)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "FILE") {
            if (i + 1 < args.size())
                options.StartFileName = args[++i];
            continue;
        }
        if (arg == "/ODESLATBINDATA") {
            options.SendBinData = true;
            continue;
        }
        const std::string upper = Upper(arg);
        if (upper == "/COMPARE") {
            options.CompareMode = true;
        } else if (upper == "/READRAM") {
            options.ReadRamMode = true;
        } else if (upper == "/IMPORTZURNAL") {
            options.ImportJournal = true;
        } else if (upper == "/ZURNAL") {
            options.JournalOnly = true;
        } else if (upper == "/LOGMOD") {
            options.LogMod = true;
        } else if (upper == "/SETMOD") {
            // accepted, no effect
        } else if (StartsWith(arg, "/GOL=")) {
            options.CommLogName = arg.substr(5);
        } else if (StartsWith(arg, "/RYCHLOSTONLINEPLU=")) {
            int speed = 0;
            if (ParseInteger(arg.substr(19), &speed))
                options.OnlinePLUSpeed = std::max(1, speed);
        } else if (StartsWith(arg, "/SST=")) {
            // A negative pause would be a wait without end; it counts as a bad number.
            int pause = 0;
            if (ParseInteger(arg.substr(5), &pause) && pause >= 0)
                options.PortWritePause = pause;
        } else if (StartsWith(arg, "/COM=")) {
            options.SettingsLocked = true; // the number itself is not used
        } else if (StartsWith(arg, "/MODEL=")) {
            options.StartModelCode = arg.substr(7);
        } else if (StartsWith(arg, "/ONLINE=")) {
            int window = 0;
            if (ParseInteger(arg.substr(8), &window))
                options.StartOnlineWindow = window;
        }
    }
    return options;
}
