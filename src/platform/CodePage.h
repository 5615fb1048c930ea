#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace platform {

// The one place where text changes coding. Inside the program text is Windows code
// page 1250 bytes in std::string; Qt sees Unicode; some files and the register use
// code page 852 or the register's own letter table.
class CodePage {
public:
    static QString Cp1250ToUnicode(const std::string &bytes);
    // Characters that code page 1250 cannot hold become '?'.
    static std::string UnicodeToCp1250(const QString &text);

    static QString Cp852ToUnicode(const std::string &bytes);
    static std::string UnicodeToCp852(const QString &text);

    static std::string Cp1250ToCp852(const std::string &bytes);
    static std::string Cp852ToCp1250(const std::string &bytes);

    // The register's letter table: a bijection on 0..255 that takes the 44 Czech and
    // Slovak letters of code page 1250 to their code page 852 bytes and moves the
    // Windows bytes that would collide onto the register codes the letters freed.
    static std::uint8_t WinToRegister(std::uint8_t b);
    static std::uint8_t RegisterToWin(std::uint8_t b);
};

// Shorthands for the Qt edge.
inline QString ToQ(const std::string &cp1250) { return CodePage::Cp1250ToUnicode(cp1250); }
inline std::string FromQ(const QString &text) { return CodePage::UnicodeToCp1250(text); }

} // namespace platform
