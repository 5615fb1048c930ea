#pragma once

// Registers the windows of the journals and records (journal page and viewer, journal file
// choice, text pages, label print, surgery page and insurer dialogs) with the language change, at their places in the order.
void RegisterRecordsLanguageWindows();
