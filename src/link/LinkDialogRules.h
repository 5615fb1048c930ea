#pragma once

#include "link/LinkFields.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TNastaveni;

// Rules of the register and connection windows and of their tools that need no window: the
// port text and its arrows, the checks run before OK, before a link test and before a
// register search, the register's answer to the identification probe, and the modem set-up.
namespace LinkDialogRules {

// "COM" and a decimal number 1..255: the number; else -1.
int GetComPort(const std::string &text);
// The port text after an arrow key: up gives the next port (up to COM255), down the previous
// one from COM2 on; a text that is no port stays as it is.
std::string ComEditArrow(const std::string &text, bool up);

// Four parts separated by dots, each a number 0..255 (blanks around a part allowed).
bool IsValidIPv4(const std::string &text);
// An address field holds nothing but dots, blanks and mask placeholders.
bool IsBlankIPAddress(const std::string &text);
// Digits, blanks and the dial characters * # , ; W P ! @; not empty.
bool IsValidPhoneNumber(const std::string &text);

// The control a failed check is about; the window focuses it.
enum class Field {
    Cas, Cislo, Nazev, Typ, IRC, Port, TimeOut, IPTimeOut, ModemCislo, IPAdresa, IPPort,
    ExportMoney, ImportMoney
};

struct Finding {
    std::string Message; // code page 1250
    Field Control = Field::Nazev;
};

// Which window's texts the messages come from.
enum class Window { Register, Connection };

// The IRC number and the link fields (link test and OK): IRC, port and time-out for serial and
// modem, the IP time-out, the telephone number, the IP address, the IP port.
std::optional<Finding> CheckLink(const LinkFields &fields, const std::string &ircText, Window window);
// Before a register search: IRC, port, time-out.
std::optional<Finding> CheckSearch(const LinkFields &fields, const std::string &ircText, Window window);
// The whole OK check of the register window, in order: closure time, number, name, model,
// the link, the accounting folders.
std::optional<Finding> ValidateRegister(const RegisterFields &fields, const std::string &ircText);
// The OK check of the connection window: name, then the link.
std::optional<Finding> ValidateConnection(const LinkFields &fields, const std::string &ircText);

// The closure time "HH:MM" (first hour digit may be a blank) as minutes after midnight;
// nothing when it is no time of day.
std::optional<int> ClosureMinutes(const std::string &text);

// The identification probe: [command, IRC, 01h, XOR, NEG]; command E9h for the own brand
// (brand item 0), E8h for the co-brand.
std::string ProbeFrame(bool ownBrand, int irc);

// What a 4-byte answer to the probe means.
struct ProbeAnswer {
    enum Kind { Recognised, Busy, WrongAnswer, BadChecksum, Short } kind = WrongAnswer;
    std::string Designation; // "ECR  707T" or "KX-2736F" (code page 1250)
    std::string Version;     // " 2.65" / " 1.02"
    bool Fiscal = false;     // own brand, version 50..80
};
ProbeAnswer DecodeProbeAnswer(bool ownBrand, int irc, const std::string &answer);
// The link test's line: designation, three blanks, "BIOS", version, "  FISKÁLNÍ VERZE".
std::string TestAnswerText(const ProbeAnswer &answer);
// The search list's item: UI 170 with the port (own brand) or the co-brand designation,
// " (BIOS 2.65 FISKÁLNÍ VERZE)"; UI 172 for a busy register; empty for anything else.
std::string SearchItemText(const ProbeAnswer &answer, int port);
// UI string of a link-test error for an answer that is not recognised (262, 263, 264, 265).
int TestErrorId(const ProbeAnswer &answer);

// The COM number of a modem search item ending in "[COMn]"; -1 otherwise.
int SelectedComPort(const std::string &item);

// The settings a link test or a search works with, made from the fields: the register port
// (serial), the modem port with the number and dialling mode (modem), or the address (TCP/IP),
// with the line parameters and the time-out of that link.
TNastaveni LinkSettings(const LinkFields &fields);
// The register search's base: the register port and its line parameters, modem and TCP/IP off.
TNastaveni SearchSettings(const LinkFields &fields);
// A found register's port and line parameters back into the fields (parity letter E, O, N, M,
// S as 0..4, anything else -1).
void TakeSearchResult(LinkFields &fields, const TNastaveni &found);
// A found modem's port: 38400 baud, 8 data bits, no parity, 1 stop bit.
void TakeModemResult(LinkFields &fields, int port);

// The set-up of a modem: the commands in order; the last-but-one sets auto-answer on the
// register side ("ATS00=2") and off on the PC side ("ATS00=0").
std::vector<std::string> ModemSetupCommands(bool registerSide);
// Sends each command (with "\r"); send returns 0 and the answer, or a result code. The
// protocol collects "-> cmd\r" and "<- answer\r". Returns the failing result (0 when all
// answered); the protocol holds everything up to the failure.
int RunModemSetup(bool registerSide, const std::function<int(const std::string &, std::string &)> &send,
                  std::string &protocol);

} // namespace LinkDialogRules
