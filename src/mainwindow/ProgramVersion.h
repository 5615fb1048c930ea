#pragma once

// The version that the window title, the about box and the start-up window show.
inline constexpr char kProgramVersion[] = "3.04.05";
