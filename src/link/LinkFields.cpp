/*
 * Moves the connection and register window fields between their text and list-position form and
 * the stored TPripojeni and TMoneyPokladna entries. The shared link fields go through one pair of
 * templates, LinkFromEntry and LinkToEntry, which FromConnection, ToConnection, FromRegister and
 * ToRegister call alongside their own fields. The defaults for new entries come from
 * ForNewConnection, which ForNewRegister reuses for its link part. Numbers in text fields are read
 * with std::from_chars, so a non-numeric or out-of-range text becomes 0, or a refusal for the
 * register number.
 */
#include "link/LinkFields.h"

#include "link/SettingsRules.h"
#include "link/TMoneyPokladna.h"
#include "link/TPripojeni.h"

#include <charconv>
#include <cstdint>
#include <limits>

using namespace SettingsRules;

namespace {

// A number field: its digits as a number, 0 when it holds anything else or too many digits.
int32_t FieldNumber(const std::string &text)
{
    // "12a", "-5", "+5", an empty text and "99999999999" all give 0, since the parse must consume
    // the whole text without error.
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-')
        return 0;
    return value;
}

// The link fields of connections and register entries have the same names; one template
// serves both.
template <typename Entry>
void LinkFromEntry(LinkFields &f, const Entry &e)
{
    f.IRC = e.IRC;
    // TCP/IP takes precedence over the modem flag when both are set.
    f.Link = e.TCPIP ? LinkFields::Tcpip : e.Modem ? LinkFields::Modem : LinkFields::Serial;
    f.PortText = ComPortText(e.Port);
    f.BaudIndex = ItemIndex(BaudItems(), e.BaudRate);
    f.DatBitIndex = ItemIndex(DatBitItems(), e.DatBit);
    f.ParityIndex = SettingsRules::ParityIndex(e.Parity);
    f.StopBitIndex = ItemIndex(StopBitItems(), e.StopBit);
    f.TimeOutText = std::to_string(e.TimeOut);
    // The entry has one time-out, and it is copied into both text fields so that either shows it
    // whatever link type is chosen.
    f.IPTimeOutText = std::to_string(e.TimeOut);
    f.ModemNumber = e.ModemNumber;
    f.Tone = e.ModemTone;
    // Pulse is always the opposite of tone after loading.
    f.Pulse = !e.ModemTone;
    f.IPAddress = e.TCPIPAddr;
    f.IPPortText = std::to_string(e.TCPIPPort);
    f.OnlineDelayText = std::to_string(e.TCPIPOnlineProdleva);
}

template <typename Entry>
void LinkToEntry(const LinkFields &f, Entry &e)
{
    e.IRC = f.IRC;
    const int port = ComPortFromText(f.PortText);
    // An invalid port text gives -1 from ComPortFromText and is stored as 0.
    e.Port = static_cast<uint8_t>(port > 0 ? port : 0);
    e.BaudRate = ItemValue(BaudItems(), f.BaudIndex);
    e.DatBit = static_cast<uint8_t>(ItemValue(DatBitItems(), f.DatBitIndex));
    e.Parity = ParityLetter(f.ParityIndex);
    e.StopBit = static_cast<uint8_t>(ItemValue(StopBitItems(), f.StopBitIndex));
    // Only the time-out field of the chosen link type is saved, and the other one is dropped.
    e.TimeOut = FieldNumber(f.Link == LinkFields::Tcpip ? f.IPTimeOutText : f.TimeOutText);
    e.Modem = f.Link == LinkFields::Modem;
    e.ModemNumber = f.ModemNumber;
    e.ModemTone = f.Tone;
    e.TCPIP = f.Link == LinkFields::Tcpip;
    e.TCPIPAddr = f.IPAddress;
    e.TCPIPPort = FieldNumber(f.IPPortText);
    e.TCPIPOnlineProdleva = FieldNumber(f.OnlineDelayText);
}

} // namespace

LinkFields LinkFields::ForNewConnection()
{
    LinkFields f;
    f.Link = Serial;
    f.PortText = "COM1";
    f.BaudIndex = ItemIndex(BaudItems(), 38400);
    f.DatBitIndex = ItemIndex(DatBitItems(), 8);
    f.ParityIndex = 1; // odd
    f.StopBitIndex = ItemIndex(StopBitItems(), 1);
    f.TimeOutText = "4000";
    f.IPTimeOutText = "4000";
    f.OnlineDelayText = "2";
    return f;
}

LinkFields LinkFields::FromConnection(const TPripojeni &connection)
{
    LinkFields f;
    f.Name = connection.Name;
    LinkFromEntry(f, connection);
    return f;
}

void LinkFields::ToConnection(TPripojeni &connection) const
{
    connection.Name = Name;
    LinkToEntry(*this, connection);
}

const std::vector<std::string> &RegisterFields::ModelNames()
{
    // This list is indexed like ModelCodes; the tenth and twelfth items differ from their codes,
    // so the window shows one text and stores the other.
    static const std::vector<std::string> names{
        "ECR 21T",         "ECR 22T/24T",     "ECR 511T",     "ECR 512T/512TF",  "ECR 514T/514TF",
        "ECR 707T/707TF",  "ECR 708T/708TF",  "ECR 815",      "ECR 841/841R",    "ECR 841 (FLASH)",
        "ECR 538F",        "ECR 903F/538F plus", "ECR 904F"};
    return names;
}

const std::vector<std::string> &RegisterFields::ModelCodes()
{
    // The fifth code is the model's own name, which the rest of the program compares with.
    static const std::vector<std::string> codes{
        "ECR 21T",        "ECR 22T/24T",    "ECR 511T", "ECR 512T/512TF", "ECR 514T/514TF",
        "ECR 707T/707TF", "ECR 708T/708TF", "ECR 815",  "ECR 841/841R",   "ECR 841F",
        "ECR 538F",       "ECR 903F",       "ECR 904F"};
    return codes;
}

RegisterFields RegisterFields::ForNewRegister(int lastEcr)
{
    RegisterFields f;
    // Assigning through the base reference fills only the link part with the new-connection
    // defaults, leaving the register fields at their own defaults.
    static_cast<LinkFields &>(f) = ForNewConnection();
    // The number is widened to long long, so a lastEcr of INT_MAX gives "2147483648" instead of
    // overflowing.
    f.NumberText = std::to_string(static_cast<long long>(lastEcr) + 1);
    f.NumberEditable = true;
    f.TimeText = "00:00";
    return f;
}

RegisterFields RegisterFields::FromRegister(const TMoneyPokladna &entry)
{
    RegisterFields f;
    f.Name = entry.Name;
    LinkFromEntry(f, entry);
    f.NumberText = std::to_string(entry.Number);
    f.NumberEditable = false;
    f.ModelIndex = -1;
    // A type that matches no code leaves ModelIndex at -1, which ValidateRegister refuses.
    for (size_t i = 0; i < ModelCodes().size(); ++i)
        if (ModelCodes()[i] == entry.Type)
            f.ModelIndex = static_cast<int>(i);
    // Entries saved by older versions carry "ECR 514T/512TF" for the 514 model; they select it
    // and are saved with its right name.
    if (entry.Type == "ECR 514T/512TF")
        f.ModelIndex = 4;
    f.Fiskal = entry.Fiskal;
    f.ExportFolder = entry.Export;
    f.ImportFolder = entry.Import;
    f.LongNames = entry.LongNames;
    f.BigChars = entry.BigChars;
    f.NotRewrite = entry.NotRewrite;
    f.Period = entry.Period;
    f.StockRewritePLU = entry.StockRewritePLU;
    f.StockActualPLU = entry.StockActualPLU;
    for (size_t d = 0; d < 7; ++d)
        f.Days[d] = d < entry.AutoDays.size() && entry.AutoDays[d] == 'A';
    f.TimeText = TMoneyPokladna::AutoTimeToText(entry.AutoTime);
    return f;
}

bool RegisterFields::Number(int *number) const
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(NumberText.data(), NumberText.data() + NumberText.size(), value);
    // Empty and negative texts are refused along with partial or out-of-range parses, so "12x" and
    // "99999999999" both return false and leave *number untouched.
    if (NumberText.empty() || NumberText[0] == '-' || error != std::errc() ||
        end != NumberText.data() + NumberText.size())
        return false;
    *number = value;
    return true;
}

void RegisterFields::ToRegister(TMoneyPokladna &entry) const
{
    int number = 0;
    if (NumberEditable && Number(&number))
        entry.Number = number;
    entry.Name = Name;
    // An out-of-range index, -1 included, leaves the stored type as it was.
    if (ModelIndex >= 0 && ModelIndex < static_cast<int>(ModelCodes().size()))
        entry.Type = ModelCodes()[static_cast<size_t>(ModelIndex)];
    entry.Fiskal = Fiskal;
    LinkToEntry(*this, entry);
    entry.Export = ExportFolder;
    entry.Import = ImportFolder;
    entry.LongNames = LongNames;
    entry.BigChars = BigChars;
    entry.NotRewrite = NotRewrite;
    entry.Period = Period;
    entry.StockRewritePLU = StockRewritePLU;
    entry.StockActualPLU = StockActualPLU;
    entry.AutoDays.clear();
    // Always writes seven characters, 'A' or 'N' for each day, Monday first.
    for (bool day : Days)
        entry.AutoDays += day ? 'A' : 'N';
    double time = entry.AutoTime;
    if (TMoneyPokladna::AutoTimeFromText(TimeText, &time))
        entry.AutoTime = time;
}
