#pragma once

#include <string>

// The folder of the key pictures (UTF-8 path ending in '/'). The main window sets it once the
// language is known (program folder + the folder name of the UI strings); until then, and
// after setting an empty path, it is the program folder + "Klavesy/".
std::string KeyboardPictureFolder();
void SetKeyboardPictureFolder(const std::string &folder);
