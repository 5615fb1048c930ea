#pragma once

// Registers the windows of the main window's libraries whose texts follow the UI language
// (widgets::AddLanguageWindow); the order of applying comes from widgets::LanguageWindowOrder.
// Safe to call more than once.
void RegisterLanguageWindows();
