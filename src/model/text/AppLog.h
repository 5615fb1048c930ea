#pragma once

#include "model/text/CommLog.h"

#include <string>

// The program's two logs: the text log "<program>Log.txt" beside the program, and the
// communication log that exists only when the command line names it with "/GOL=" (CommLog).

// Full path of the text log: program folder + executable name less ".exe" + "Log.txt".
std::string AppLogFileName();

// Appends one line (computer, date, time, tag, text). Returns false with the cause in
// error when the file cannot be written; it never throws, so timers and closures go on.
bool AppendLogFile(const std::string &tag, const std::string &text, std::string *error = nullptr);

// Sleeps delayMs first when positive, then appends "HH HH ... text date time" to the
// current communication log when it names a file.
void WriteCommLog(const std::string &text, const std::string &data = {}, int delayMs = 0);

// The line AppendLogFile writes, for tests and the settings dialog's preview.
std::string FormatAppLogLine(const std::string &tag, const std::string &text);
