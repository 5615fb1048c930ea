#pragma once

#include "platform/Path.h"

#include <cstdint>
#include <string>

// One register entry of the settings: how the register is reached, when it closes
// automatically and where the accounting package exchanges its data. Plain value;
// TNastaveni::MoneyPokladny owns the list. Texts are code page 1250; the two folders are
// paths (the settings file holds them in code page 1250).
class TMoneyPokladna {
public:
    int32_t Number = 0;         // register number, unique within the list
    std::string Name;
    std::string Type;           // register model name
    bool Fiskal = false;
    int32_t IRC = 0;            // network id
    uint8_t Port = 0;
    int32_t BaudRate = 0;
    uint8_t DatBit = 0;
    char Parity = 0;
    uint8_t StopBit = 0;
    int32_t TimeOut = 0;        // ms
    bool Modem = false;
    std::string ModemNumber;
    bool ModemTone = false;
    bool TCPIP = false;
    std::string TCPIPAddr;
    int32_t TCPIPPort = 0;
    int32_t TCPIPOnlineProdleva = 0; // ms
    std::string AutoDays;       // Monday..Sunday, 'A' = automatic closure that day, 'N' = none
    double AutoTime = 0;        // time of the automatic closure as a fraction of a day
    platform::Path Import;      // the accounting package imports this register's data from here
    platform::Path Export;      // the accounting package exports data for this register here
    bool LongNames = false;
    bool BigChars = false;
    bool NotRewrite = false;
    bool Period = false;        // periodic reports instead of daily ones
    bool StockRewritePLU = false;
    bool StockActualPLU = false;

    // Copies every field of source.
    void Assign(const TMoneyPokladna &source);

    // Register file of each report the closure reads: the periodic one when Period is set.
    int FinancialReportFile() const;
    int DepartmentReportFile() const;
    int PLUReportFile() const;
    int LinkPLUReportFile() const;
    int ClerkReportFile() const;

    // AutoTime <-> whole minutes after midnight. Only the time of day counts; the fraction
    // is rounded to the nearest minute (a day fraction of 13 minutes is not exact in binary
    // and must not come back as 12). 1440 wraps to 0.
    static int AutoTimeToMinutes(double autoTime);
    static double MinutesToAutoTime(int minutes);
    // The closure time as the register dialog shows it: hours padded to two places with a
    // blank, a colon, minutes with a leading zero (" 9:05").
    static std::string AutoTimeToText(double autoTime);
    // The register dialog's time field "HH:MM" (the first hour digit may be a blank).
    // False when the text holds no valid time of day; *autoTime is then untouched.
    static bool AutoTimeFromText(const std::string &text, double *autoTime);

    bool operator==(const TMoneyPokladna &) const = default;
};
