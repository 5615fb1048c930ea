#pragma once

// Registers the windows of the main window's libraries whose texts follow the UI language
// (widgets::AddLanguageWindow); the order of applying comes from widgets::LanguageWindowOrder.
// Safe to call more than once.
void RegisterLanguageWindows();

namespace widgets {
struct LanguageWindow;
}
// The main window's own entry among them, given by the shell's language file.
widgets::LanguageWindow MainWindowLanguageEntry();
