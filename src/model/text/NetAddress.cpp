#include "model/text/NetAddress.h"

#include "model/text/TextRoutines.h"

#include <vector>

bool IsValidIPAddress(const std::string &text)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() != 4)
        return false;
    for (const std::string &raw : parts) {
        std::string part = raw;
        while (!part.empty() && part.front() == ' ')
            part.erase(0, 1);
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        if (part.empty() || part.size() > 3)
            return false;
        for (char c : part)
            if (c < '0' || c > '9')
                return false;
    }
    return true;
}

std::string NormalizeIPAddress(const std::string &text)
{
    std::string parts[4];
    int index = 0;
    for (char c : text) {
        if (c == '.') {
            if (++index >= 4)
                break;
        } else if (c >= '0' && c <= '9') {
            parts[index] += c;
        }
    }
    std::string out;
    for (int i = 0; i < 4; ++i) {
        const std::string digits = StripLeadingZerosAll(parts[i]);
        if (i)
            out += '.';
        out += digits.empty() ? "0" : digits;
    }
    return out;
}

std::string DoubleFFBytes(const std::string &bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        out += c;
        if (static_cast<unsigned char>(c) == 0xFF)
            out += c;
    }
    return out;
}

int WindowsVersionClass() { return 8; }

RegistryRoot SettingsRegistryRoot()
{
    return WindowsVersionClass() == 8 ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine;
}
