/*
 * Reads and writes the program settings as an INI file in the program folder, named after the
 * executable. When that file does not exist, Load migrates the old registry values once and saves
 * them, so later starts read the file. Load reads the General, Connection, BCR and Money sections
 * through SectionReader, and Save writes the same keys in the same sections through IniWriter.
 * Connections and register entries share their link keys through ReadLinkFields and
 * WriteLinkFields. After either read, a lone register entry without folders takes the Money
 * section's folders. Failures come back as a SettingsFileResult, whose MessageText builds the
 * user's message.
 */
#include "link/TNastaveni.h"

#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

#include <QString>

#include <algorithm>

namespace {

// Ids for LoadLangString. Only MessageReadFailed gets its placeholders filled in MessageText; any
// other id has the error text appended.
constexpr int MessageReadFailed = 663;  // "... ze souboru "%s" došlo k chybě: %s"
constexpr int MessageWriteFailed = 660; // "Při ukládání nastavení došlo k chybě:"
constexpr int TextMigratedConnection = 662;
constexpr int TextConnection = 664;

// A hand-edited count must not make the program build millions of default entries.
constexpr int MaxListEntries = 10000;

// Section names shared by Load and Save, so each key is read from the section it was written to.
const char *const General = "General";
const char *const Connection = "Connection";
const char *const Bcr = "BCR";
const char *const Money = "Money";

// Values of one section with the defaults of the settings file: a boolean is true only as
// "1", a number that is missing, unreadable or outside its field's range gives the default,
// a parity letter is the first character of the value.
class SectionReader {
public:
    // Keeps a reference to the IniFile and the section name, so both must outlive the reader; Load
    // keeps each reader within its own scope.
    SectionReader(const platform::IniFile &ini, const char *section) : m_ini(ini), m_section(section) {}

    std::string Text(const std::string &key, const std::string &def) const
    {
        return m_ini.ReadString(m_section, key, def);
    }
    // The default is turned into "1" or "0", so a missing key yields def; any other stored text,
    // such as "true", reads as false.
    bool Flag(const std::string &key, bool def) const { return Text(key, BoolToIniStr(def)) == "1"; }
    int32_t Number(const std::string &key, int32_t def) const { return m_ini.ReadInteger(m_section, key, def); }
    // A value outside 0..255 gives the default instead of being truncated: Port=300 reads as the
    // default 1, not as 44.
    uint8_t Byte(const std::string &key, uint8_t def) const
    {
        const int32_t n = Number(key, def);
        return n >= 0 && n <= 255 ? static_cast<uint8_t>(n) : def;
    }
    // Folders are paths in the program and code page 1250 in the file.
    platform::Path Folder(const std::string &key) const
    {
        return platform::PathFromQ(platform::ToQ(Text(key, std::string())));
    }
    char Parity(const std::string &key, char def) const
    {
        // An empty value has no letter to take; the default stays.
        const std::string value = Text(key, std::string());
        // Only the first character counts, so "Odd" reads as 'O'.
        return value.empty() ? def : value[0];
    }

private:
    const platform::IniFile &m_ini;
    const char *m_section;
};

// Lines of the settings file as they are written.
class IniWriter {
public:
    void Section(const char *name) { Line(std::string("[") + name + "]"); }
    void Blank() { Line({}); }
    // Every value, numbers and flags included, passes through here, so no key can end up with a
    // line break in it.
    void Text(const std::string &key, const std::string &value)
    {
        // A line break inside a value would end the line and start a key of its own.
        std::string clean = value;
        for (char &c : clean)
            if (c == '\r' || c == '\n')
                c = ' ';
        Line(key + "=" + clean);
    }
    void Folder(const std::string &key, const platform::Path &path)
    {
        Text(key, platform::FromQ(platform::PathToQ(path)));
    }
    void Flag(const std::string &key, bool value) { Text(key, BoolToIniStr(value)); }
    void Number(const std::string &key, int32_t value) { Text(key, std::to_string(value)); }
    // A zero parity is written as an empty value, which SectionReader::Parity reads back as its
    // default, for example 'O' for the link fields.
    void Parity(const std::string &key, char value) { Text(key, value ? std::string(1, value) : std::string()); }
    const std::string &Bytes() const { return m_out; }

private:
    void Line(const std::string &text)
    {
        m_out += text;
        // Each line ends with CR LF, the blank lines between sections included.
        m_out += "\r\n";
    }
    std::string m_out;
};

// Connection and register-entry link fields share their keys and defaults.
template <typename Entry>
void ReadLinkFields(const SectionReader &r, const std::string &prefix, Entry *e)
{
    e->IRC = r.Number(prefix + "IRC", 0);
    e->Port = r.Byte(prefix + "Port", 1);
    e->BaudRate = r.Number(prefix + "BaudRate", 38400);
    e->DatBit = r.Byte(prefix + "DatBit", 8);
    e->Parity = r.Parity(prefix + "Parity", 'O');
    e->StopBit = r.Byte(prefix + "StopBit", 1);
    e->TimeOut = r.Number(prefix + "TimeOut", 4000);
    e->Modem = r.Flag(prefix + "Modem", false);
    e->ModemNumber = r.Text(prefix + "ModemNumber", std::string());
    e->ModemTone = r.Flag(prefix + "ModemTone", true);
    e->TCPIP = r.Flag(prefix + "TCPIP", false);
    e->TCPIPAddr = r.Text(prefix + "TCPIPAddr", std::string());
    e->TCPIPPort = r.Number(prefix + "TCPIPPort", 14000);
    e->TCPIPOnlineProdleva = r.Number(prefix + "TCPIPOnlineProdleva", 2);
}

// Writes the same keys that ReadLinkFields reads. Port, DatBit and StopBit go through Number, so
// the uint8_t values are written as decimal numbers ("1"), not as characters.
template <typename Entry>
void WriteLinkFields(IniWriter &w, const std::string &prefix, const Entry &e)
{
    w.Number(prefix + "IRC", e.IRC);
    w.Number(prefix + "Port", e.Port);
    w.Number(prefix + "BaudRate", e.BaudRate);
    w.Number(prefix + "DatBit", e.DatBit);
    w.Parity(prefix + "Parity", e.Parity);
    w.Number(prefix + "StopBit", e.StopBit);
    w.Number(prefix + "TimeOut", e.TimeOut);
    w.Flag(prefix + "Modem", e.Modem);
    w.Text(prefix + "ModemNumber", e.ModemNumber);
    w.Flag(prefix + "ModemTone", e.ModemTone);
    w.Flag(prefix + "TCPIP", e.TCPIP);
    w.Text(prefix + "TCPIPAddr", e.TCPIPAddr);
    w.Number(prefix + "TCPIPPort", e.TCPIPPort);
    w.Number(prefix + "TCPIPOnlineProdleva", e.TCPIPOnlineProdleva);
}

TPripojeni ReadConnection(const SectionReader &r, int i)
{
    // i is one-based, matching the i + 1 that Save uses, so "Conn1" is the first entry.
    const std::string prefix = "Conn" + std::to_string(i);
    TPripojeni c;
    // A missing name is made of the language string and the number, with a blank between them, so
    // entry 3 gets that text followed by " 3".
    c.Name = r.Text(prefix + "Name", LoadLangString(TextConnection) + " " + std::to_string(i));
    ReadLinkFields(r, prefix, &c);
    return c;
}

TMoneyPokladna ReadRegisterEntry(const SectionReader &r, int i)
{
    const std::string prefix = "ECR" + std::to_string(i);
    TMoneyPokladna p;
    p.Number = r.Number(prefix + "Number", 0);
    p.Name = r.Text(prefix + "Name", "Pokladna " + std::to_string(i));
    p.Type = r.Text(prefix + "Type", std::string());
    p.Fiskal = r.Flag(prefix + "Fiskal", false);
    ReadLinkFields(r, prefix, &p);
    p.AutoDays = r.Text(prefix + "AutoDays", "NNNNNNN");
    // The file holds the closure time in whole minutes after midnight: 540 becomes 0.375 of a day,
    // which is 9:00.
    p.AutoTime = TMoneyPokladna::MinutesToAutoTime(r.Number(prefix + "AutoTime", 0));
    p.LongNames = r.Flag(prefix + "LongNames", false);
    p.BigChars = r.Flag(prefix + "BigChars", false);
    p.NotRewrite = r.Flag(prefix + "NotRewrite", false);
    p.StockRewritePLU = r.Flag(prefix + "StockRewritePLU", false);
    p.StockActualPLU = r.Flag(prefix + "StockActualPLU", false);
    p.Period = r.Flag(prefix + "Period", false);
    // Empty per-entry folders are filled in from the Money section by LoneEntryTakesFolders, but
    // only when the list has exactly one entry.
    p.Export = r.Folder(prefix + "Export");
    p.Import = r.Folder(prefix + "Import");
    return p;
}

SettingsFileResult Failure(int messageId, const std::string &path, const std::string &error)
{
    // Fields that are not set here keep SettingsFileResult's own defaults.
    SettingsFileResult result;
    result.Ok = false;
    result.MessageId = messageId;
    result.FileName = path;
    result.ErrorText = error;
    return result;
}

// The old registry values: booleans are "A" for true, anything else false.
class LegacyReader {
public:
    // The default goes in as "A" or "N", so a missing value yields def; "1" or any other text
    // reads as false.
    bool Flag(const std::string &name, bool def) const { return m_reg.ReadString(name, def ? "A" : "N") == "A"; }
    int32_t Number(const std::string &name, int32_t def) const { return m_reg.ReadInteger(name, def); }
    uint8_t Byte(const std::string &name, uint8_t def) const
    {
        const int32_t n = Number(name, def);
        return n >= 0 && n <= 255 ? static_cast<uint8_t>(n) : def;
    }
    std::string Text(const std::string &name, const std::string &def) const { return m_reg.ReadString(name, def); }
    char Parity(const std::string &name, char def) const
    {
        // The default is passed as a one-character string, and a stored empty value still falls
        // back to def.
        const std::string value = Text(name, std::string(1, def));
        return value.empty() ? def : value[0];
    }

private:
    platform::Registry m_reg{"Ver2"};
};

} // namespace

// Used both as the reader's default text and as the writer's value, so a flag round-trips as "1"
// or "0".
std::string BoolToIniStr(bool flag) { return flag ? "1" : "0"; }

std::string SettingsFileResult::MessageText() const
{
    // A successful result has no message.
    if (Ok)
        return {};
    std::string text = LoadLangString(MessageId);
    if (MessageId != MessageReadFailed)
        return text + ErrorText;
    // The file name is held as UTF-8 and is converted to the program's code page before it fills
    // the first placeholder; the error text fills the second.
    return FillPlaceholders(text, {platform::FromQ(QString::fromUtf8(FileName.c_str())), ErrorText});
}

std::string TNastaveni::IniFileName()
{
    // The ".ini" suffix is added to the executable's base name, so a program named X uses X.ini in
    // its own folder.
    return platform::ProgramFolder::Path() + platform::ProgramFolder::ExecutableBaseName() + ".ini";
}

SettingsFileResult TNastaveni::Load()
{
    const std::string path = IniFileName();
    // Without a file, the registry is migrated and written at once. The result of Save is
    // returned, so a failed write is reported even though the settings in memory are already
    // loaded.
    if (!platform::IniFile::Exists(path)) {
        LoadFromRegistry();
        return Save();
    }
    platform::IniFile ini;
    std::string error;
    // A file that cannot be read returns before any field is touched, leaving the settings as they
    // were.
    if (!ini.Load(path, &error))
        return Failure(MessageReadFailed, path, error);

    const SectionReader general(ini, General);
    NotConfirm = general.Flag("NotConfirm", false);
    LoadReports = general.Flag("LoadReports", false);
    LoadSystem = general.Flag("LoadSystem", false);
    SendSystem = general.Flag("SendSystem", false);
    AktualPLU = general.Flag("AktualPLU", false);
    Overflow = general.Flag("Overflow", false);
    Registry = general.Flag("Registry", false);
    IRC = general.Flag("IRC", false);

    // Current is kept as read; CurrentConnection() tells whether it names a connection.
    const SectionReader connection(ini, Connection);
    Connections.clear();
    // A zero or negative Count reads no entries. Current is read even when it names no entry.
    const int32_t count = connection.Number("Count", 0);
    Current = connection.Number("Current", 0);
    // The limit is checked only after Connections is cleared and General has been read. A file
    // over the limit therefore ends with an empty connection list and the new General values.
    if (count > MaxListEntries)
        return Failure(MessageReadFailed, path,
                       "[Connection] Count=" + std::to_string(count) + " is more than " +
                           std::to_string(MaxListEntries));
    for (int i = 1; i <= count; ++i)
        Connections.push_back(ReadConnection(connection, i));

    const SectionReader bcr(ini, Bcr);
    BCR = bcr.Flag("BCR", false);
    // The barcode reader's serial settings live in the PortKindBarcode slot of the shared port
    // arrays.
    Port[PortKindBarcode] = bcr.Byte("BCRPort", 1);
    Baud[PortKindBarcode] = bcr.Number("BCRBaudrate", 9600);
    DatBit[PortKindBarcode] = bcr.Byte("BCRDatBit", 7);
    Parity[PortKindBarcode] = bcr.Parity("BCRParity", 'S');
    StopBit[PortKindBarcode] = bcr.Byte("BCRStopBit", 1);
    TimeOut[PortKindBarcode] = bcr.Number("BCRTimeOut", 50);
    BCRRTS = bcr.Flag("BCRRTS", true);

    const SectionReader money(ini, Money);
    Export = money.Folder("Export");
    Import = money.Folder("Import");
    // Unlike most flags in General, these closure flags default to true when the file lacks them.
    Key = money.Flag("Key", true);
    Tracks = money.Flag("Tracks", true);
    Journale = money.Flag("Journale", true);
    ResetJournale = money.Flag("ResetJournale", true);
    ResetFinReport = money.Flag("ResetFinReport", true);
    Detail = money.Flag("Detail", true);
    DobZarMode = money.Number("DobZarMode", 0);
    MoneyPokladny.clear();
    LastECR = money.Number("LastECR", 0);
    // Like Count, a zero or negative ECRCount reads no entries, and the limit check leaves
    // MoneyPokladny already cleared.
    const int32_t ecrCount = money.Number("ECRCount", 0);
    if (ecrCount > MaxListEntries)
        return Failure(MessageReadFailed, path,
                       "[Money] ECRCount=" + std::to_string(ecrCount) + " is more than " +
                           std::to_string(MaxListEntries));
    for (int i = 1; i <= ecrCount; ++i)
        AddPokladna(ReadRegisterEntry(money, i));

    LoneEntryTakesFolders();
    return {};
}

SettingsFileResult TNastaveni::Save() const
{
    // The whole file is built in memory first, so nothing is written until every section is
    // complete.
    IniWriter w;
    w.Section(General);
    w.Flag("NotConfirm", NotConfirm);
    w.Flag("LoadReports", LoadReports);
    w.Flag("LoadSystem", LoadSystem);
    w.Flag("SendSystem", SendSystem);
    w.Flag("AktualPLU", AktualPLU);
    w.Flag("Overflow", Overflow);
    w.Flag("Registry", Registry);
    w.Flag("IRC", IRC);
    w.Blank();

    w.Section(Connection);
    // Count comes from the list itself and Current is written as it is, even when it names no
    // entry; Load reads it back the same way.
    w.Number("Count", static_cast<int32_t>(Connections.size()));
    w.Number("Current", Current);
    for (size_t i = 0; i < Connections.size(); ++i) {
        const std::string prefix = "Conn" + std::to_string(i + 1);
        w.Text(prefix + "Name", Connections[i].Name);
        WriteLinkFields(w, prefix, Connections[i]);
    }
    w.Blank();

    w.Section(Bcr);
    w.Flag("BCR", BCR);
    w.Number("BCRPort", Port[PortKindBarcode]);
    w.Number("BCRBaudrate", Baud[PortKindBarcode]);
    w.Number("BCRDatBit", DatBit[PortKindBarcode]);
    w.Parity("BCRParity", Parity[PortKindBarcode]);
    w.Number("BCRStopBit", StopBit[PortKindBarcode]);
    w.Number("BCRTimeOut", TimeOut[PortKindBarcode]);
    w.Flag("BCRRTS", BCRRTS);
    w.Blank();

    w.Section(Money);
    w.Folder("Export", Export);
    w.Folder("Import", Import);
    w.Flag("Key", Key);
    w.Flag("Tracks", Tracks);
    w.Flag("Journale", Journale);
    w.Flag("ResetJournale", ResetJournale);
    w.Flag("ResetFinReport", ResetFinReport);
    w.Flag("Detail", Detail);
    w.Number("DobZarMode", DobZarMode);
    w.Number("LastECR", LastECR);
    w.Number("ECRCount", static_cast<int32_t>(MoneyPokladny.size()));
    for (size_t i = 0; i < MoneyPokladny.size(); ++i) {
        const TMoneyPokladna &p = MoneyPokladny[i];
        const std::string prefix = "ECR" + std::to_string(i + 1);
        w.Number(prefix + "Number", p.Number);
        w.Text(prefix + "Name", p.Name);
        w.Text(prefix + "Type", p.Type);
        w.Flag(prefix + "Fiskal", p.Fiskal);
        WriteLinkFields(w, prefix, p);
        w.Text(prefix + "AutoDays", p.AutoDays);
        // The day fraction is rounded to whole minutes: 0.375 is saved as 540, and a fraction that
        // was a few seconds short of a minute comes back as that minute.
        w.Number(prefix + "AutoTime", TMoneyPokladna::AutoTimeToMinutes(p.AutoTime));
        w.Flag(prefix + "LongNames", p.LongNames);
        w.Flag(prefix + "BigChars", p.BigChars);
        w.Flag(prefix + "NotRewrite", p.NotRewrite);
        w.Flag(prefix + "StockRewritePLU", p.StockRewritePLU);
        w.Flag(prefix + "StockActualPLU", p.StockActualPLU);
        w.Flag(prefix + "Period", p.Period);
        w.Folder(prefix + "Export", p.Export);
        w.Folder(prefix + "Import", p.Import);
    }
    w.Blank();

    const std::string path = IniFileName();
    std::string error;
    if (!platform::AtomicFile::Write(path, w.Bytes(), &error)) {
        // A missing program folder is the cause to mend, not the file.
        const std::string folder = platform::ProgramFolder::Problem();
        if (!folder.empty())
            error += " (" + folder + ")";
        // The error is UTF-8 and is converted to the program's code page for the message box.
        return Failure(MessageWriteFailed, path, platform::FromQ(QString::fromUtf8(error.c_str())));
    }
    return {};
}

void TNastaveni::LoadFromRegistry()
{
    const LegacyReader reg;

    TPripojeni c;
    // Migration yields exactly one connection, named by a language string, and Current = 0 below
    // selects it.
    c.Name = LoadLangString(TextMigratedConnection);
    c.Modem = reg.Flag("Modem", false);
    // The old registry kept the modem's port values apart from the direct port's. Only the set
    // that matches the Modem flag is migrated, with defaults of its own: 115200 baud and 8000 ms
    // for the modem, against 38400 and 4000 ms for the direct port.
    if (c.Modem) {
        c.ModemNumber = reg.Text("ModemCislo", std::string());
        c.ModemTone = reg.Flag("ModemTon", true);
        c.Port = reg.Byte("ModemPort", 1);
        c.BaudRate = reg.Number("ModemRychlost", 115200);
        c.DatBit = reg.Byte("ModemDatBitu", 8);
        c.Parity = reg.Parity("ModemParita", 'N');
        c.StopBit = reg.Byte("ModemStopBit", 1);
        c.TimeOut = reg.Number("ModemTimeOut", 8000);
    } else {
        c.Port = reg.Byte("Port", 1);
        c.BaudRate = reg.Number("Rychlost", 38400);
        c.DatBit = reg.Byte("DatBitu", 8);
        c.Parity = reg.Parity("Parita", 'O');
        c.StopBit = reg.Byte("StopBit", 1);
        c.TimeOut = reg.Number("TimeOut", 4000);
    }
    // The registry had no TCP/IP settings; these values match the defaults of ReadLinkFields.
    c.TCPIP = false;
    c.TCPIPAddr.clear();
    c.TCPIPPort = 14000;
    c.TCPIPOnlineProdleva = 2;
    Connections.assign(1, c);
    Current = 0;

    NotConfirm = reg.Flag("Potichu", false);
    LoadSystem = reg.Flag("SystemNacti", false);
    SendSystem = reg.Flag("SystemOdesl", false);
    Overflow = reg.Flag("Overflow", false);
    Registry = reg.Flag("Registry", false);
    IRC = reg.Flag("IRC", false);
    LoadReports = reg.Flag("Zpravy", false);
    AktualPLU = reg.Flag("AktualPLU", false);
    BCR = reg.Flag("BCR", false);
    BCRRTS = reg.Flag("BCRRTS", true);

    Port[PortKindBarcode] = reg.Byte("BCRPort", 1);
    Baud[PortKindBarcode] = reg.Number("BCRRychlost", 9600);
    DatBit[PortKindBarcode] = reg.Byte("BCRDatBitu", 7);
    Parity[PortKindBarcode] = reg.Parity("BCRParita", 'S');
    StopBit[PortKindBarcode] = reg.Byte("BCRStopBit", 1);
    TimeOut[PortKindBarcode] = reg.Number("BCRTimeOut", 50);

    Export = platform::PathFromQ(platform::ToQ(reg.Text("UzavExport", std::string())));
    Import = platform::PathFromQ(platform::ToQ(reg.Text("UzavImport", std::string())));
    Key = reg.Flag("UzavKlic", true);
    Tracks = reg.Flag("UzavStoly", true);
    Journale = reg.Flag("UzavZurnal", true);
    ResetJournale = reg.Flag("UzavNulZurnal", true);
    ResetFinReport = reg.Flag("UzavNulFin", true);
    // Unlike Load's default of true, a missing UzavDetail migrates as false.
    Detail = reg.Flag("UzavDetail", false);
    DobZarMode = 0;

    MoneyPokladny.clear();
    LastECR = reg.Number("PoslPokl", 0);
    // Migration clamps instead of failing as Load does: Pokladen=20000 migrates the first 10000
    // entries, and a negative count migrates none.
    const int32_t count = std::min(reg.Number("Pokladen", 0), MaxListEntries);
    for (int i = 1; i <= count; ++i) {
        const std::string prefix = "Pokl" + std::to_string(i);
        TMoneyPokladna p;
        p.Number = reg.Number(prefix + "Cislo", 0);
        p.Name = reg.Text(prefix + "Nazev", "Pokladna " + std::to_string(i));
        p.Type = reg.Text(prefix + "TypPokl", std::string());
        // The old entries had no fiscal or TCP/IP fields. TCPIPAddr stays empty, as it is in a
        // default-constructed entry.
        p.Fiskal = false;
        p.IRC = reg.Number(prefix + "IRC", 0);
        p.Port = reg.Byte(prefix + "Port", 1);
        p.BaudRate = reg.Number(prefix + "Rychlost", 38400);
        p.DatBit = reg.Byte(prefix + "DatBitu", 8);
        p.Parity = reg.Parity(prefix + "Parita", 'O');
        p.StopBit = reg.Byte(prefix + "StopBit", 1);
        p.TimeOut = reg.Number(prefix + "TimeOut", 4000);
        p.Modem = reg.Flag(prefix + "Modem", false);
        p.ModemNumber = reg.Text(prefix + "ModemCislo", std::string());
        p.ModemTone = reg.Flag(prefix + "ModemTon", true);
        p.TCPIP = false;
        p.TCPIPPort = 14000;
        p.TCPIPOnlineProdleva = 2;
        p.AutoDays = reg.Text(prefix + "UzavDny", "NNNNNNN");
        // UzavCas is minutes after midnight, converted the same way as the INI file's AutoTime.
        p.AutoTime = TMoneyPokladna::MinutesToAutoTime(reg.Number(prefix + "UzavCas", 0));
        p.LongNames = reg.Flag(prefix + "DlouheNazvy", false);
        p.BigChars = reg.Flag(prefix + "VelkePismo", false);
        p.NotRewrite = reg.Flag(prefix + "ZakazPrepis", false);
        p.Period = reg.Flag(prefix + "Periodicke", false);
        p.StockRewritePLU = reg.Flag(prefix + "SkladPrepisPLU", false);
        p.StockActualPLU = reg.Flag(prefix + "SkladAktualPLU", false);
        AddPokladna(p);
    }
    // The registry had no per-register folders, so a single migrated register always gets the
    // global ones.
    LoneEntryTakesFolders();
}

void TNastaveni::LoneEntryTakesFolders()
{
    // With zero entries or several, nothing is filled in. A folder the entry already has is kept.
    if (MoneyPokladny.size() != 1)
        return;
    TMoneyPokladna &lone = MoneyPokladny.front();
    if (lone.Export.empty())
        lone.Export = Export;
    if (lone.Import.empty())
        lone.Import = Import;
}

void TNastaveni::Assign(const TNastaveni &source)
{
    // Copies the port settings of every kind from PortKindRegister to PortKindModem, taken as
    // integer values.
    for (int kind = PortKindRegister; kind <= PortKindModem; ++kind) {
        Port[kind] = source.Port[kind];
        Baud[kind] = source.Baud[kind];
        DatBit[kind] = source.DatBit[kind];
        Parity[kind] = source.Parity[kind];
        StopBit[kind] = source.StopBit[kind];
        TimeOut[kind] = source.TimeOut[kind];
    }
    IRC = source.IRC;
    NotConfirm = source.NotConfirm;
    LoadReports = source.LoadReports;
    LoadSystem = source.LoadSystem;
    SendSystem = source.SendSystem;
    AktualPLU = source.AktualPLU;
    Overflow = source.Overflow;
    Registry = source.Registry;
    BCR = source.BCR;
    BCRRTS = source.BCRRTS;
    Modem = source.Modem;
    ModemNumber = source.ModemNumber;
    ModemTone = source.ModemTone;
    TCPIP = source.TCPIP;
    TCPIPAddr = source.TCPIPAddr;
    TCPIPPort = source.TCPIPPort;
    TCPIPOnlineProdleva = source.TCPIPOnlineProdleva;
    Key = source.Key;
    Tracks = source.Tracks;
    Journale = source.Journale;
    ResetJournale = source.ResetJournale;
    ResetFinReport = source.ResetFinReport;
    Detail = source.Detail;
    DobZarMode = source.DobZarMode;
    Connections = source.Connections;
    MoneyPokladny = source.MoneyPokladny;
}

bool TNastaveni::SameModemSettings(const TNastaveni &other) const
{
    // Compares only the modem flag, number and tone and the PortKindModem port slot. Differences
    // in other port kinds, connections or registers leave the result true.
    return Modem == other.Modem && ModemNumber == other.ModemNumber && ModemTone == other.ModemTone &&
           Port[PortKindModem] == other.Port[PortKindModem] && Baud[PortKindModem] == other.Baud[PortKindModem] &&
           DatBit[PortKindModem] == other.DatBit[PortKindModem] &&
           Parity[PortKindModem] == other.Parity[PortKindModem] &&
           StopBit[PortKindModem] == other.StopBit[PortKindModem] &&
           TimeOut[PortKindModem] == other.TimeOut[PortKindModem];
}

TMoneyPokladna *TNastaveni::FindPokladna(int32_t number)
{
    // A linear search that returns the first entry with that number, or nullptr when no entry has
    // it. The pointer is invalidated when MoneyPokladny reallocates, for example in AddPokladna.
    for (TMoneyPokladna &p : MoneyPokladny)
        if (p.Number == number)
            return &p;
    return nullptr;
}

const TMoneyPokladna *TNastaveni::FindPokladna(int32_t number) const
{
    // Reuses the non-const search, which only reads, so casting away const changes nothing.
    return const_cast<TNastaveni *>(this)->FindPokladna(number);
}

TPripojeni *TNastaveni::CurrentConnection()
{
    // A negative Current, or one at or past the end, gives nullptr: Current = 3 with three
    // connections has no entry.
    if (Current < 0 || static_cast<size_t>(Current) >= Connections.size())
        return nullptr;
    return &Connections[static_cast<size_t>(Current)];
}

const TPripojeni *TNastaveni::CurrentConnection() const
{
    return const_cast<TNastaveni *>(this)->CurrentConnection();
}

// Appends without checking Number, so Load and migration keep the file's order and any duplicates.
void TNastaveni::AddPokladna(const TMoneyPokladna &entry) { MoneyPokladny.push_back(entry); }
