#pragma once

#include <string>

// The version that the window title, the about box and the start-up window show.
inline constexpr char kProgramVersion[] = "3.04.05";

// The program's name, its edition and the version, in the user's language: the main window's
// title and the about box's heading.
std::string ProgramTitle();
