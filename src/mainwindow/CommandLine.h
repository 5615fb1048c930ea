#pragma once

#include <string>
#include <vector>

// What the command line asks of this run. Fields keep their values for switches that are not
// given; a number that does not parse leaves the value it had.
struct StartOptions {
    std::string CommLogName;     // "/GOL=": file name of the communication log, empty = none
    bool CompareMode = false;    // "/COMPARE"
    int PortWritePause = 1;      // "/SST=", ms before every write to the register port
    bool ReadRamMode = false;    // "/READRAM": the memory-dump button is shown
    bool ImportJournal = false;  // "/IMPORTZURNAL": the journal import button is shown
    bool JournalOnly = false;    // "/ZURNAL"
    int OnlinePLUSpeed = 1;      // "/RYCHLOSTONLINEPLU=", never below 1
    bool LogMod = false;         // "/LOGMOD": the tool bar is 105 pixels high
    bool SettingsLocked = false; // "/COM=": settings and users cannot be changed in this run
    std::string StartModelCode;  // "/MODEL="
    int StartOnlineWindow = 0;   // "/ONLINE=": 1 financial, 2 journal, 3 PLU, 4 tables
    std::string StartFileName;   // the argument after "FILE"
    bool SendBinData = false;    // "/ODESLATBINDATA": the send-file-unchanged button is shown

    bool operator==(const StartOptions &) const = default;
};

// The program's command-line switches. Arguments are examined one by one: "FILE" and
// "/ODESLATBINDATA" match exactly, with case; switches without "=" match the whole argument in
// any case; switches ending in "=" match the start of the argument with case and take the rest
// as their value. Anything else is ignored, "/SETMOD" included.
class CommandLine {
public:
    // args without the program name.
    static StartOptions Parse(const std::vector<std::string> &args, StartOptions options = {});
    // Whole-text decimal integer with an optional sign; false leaves *value untouched.
    static bool ParseInteger(const std::string &text, int *value);
};
