#pragma once

// Registers the windows of the journals and records (journal page, journal file choice, label
// print) with the language change, at their places in the order.
void RegisterRecordsLanguageWindows();
