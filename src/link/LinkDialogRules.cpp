/*
 * Checks and converts what the register and connection windows hold, without touching any window.
 * The port text, IP address and phone checks feed CheckLink and CheckSearch, and ValidateRegister
 * and ValidateConnection call CheckLink after checking their own fields. The identification probe
 * is built by ProbeFrame and its answer is read by DecodeProbeAnswer. The resulting ProbeAnswer
 * then becomes a test line, a search item or an error string id. LinkSettings and SearchSettings
 * build the TNastaveni a test or search runs with, TakeSearchResult and TakeModemResult write
 * found values back, and RunModemSetup sends the modem commands through a caller's send function.
 */
#include "link/LinkDialogRules.h"

#include "link/ApplyConnection.h"
#include "link/LinkProtocolRules.h"
#include "link/SettingsRules.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "link/TMoneyPokladna.h"
#include "model/files/ModelTypes.h"
#include "model/text/LangStrings.h"
#include "model/text/NetAddress.h"
#include "model/text/RegisterData.h"

#include <cstdio>

namespace LinkDialogRules {

namespace {

// The register window's own messages (code page 1250).
const char *const kTimeMsg = "Mus\xEDte spr\xE1vn\xEC vyplnit \xE8" "as spu\x9At\xECn\xED uz\xE1v\xECrky.";
const char *const kNumberMsg = "Mus\xEDte vyplnit \xE8\xEDslo pokladny.";
const char *const kNameMsg = "Mus\xEDte vyplnit n\xE1zev pokladny.";
const char *const kModelMsg = "Mus\xEDte zadat typ pokladny.";
const char *const kIrcMsg = "Mus\xEDte vyplnit IRC pokladny.";
const char *const kPortMsg = "Mus\xEDte vyplnit s\xE9riov\xFD port.";
const char *const kWaitMsg = "Mus\xEDte spr\xE1vn\xEC vyplnit dobu \xE8" "ek\xE1n\xED.";
const char *const kPhoneMsg = "Mus\xEDte vyplnit telefonn\xED \xE8\xEDslo.";
const char *const kAddressMsg = "Mus\xEDte vyplnit IP adresu.";
const char *const kBadAddressMsg = "IP adresa nen\xED spr\xE1vn\xEC vypln\xECna.";
const char *const kIpPortMsg = "Mus\xEDte vyplnit \xE8\xEDslo IP portu.";
const char *const kExportMsg = "Mus\xEDte ur\xE8it slo\x9Eku s exportovan\xFDmi soubory z Money.";
const char *const kImportMsg = "Mus\xEDte ur\xE8it slo\x9Eku k importovan\xFDm soubor\xF9m z Money.";
const char *const kFiscal = " FISK\xC1LN\xCD VERZE";

// The message of one link check: the register window's text or the connection window's UI
// string.
std::string Msg(Window window, const char *registerText, int connectionId)
{
    // The register window passes its own fixed text, while the connection window loads the UI
    // string connectionId, so every check names both.
    return window == Window::Register ? std::string(registerText) : LoadLangString(connectionId);
}

bool IsBlank(const std::string &text)
{
    // An empty text counts as blank too, since find_first_not_of then finds nothing.
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string IntText(int value, int minDigits)
{
    char buffer[16];
    // Zero-pads to minDigits: 5 with two digits gives "05", but 123 stays "123" because the width
    // is only a minimum.
    std::snprintf(buffer, sizeof buffer, "%0*d", minDigits, value);
    return buffer;
}

// One %d or %s in a UI string filled in.
std::string FormatId(int id, int value)
{
    std::string pattern = LoadLangString(id);
    // Only the first "%d" is replaced, with the value in decimal; a pattern without one comes back
    // unchanged.
    const size_t at = pattern.find("%d");
    if (at != std::string::npos)
        pattern.replace(at, 2, std::to_string(value));
    return pattern;
}

} // namespace

int GetComPort(const std::string &text)
{
    return SettingsRules::ComPortFromText(text);
}

std::string ComEditArrow(const std::string &text, bool up)
{
    // GetComPort gives -1 for any text that is not a port, and such a text is returned untouched.
    const int port = GetComPort(text);
    if (port < 0)
        return text;
    if (up)
        return port < 255 ? SettingsRules::ComPortText(port + 1) : text;
    return port >= 2 ? SettingsRules::ComPortText(port - 1) : text;
}

bool IsValidIPv4(const std::string &text)
{
    if (!IsValidIPAddress(text))
        return false;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        size_t end = text.find('.', start);
        if (end == std::string::npos)
            end = text.size();
        int value = 0;
        for (size_t i = start; i < end; ++i)
            if (text[i] >= '0' && text[i] <= '9')
                value = value * 10 + (text[i] - '0');
        if (value > 255)
            return false;
        start = end + 1;
    }
    return true;
}

bool IsBlankIPAddress(const std::string &text)
{
    // A field of nothing but dots, blanks and underscores, such as "___.___.___.___", counts as
    // empty.
    return text.find_first_not_of(" ._") == std::string::npos;
}

bool IsValidPhoneNumber(const std::string &text)
{
    // An empty or all-blank number is refused here, since the character loop alone would accept
    // it.
    if (IsBlank(text))
        return false;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && std::string(" *#,;WP!@").find(c) == std::string::npos)
            return false;
    return true;
}

std::optional<Finding> CheckSearch(const LinkFields &f, const std::string &ircText, Window window)
{
    // These are the same first three checks as CheckLink, but port and time-out are checked
    // whatever the link type, because SearchSettings always runs the search over the serial port.
    if (ircText.empty())
        return Finding{Msg(window, kIrcMsg, 670), Field::IRC};
    if (GetComPort(f.PortText) < 0)
        return Finding{Msg(window, kPortMsg, 208), Field::Port};
    if (f.TimeOutText.empty())
        return Finding{Msg(window, kWaitMsg, 213), Field::TimeOut};
    return std::nullopt;
}

std::optional<Finding> CheckLink(const LinkFields &f, const std::string &ircText, Window window)
{
    // The link type decides which fields count: serial and modem need a port and the serial
    // time-out, while TCP/IP needs the IP time-out, address and port. The order of the checks
    // decides which field gets the focus when several are wrong.
    const bool serialOrModem = f.Link == LinkFields::Serial || f.Link == LinkFields::Modem;
    const bool tcp = f.Link == LinkFields::Tcpip;
    if (ircText.empty())
        return Finding{Msg(window, kIrcMsg, 670), Field::IRC};
    if (serialOrModem && GetComPort(f.PortText) < 0)
        return Finding{Msg(window, kPortMsg, 208), Field::Port};
    if (serialOrModem && f.TimeOutText.empty())
        return Finding{Msg(window, kWaitMsg, 213), Field::TimeOut};
    if (tcp && f.IPTimeOutText.empty())
        return Finding{Msg(window, kWaitMsg, 213), Field::IPTimeOut};
    // The dial takes only digits, blanks and dial characters: anything else would reach the
    // modem's command line.
    if (f.Link == LinkFields::Modem && !IsValidPhoneNumber(f.ModemNumber))
        return Finding{Msg(window, kPhoneMsg, 671), Field::ModemCislo};
    // An empty address gets its own message before the range check, so a missing address is
    // reported as missing rather than wrong.
    if (tcp && IsBlankIPAddress(f.IPAddress))
        return Finding{Msg(window, kAddressMsg, 672), Field::IPAdresa};
    if (tcp && !IsValidIPv4(f.IPAddress))
        return Finding{Msg(window, kBadAddressMsg, 674), Field::IPAdresa};
    if (tcp && f.IPPortText.empty())
        return Finding{Msg(window, kIpPortMsg, 673), Field::IPPort};
    return std::nullopt;
}

std::optional<Finding> ValidateRegister(const RegisterFields &f, const std::string &ircText)
{
    // The register-only fields are checked first, from the closure time down to the model. Then
    // comes the link, using the register window's texts, and then the two folders; the first
    // failure is returned.
    if (!ClosureMinutes(f.TimeText))
        return Finding{kTimeMsg, Field::Cas};
    if (f.NumberText.empty())
        return Finding{kNumberMsg, Field::Cislo};
    if (f.Name.empty())
        return Finding{kNameMsg, Field::Nazev};
    if (f.ModelIndex < 0)
        return Finding{kModelMsg, Field::Typ};
    if (auto link = CheckLink(f, ircText, Window::Register))
        return link;
    if (IsBlank(f.ExportFolder.Native()))
        return Finding{kExportMsg, Field::ExportMoney};
    if (IsBlank(f.ImportFolder.Native()))
        return Finding{kImportMsg, Field::ImportMoney};
    return std::nullopt;
}

std::optional<Finding> ValidateConnection(const LinkFields &f, const std::string &ircText)
{
    if (f.Name.empty())
        return Finding{LoadLangString(669), Field::Nazev};
    return CheckLink(f, ircText, Window::Connection);
}

std::optional<int> ClosureMinutes(const std::string &text)
{
    double time = 0;
    // Returns nothing when the text does not parse as a time; the minutes come from
    // TMoneyPokladna's own conversion.
    if (!TMoneyPokladna::AutoTimeFromText(text, &time))
        return std::nullopt;
    return TMoneyPokladna::AutoTimeToMinutes(time);
}

std::string ProbeFrame(bool ownBrand, int irc)
{
    std::string frame;
    // The XOR byte is computed over the first three bytes before it is appended, and the NEG byte
    // over the same three, so neither covers the other. For IRC 300 the second byte is 300 & 0xFF
    // = 44.
    frame += static_cast<char>(ownBrand ? 0xE9 : 0xE8);
    frame += static_cast<char>(irc & 0xFF);
    frame += '\x01';
    frame += static_cast<char>(XorChecksum(frame));
    frame += static_cast<char>(NegSumChecksum(frame.substr(0, 3)));
    return frame;
}

ProbeAnswer DecodeProbeAnswer(bool ownBrand, int irc, const std::string &answer)
{
    ProbeAnswer result;
    // Fewer than four bytes cannot carry the check pair. Bytes after the fourth are ignored both
    // by the checksum test and by the reading below.
    if (answer.size() < 4) {
        result.kind = ProbeAnswer::Short;
        return result;
    }
    if (!CheckFrameChecksums(answer.substr(0, 4))) {
        result.kind = ProbeAnswer::BadChecksum;
        return result;
    }
    const int b0 = static_cast<unsigned char>(answer[0]);
    const int b1 = static_cast<unsigned char>(answer[1]);
    const int command = ownBrand ? 0xE9 : 0xE8;
    // For the own brand, the first byte is a model type 1..23 and the second is the version: bytes
    // 5 and 65 give " 2.65" and, since 65 lies in 50..80, a fiscal register. For the co-brand, a
    // known code and a second byte of 2 give " 1.02", never fiscal.
    if (ownBrand && b0 >= 1 && b0 <= 23) {
        result.kind = ProbeAnswer::Recognised;
        result.Designation = "ECR" + ModelNameByType(b0);
        result.Version = " 2." + IntText(b1, 2);
        result.Fiscal = b1 >= 50 && b1 <= 80;
    } else if (!ownBrand && CoBrandModelName(b0) != nullptr) {
        result.kind = ProbeAnswer::Recognised;
        result.Designation = CoBrandModelName(b0);
        result.Version = " 1." + IntText(b1, 2);
    } else if (b0 == command && b1 == 0x0B && irc >= 1) {
        result.kind = ProbeAnswer::Busy;
    } else {
        result.kind = ProbeAnswer::WrongAnswer;
    }
    return result;
}

std::string TestAnswerText(const ProbeAnswer &a)
{
    // The version already begins with a blank, and kFiscal, which starts with a blank of its own,
    // follows one more blank.
    std::string text = a.Designation + "   " + LoadLangString(171) + a.Version;
    if (a.Fiscal)
        text += std::string(" ") + kFiscal;
    return text;
}

std::string SearchItemText(const ProbeAnswer &a, int port)
{
    // A busy register is listed by its port alone; a wrong, short or damaged answer gives an empty
    // item.
    if (a.kind == ProbeAnswer::Busy)
        return FormatId(172, port);
    if (a.kind != ProbeAnswer::Recognised)
        return {};
    // UI 170 ends in "ECR"; one blank, then the own brand's model name (which begins with a
    // blank of its own) or the co-brand's designation.
    std::string text = FormatId(170, port) + " ";
    // A leading "ECR" is stripped from an own-brand designation, while a co-brand designation goes
    // in whole.
    text += a.Designation.rfind("ECR", 0) == 0 ? a.Designation.substr(3) : a.Designation;
    text += " (" + LoadLangString(171) + a.Version;
    if (a.Fiscal)
        text += kFiscal;
    return text + ")";
}

int TestErrorId(const ProbeAnswer &a)
{
    // This is meant for answers that are not recognised; any kind not listed, WrongAnswer
    // included, gives 263.
    switch (a.kind) {
    case ProbeAnswer::Busy: return 262;
    case ProbeAnswer::BadChecksum: return 264;
    case ProbeAnswer::Short: return 265;
    default: return 263;
    }
}

int SelectedComPort(const std::string &item)
{
    // The item must end in "[COM" followed by digits only: "Modem [COM3]" gives 3, while "[COM]",
    // "[COM3a]" and "COM3" give -1.
    if (item.empty() || item.back() != ']')
        return -1;
    const size_t open = item.rfind('[');
    if (open == std::string::npos)
        return -1;
    const std::string inside = item.substr(open + 1, item.size() - open - 2);
    if (inside.rfind("COM", 0) != 0 || inside.size() == 3)
        return -1;
    int value = 0;
    for (size_t i = 3; i < inside.size(); ++i) {
        // Stops before value * 10 could overflow: a value already past 100000 with another digit
        // to come gives -1.
        if (inside[i] < '0' || inside[i] > '9' || value > 100000)
            return -1;
        value = value * 10 + (inside[i] - '0');
    }
    return value;
}

TNastaveni LinkSettings(const LinkFields &fields)
{
    TNastaveni settings;
    // A TCP/IP test keeps the register port of the fields as well, so that its messages can
    // name it.
    if (fields.Link == LinkFields::Tcpip) {
        // The serial copy is applied first and the TCP/IP connection second, so the TCP/IP values
        // are the ones applied last.
        LinkFields serial = fields;
        serial.Link = LinkFields::Serial;
        TPripojeni port;
        serial.ToConnection(port);
        ApplyConnection(settings, port);
    }
    TPripojeni connection;
    fields.ToConnection(connection);
    ApplyConnection(settings, connection);
    return settings;
}

TNastaveni SearchSettings(const LinkFields &fields)
{
    LinkFields serial = fields;
    // The link is forced to serial before LinkSettings, so no TCP/IP pass runs; the Modem and
    // TCPIP flags are then cleared as well.
    serial.Link = LinkFields::Serial;
    TNastaveni settings = LinkSettings(serial);
    settings.Modem = false;
    settings.TCPIP = false;
    return settings;
}

void TakeSearchResult(LinkFields &fields, const TNastaveni &found)
{
    // Only the register port's entries of the found settings are read back.
    fields.PortText = SettingsRules::ComPortText(found.Port[PortKindRegister]);
    fields.BaudIndex = SettingsRules::ItemIndex(SettingsRules::BaudItems(), found.Baud[PortKindRegister]);
    fields.DatBitIndex = SettingsRules::ItemIndex(SettingsRules::DatBitItems(), found.DatBit[PortKindRegister]);
    fields.ParityIndex = SettingsRules::ParityIndex(found.Parity[PortKindRegister]);
    fields.StopBitIndex = SettingsRules::ItemIndex(SettingsRules::StopBitItems(), found.StopBit[PortKindRegister]);
}

void TakeModemResult(LinkFields &fields, int port)
{
    fields.PortText = SettingsRules::ComPortText(port);
    fields.BaudIndex = SettingsRules::ItemIndex(SettingsRules::BaudItems(), 38400);
    fields.DatBitIndex = SettingsRules::ItemIndex(SettingsRules::DatBitItems(), 8);
    // Index 2 is the no-parity item of the list E, O, N, M, S.
    fields.ParityIndex = 2;
    fields.StopBitIndex = SettingsRules::ItemIndex(SettingsRules::StopBitItems(), 1);
}

std::vector<std::string> ModemSetupCommands(bool registerSide)
{
    return {"AT&F&W", "AT&B1", "AT&D0", registerSide ? "ATS00=2" : "ATS00=0", "AT&W"};
}

int RunModemSetup(bool registerSide, const std::function<int(const std::string &, std::string &)> &send,
                  std::string &protocol)
{
    for (const std::string &command : ModemSetupCommands(registerSide)) {
        // Each command is logged before it is sent, so a failing command appears in the protocol
        // without an answer line.
        protocol += "-> " + command + "\r";
        std::string answer;
        const int result = send(command + "\r", answer);
        // The first non-zero result stops the set-up, and the remaining commands are not sent.
        if (result != 0)
            return result;
        protocol += "<- " + answer + "\r";
    }
    return 0;
}

} // namespace LinkDialogRules
