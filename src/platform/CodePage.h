#pragma once

#include "platform/Path.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The one place where text changes coding. Inside the program text is Windows code
// page 1250 bytes in std::string; Qt sees Unicode; some files and the register use
// code page 852 or the register's own letter table.
class CodePage {
public:
    static QString Cp1250ToUnicode(const std::string &bytes);
    // Characters that code page 1250 cannot hold become '?'.
    static std::string UnicodeToCp1250(const QString &text);
    // The same from UTF-8 bytes, without a Unicode string between (the string tables' start).
    static std::string Utf8ToCp1250(std::string_view utf8);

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

// The Qt edge. Register text and paths cross it apart: text as code page 1250, a path as
// the file system names it, so a folder with letters outside code page 1250 stays whole and
// neither can be handed to the other's conversion.
inline QString ToQ(const std::string &cp1250) { return CodePage::Cp1250ToUnicode(cp1250); }
inline std::string FromQ(const QString &text) { return CodePage::UnicodeToCp1250(text); }
QString ToQ(const Path &) = delete;
// A text the source writes as UTF-8 (messages, log lines, print templates), as code page 1250.
inline std::string FromUtf8(const std::string &utf8) { return CodePage::Utf8ToCp1250(utf8); }
// Register text whose lines end in "\r" (messages, register answers), with Qt's line breaks.
inline QString ToQLines(const std::string &cp1250) { return ToQ(cp1250).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

inline QString PathToQ(const Path &path) { return QFile::decodeName(QByteArray::fromStdString(path.Native())); }
inline Path PathFromQ(const QString &path) { return Path(QFile::encodeName(path).toStdString()); }

} // namespace platform
