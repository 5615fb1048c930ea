#pragma once

#include <string>

// The folder of the key pictures (UTF-8 path ending in '/'): the program folder + "Klavesy/"
// whatever the language, so that a language switch never moves the pictures. The main window
// sets it at creation; until then, and after setting an empty path, it is that same folder.
std::string KeyboardPictureFolder();
void SetKeyboardPictureFolder(const std::string &folder);
