#pragma once

#include <string>

// Letter case of code page 1250 text as the program sees it: ASCII letters and the Czech and
// Slovak letters of the code page. Names are compared upper-cased through this table (users,
// searches), and the keyboard designer turns key captions to capitals or small letters with it.
// The table leaves 247 (division sign), 254 (t with cedilla) and 255 (dot above) alone.

char UpCaseCharCz(char c);
// The first byte, counting from 0, other than c whose upper case is c; c itself when there is
// none (c already small, or a sign).
char LowCaseCharCz(char c);
std::string UpperCaseCz(const std::string &text);
std::string LowerCaseCz(const std::string &text);
