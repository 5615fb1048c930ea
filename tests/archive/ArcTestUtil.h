/*
 * Helpers shared by the archive tests. They provide a self-removing temporary folder and
 * deterministic random and text data that a test can rebuild to compare with extracted files. They
 * also run a Python script through the test environment, print bytes as hex and count the archive
 * code's temporary files in a folder.
 */
#pragma once

#include "support/PythonOracle.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

namespace arctest {

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() { dir_.setAutoRemove(true); }
    // Path ends with a slash, so operator/ can simply append a name.
    std::string Path() const { return dir_.path().toStdString() + "/"; }
    std::string operator/(const std::string &name) const { return Path() + name; }

private:
    QTemporaryDir dir_;
};

inline std::string RandomBytes(std::size_t n, std::uint32_t seed)
{
    // A fixed seed gives the same bytes on every run; only the low 8 bits of each draw are used.
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char &c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

inline std::string TextBytes(std::size_t n)
{
    static const char *const words[] = {"pokladna ", "uzaverka ", "PLU ", "DPH ", "zurnal\r\n", "1234.50 ", "Kc "};
    std::string s;
    std::uint32_t x = 12345;
    while (s.size() < n) {
        // A linear congruential step picks one of the seven words. resize then cuts the last word
        // so the length is exactly n.
        x = x * 1103515245u + 12345u;
        s += words[(x >> 16) % 7];
    }
    s.resize(n);
    return s;
}

inline std::string Python(const std::string &code) { return testing_env::RunPython(QString::fromStdString(code)); }

inline std::string Hex(const std::string &bytes)
{
    static const char *digits = "0123456789abcdef";
    std::string h;
    for (unsigned char c : bytes) {
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

// Names of "vitm~arc*.tmp" files left in folder.
inline int CountArcTemps(const std::string &folder)
{
    int n = 0;
    std::error_code ec;
    // The error_code form yields no entries instead of throwing when the folder cannot be read.
    for (const auto &e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        // rfind at position 0 tests the prefix, and the size check guards the suffix substr.
        if (name.rfind("vitm~arc", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
            ++n;
    }
    return n;
}

} // namespace arctest
