/*
 * Tests the TNastaveni settings object: loading it from and saving it to an INI file named after
 * the executable, a one-time takeover of older registry values, defaults for missing or odd
 * values, and its helpers for closure times, copying and lookups. In each fixture test, SetUp
 * first removes the settings file, clears the registry group and installs a string table so
 * message texts and default names resolve; TearDown undoes all of this. Most tests follow one
 * path: LoadText writes INI text, calls Load, and the test compares fields. Round-trip tests then
 * call Save and compare the bytes with a canonical file. The PrintTo overloads let gtest show
 * whole structures when an EXPECT_EQ on them fails, and Limited caps the file size to make a write
 * fail.
 */
#include "link/TNastaveni.h"
#include "model/text/LangStrings.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <csignal>
#include <cstdio>
#include <functional>
#include <ostream>
#include <sys/resource.h>

// Readable failures: every field, in the order of the settings file.
void PrintTo(const TPripojeni &c, std::ostream *os)
{
    *os << "{" << c.Name << " IRC=" << c.IRC << " Port=" << int(c.Port) << " Baud=" << c.BaudRate
        << " DatBit=" << int(c.DatBit) << " Parity=" << int(c.Parity) << " StopBit=" << int(c.StopBit)
        << " TimeOut=" << c.TimeOut << " Modem=" << c.Modem << " Number=" << c.ModemNumber
        << " Tone=" << c.ModemTone << " TCPIP=" << c.TCPIP << " Addr=" << c.TCPIPAddr << " IPPort=" << c.TCPIPPort
        << " Delay=" << c.TCPIPOnlineProdleva << "}";
}

// The int() casts make byte-sized fields print as numbers, and Parity shows as its character code.
// The six flags print with no separator, in the order LongNames, BigChars, NotRewrite, Period,
// StockRewritePLU, StockActualPLU, so "Flags=100100" sets LongNames and Period.
void PrintTo(const TMoneyPokladna &e, std::ostream *os)
{
    *os << "{#" << e.Number << " " << e.Name << " Type=" << e.Type << " Fiskal=" << e.Fiskal << " IRC=" << e.IRC
        << " Port=" << int(e.Port) << " Baud=" << e.BaudRate << " DatBit=" << int(e.DatBit)
        << " Parity=" << int(e.Parity) << " StopBit=" << int(e.StopBit) << " TimeOut=" << e.TimeOut
        << " Modem=" << e.Modem << " Number=" << e.ModemNumber << " Tone=" << e.ModemTone << " TCPIP=" << e.TCPIP
        << " Addr=" << e.TCPIPAddr << " IPPort=" << e.TCPIPPort << " Delay=" << e.TCPIPOnlineProdleva
        << " Days=" << e.AutoDays << " Time=" << e.AutoTime << " Import=" << e.Import.Native() << " Export=" << e.Export.Native()
        << " Flags=" << e.LongNames << e.BigChars << e.NotRewrite << e.Period << e.StockRewritePLU
        << e.StockActualPLU << "}";
}

// Prints the port table, the link and general flags, the connection list and the register entries,
// each list element on its own line, so a failing comparison of two settings shows where they
// differ.
void PrintTo(const TNastaveni &s, std::ostream *os)
{
    *os << "\n ports:";
    // Indices 1 to 4 are printed. This is the same span the copy test fills from PortKindRegister
    // to PortKindService.
    for (int k = 1; k <= 4; ++k)
        *os << " [" << int(s.Port[k]) << " " << s.Baud[k] << " " << int(s.DatBit[k]) << " " << int(s.Parity[k])
            << " " << int(s.StopBit[k]) << " " << s.TimeOut[k] << "]";
    *os << "\n flags: IRC=" << s.IRC << " link=" << s.Modem << s.ModemNumber << s.ModemTone << s.TCPIP
        << s.TCPIPAddr << ":" << s.TCPIPPort << "/" << s.TCPIPOnlineProdleva << " general=" << s.NotConfirm
        << s.LoadReports << s.LoadSystem << s.SendSystem << s.AktualPLU << s.Overflow << s.Registry << " BCR="
        << s.BCR << s.BCRRTS << "\n Current=" << s.Current;
    for (const TPripojeni &c : s.Connections) {
        *os << "\n ";
        PrintTo(c, os);
    }
    *os << "\n Money: " << s.Export.Native() << " " << s.Import.Native() << " closure=" << s.Key << s.Tracks << s.Journale
        << s.ResetJournale << s.ResetFinReport << s.Detail << " DobZar=" << s.DobZarMode << " LastECR=" << s.LastECR;
    for (const TMoneyPokladna &e : s.MoneyPokladny) {
        *os << "\n ";
        PrintTo(e, os);
    }
}

namespace {

// UI strings the settings use, code page 1250.
const std::string MigratedName = "V\xFD" "choz\xED p\xF8ipojen\xED";       // 662
const std::string ConnectionWord = "P\xF8ipojen\xED";                      // 664
// The first %s takes the file name and the second the error text.
// HugeCountsEndTheReadingWithAMessage fills them in that order to rebuild the expected message.
const std::string ReadFailed =                                               // 663
    "P\xF8i na\xE8\xEDt\xE1n\xED nastaven\xED ze souboru \"%s\" do\x9Alo k chyb\xEC: %s";
// Ends at the colon. FailedSaveKeepsTheOldFile expects MessageText to be this text followed
// directly by ErrorText, with nothing added between them.
const std::string WriteFailed = "P\xF8i ukl\xE1" "d\xE1n\xED nastaven\xED do\x9Alo k chyb\xEC:"; // 660

// Must match the file TNastaveni::IniFileName derives from the executable name that SetUp
// installs.
std::string IniPath() { return testing_env::ProgramDir() + "VIT-Manager.ini"; }

// Clears the "Ver2" group so a registry takeover only sees the values the current test writes.
// Without it, values from an earlier test would leak into the next Load.
void ClearRegistry()
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ferrovant"),
              QStringLiteral("VIT-Manager"))
        .remove(QStringLiteral("Ver2"));
}

// Gives each test an empty program folder, an empty registry group and the four message texts.
// Tests declared with plain TEST do not use it and need none of these.
class Settings : public ::testing::Test {
protected:
    // Built before SetUp runs. The string table below keys each text as 12000 plus its message id,
    // so lookups made under this scope find them.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        auto table = std::make_shared<TsvStringTable>();
        table->Set(12000 + 662, MigratedName);
        table->Set(12000 + 664, ConnectionWord);
        table->Set(12000 + 663, ReadFailed);
        table->Set(12000 + 660, WriteFailed);
        // Installed after all four Set calls, so code that reads the table sees it complete.
        SetStringTable(table);
        // The settings file name comes from the executable name. Setting it here makes IniFileName
        // equal IniPath.
        platform::ProgramFolder::SetExecutableNameForTesting("VIT-Manager.exe");
        // A leftover file would turn the next Load from a first start into an ordinary read.
        std::remove(IniPath().c_str());
        ClearRegistry();
    }
    void TearDown() override
    {
        std::remove(IniPath().c_str());
        ClearRegistry();
        // The empty name and the null table leave no test state behind for later tests that don't
        // use the fixture.
        platform::ProgramFolder::SetExecutableNameForTesting({});
        SetStringTable(nullptr);
    }

    // Returns the settings even when Load fails, so a test can inspect what was read before the
    // failure. When no result pointer is given, a failure becomes a non-fatal expectation that
    // carries the message text.
    static TNastaveni LoadText(const std::string &ini, SettingsFileResult *result = nullptr)
    {
        testing_env::WriteFile(IniPath(), ini);
        TNastaveni s;
        const SettingsFileResult r = s.Load();
        if (result)
            *result = r;
        else
            EXPECT_TRUE(r.Ok) << r.MessageText();
        return s;
    }
};

// The values of tests/link/data/two-connections.ini.
TNastaveni TwoConnections()
{
    // Every field not set here keeps its default from TNastaveni, TPripojeni or TMoneyPokladna.
    // Those defaults must equal what the data file holds for them, or the round trip test fails.
    TNastaveni s;
    s.NotConfirm = true;
    s.LoadSystem = true;
    s.SendSystem = true;
    s.Overflow = true;
    s.Registry = true;
    s.IRC = true;
    s.Current = 1;

    TPripojeni c1;
    c1.Name = "Prodejna \xDAjezd";
    c1.Port = 3;
    c1.BaudRate = 19200;
    c1.DatBit = 7;
    c1.Parity = 'E';
    c1.StopBit = 2;
    c1.TimeOut = 2500;
    c1.ModemTone = true;
    c1.TCPIPPort = 14000;
    c1.TCPIPOnlineProdleva = 2;
    TPripojeni c2;
    c2.Name = "Sklad p\xF8" "es s\xED\x9D";
    c2.IRC = 17;
    c2.Port = 1;
    c2.BaudRate = 115200;
    c2.DatBit = 8;
    c2.Parity = 'N';
    c2.StopBit = 1;
    c2.TimeOut = 8000;
    c2.Modem = true;
    c2.ModemNumber = "0,224 123 456";
    c2.TCPIP = true;
    c2.TCPIPAddr = "192.168.1.50";
    c2.TCPIPPort = 14003;
    c2.TCPIPOnlineProdleva = 500;
    s.Connections = {c1, c2};

    s.BCR = true;
    // The barcode reader's serial settings live in the shared port arrays at PortKindBarcode. The
    // [BCR] section is read into them.
    s.Port[PortKindBarcode] = 4;
    s.Baud[PortKindBarcode] = 4800;
    s.DatBit[PortKindBarcode] = 8;
    s.Parity[PortKindBarcode] = 'M';
    s.StopBit[PortKindBarcode] = 2;
    s.TimeOut[PortKindBarcode] = 120;
    s.BCRRTS = false;

    s.Export = platform::Path("C:\\Money\\Export");
    s.Import = platform::Path("C:\\Money\\Import");
    s.Tracks = true;
    s.ResetJournale = true;
    s.Detail = true;
    s.DobZarMode = 2;
    s.LastECR = 12;

    TMoneyPokladna e1;
    e1.Number = 12;
    e1.Name = "Bar U \x8E\xE1" "by";
    e1.Type = "ZEFA 1000";
    e1.Fiskal = true;
    e1.IRC = 3;
    e1.Port = 2;
    e1.BaudRate = 9600;
    e1.DatBit = 7;
    e1.Parity = 'S';
    e1.StopBit = 2;
    e1.TimeOut = 3000;
    e1.Modem = true;
    e1.ModemNumber = "777 888 999";
    e1.TCPIPPort = 14000;
    e1.TCPIPOnlineProdleva = 2;
    e1.AutoDays = "ANANANA";
    // AutoTime is a fraction of a day, so 13 / 1440 is 13 minutes after midnight and reads back as
    // " 0:13".
    e1.AutoTime = 13.0 / 1440;
    e1.LongNames = true;
    e1.NotRewrite = true;
    e1.StockActualPLU = true;
    e1.Period = true;
    e1.Export = platform::Path("D:\\\xC3\x9A\xC4\x8D" "etnictv\xC3\xAD\\Export"); // UTF-8 "Účetnictví"
    e1.Import = platform::Path("D:\\\xC3\x9A\xC4\x8D" "etnictv\xC3\xAD\\Import");
    TMoneyPokladna e2;
    e2.Number = 7;
    e2.Name = "Kuchyn\xEC";
    e2.Port = 1;
    e2.BaudRate = 38400;
    e2.DatBit = 8;
    e2.Parity = 'O';
    e2.StopBit = 1;
    e2.TimeOut = 4000;
    e2.ModemTone = true;
    e2.TCPIP = true;
    e2.TCPIPAddr = "10.0.0.7";
    e2.TCPIPPort = 14009;
    e2.TCPIPOnlineProdleva = 250;
    e2.AutoDays = "NNNNNAA";
    // 1439 / 1440 is the last minute of the day, 23:59.
    e2.AutoTime = 1439.0 / 1440;
    e2.BigChars = true;
    e2.StockRewritePLU = true;
    s.MoneyPokladny = {e1, e2};
    return s;
}

// Gives the values a connection gets when its keys are absent from the file, as in
// CountBeyondTheKeysAddsDefaultConnections. A connection taken over from the registry differs:
// those tests set ModemTone to false.
TPripojeni DefaultConnection(const std::string &name)
{
    TPripojeni c;
    c.Name = name;
    c.Port = 1;
    c.BaudRate = 38400;
    c.DatBit = 8;
    c.Parity = 'O';
    c.StopBit = 1;
    c.TimeOut = 4000;
    c.ModemTone = true;
    c.TCPIPPort = 14000;
    c.TCPIPOnlineProdleva = 2;
    return c;
}

// Runs write under a soft file size limit of 4096 bytes, then puts the old limit back. It returns
// text rather than a bool so a failed EXPECT_EQ prints a word.
std::string Limited(const std::function<bool()> &write)
{
    // The file size limit stands in for a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    // Saves the current limits so the hard limit and the old soft limit can be restored after the
    // write.
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    // The limit is restored right after this call, before any assertion runs, so later file writes
    // in the process are not capped.
    const bool ok = write();
    setrlimit(RLIMIT_FSIZE, &old);
    return ok ? "written" : "failed";
}

} // namespace

// The executable's extension is replaced by ".ini", and ".ini" is appended when there is none. The
// base name keeps its letter case, while the new extension is always lower case in these cases.
TEST_F(Settings, FileIsNamedAfterTheExecutable)
{
    const struct {
        const char *executable;
        const char *ini;
    } cases[] = {{"VIT-Manager.exe", "VIT-Manager.ini"},
                 {"WZEFAMAN.EXE", "WZEFAMAN.ini"},
                 {"vit-manager", "vit-manager.ini"}, // no extension to replace
                 {"vitm", "vitm.ini"}};
    for (const auto &c : cases) {
        platform::ProgramFolder::SetExecutableNameForTesting(c.executable);
        EXPECT_EQ(TNastaveni::IniFileName(), testing_env::ProgramDir() + c.ini) << c.executable;
    }
}

// With no file and an empty registry, Load takes over nothing and writes a default file. It then
// reads back as the same values.
TEST_F(Settings, FirstStartWritesTheDefaultFile)
{
    TNastaveni s;
    const SettingsFileResult result = s.Load();
    ASSERT_TRUE(result.Ok) << result.MessageText();

    // The expected layout: CRLF line ends, a blank line after each section, and the sections
    // General, Connection, BCR and Money in that order. The one connection carries MigratedName,
    // the name a registry takeover gives.
    const std::string expected =
        "[General]\r\nNotConfirm=0\r\nLoadReports=0\r\nLoadSystem=0\r\nSendSystem=0\r\nAktualPLU=0\r\n"
        "Overflow=0\r\nRegistry=0\r\nIRC=0\r\n\r\n"
        "[Connection]\r\nCount=1\r\nCurrent=0\r\nConn1Name=" + MigratedName + "\r\nConn1IRC=0\r\nConn1Port=1\r\n"
        "Conn1BaudRate=38400\r\nConn1DatBit=8\r\nConn1Parity=O\r\nConn1StopBit=1\r\nConn1TimeOut=4000\r\n"
        "Conn1Modem=0\r\nConn1ModemNumber=\r\nConn1ModemTone=0\r\nConn1TCPIP=0\r\nConn1TCPIPAddr=\r\n"
        "Conn1TCPIPPort=14000\r\nConn1TCPIPOnlineProdleva=2\r\n\r\n"
        "[BCR]\r\nBCR=0\r\nBCRPort=1\r\nBCRBaudrate=9600\r\nBCRDatBit=7\r\nBCRParity=S\r\nBCRStopBit=1\r\n"
        "BCRTimeOut=50\r\nBCRRTS=1\r\n\r\n"
        "[Money]\r\nExport=\r\nImport=\r\nKey=1\r\nTracks=1\r\nJournale=1\r\nResetJournale=1\r\n"
        "ResetFinReport=1\r\nDetail=0\r\nDobZarMode=0\r\nLastECR=0\r\nECRCount=0\r\n\r\n";
    EXPECT_EQ(testing_env::ReadFile(IniPath()), expected);

    ASSERT_EQ(s.Connections.size(), 1u);
    // Current=0 selects that single connection, so CurrentConnection is not null after a first
    // start.
    EXPECT_EQ(s.CurrentConnection(), &s.Connections[0]);
    EXPECT_TRUE(s.MoneyPokladny.empty());

    // A second Load reads the file just written, not the registry. Equality shows that the default
    // file encodes exactly the values held in memory.
    TNastaveni again;
    ASSERT_TRUE(again.Load().Ok);
    EXPECT_EQ(again, s);
}

TEST_F(Settings, OldRegistryValuesAreTakenOverOnce)
{
    platform::Registry reg("Ver2");
    // Booleans were "A"/"N"; "1" is not true there.
    reg.WriteString("Potichu", "A");
    // Written as "1", so the flag this key feeds stays false: expected below sets LoadSystem
    // nowhere.
    reg.WriteString("SystemNacti", "1");
    reg.WriteString("Zpravy", "A");
    reg.WriteString("IRC", "A");
    reg.WriteString("BCR", "A");
    reg.WriteString("BCRRTS", "N");
    reg.WriteInteger("BCRPort", 2);
    reg.WriteInteger("BCRRychlost", 19200);
    reg.WriteString("BCRParita", "E");
    // The single code-page byte must come out as the two UTF-8 bytes used in expected.Export.
    reg.WriteString("UzavExport", "C:\\Exp\xE9"); // code page 1250 in the registry
    reg.WriteString("UzavKlic", "N");
    reg.WriteString("UzavDetail", "A");
    reg.WriteInteger("PoslPokl", 9);
    reg.WriteInteger("Pokladen", 1);
    reg.WriteInteger("Pokl1Cislo", 9);
    reg.WriteString("Pokl1TypPokl", "ZEFA 600");
    reg.WriteInteger("Pokl1Rychlost", 9600);
    reg.WriteString("Pokl1Modem", "A");
    reg.WriteString("Pokl1UzavDny", "AAAAANN");
    // An integer count of minutes. It becomes the day fraction 13 / 1440 in the entry, and the
    // file written later stores it as minutes again.
    reg.WriteInteger("Pokl1UzavCas", 13);
    reg.WriteString("Pokl1Periodicke", "A");
    // "1" is not true in the registry, so LongNames stays false in the expected entry.
    reg.WriteString("Pokl1DlouheNazvy", "1");

    TNastaveni s;
    ASSERT_TRUE(s.Load().Ok);

    TNastaveni expected;
    TPripojeni c = DefaultConnection(MigratedName);
    // A connection taken from the registry without a modem gets tone dialling off. The defaults of
    // an entry below keep it on.
    c.ModemTone = false; // left alone without a modem
    expected.Connections = {c};
    expected.NotConfirm = true;
    expected.LoadReports = true;
    expected.IRC = true;
    expected.BCR = true;
    expected.Port[PortKindBarcode] = 2;
    expected.Baud[PortKindBarcode] = 19200;
    expected.DatBit[PortKindBarcode] = 7;
    expected.Parity[PortKindBarcode] = 'E';
    expected.StopBit[PortKindBarcode] = 1;
    expected.TimeOut[PortKindBarcode] = 50;
    expected.Export = platform::Path("C:\\Exp\xC3\xA9");
    expected.Tracks = expected.Journale = expected.ResetJournale = expected.ResetFinReport = true;
    expected.Detail = true;
    expected.LastECR = 9;
    TMoneyPokladna e;
    e.Number = 9;
    // No name was stored for the entry, so it gets a name made from its position in the list.
    e.Name = "Pokladna 1";
    e.Type = "ZEFA 600";
    e.Port = 1;
    e.BaudRate = 9600;
    e.DatBit = 8;
    e.Parity = 'O';
    e.StopBit = 1;
    e.TimeOut = 4000;
    e.Modem = true;
    e.ModemTone = true;
    e.TCPIPPort = 14000;
    e.TCPIPOnlineProdleva = 2;
    e.AutoDays = "AAAAANN";
    e.AutoTime = 13.0 / 1440;
    e.Period = true;
    // Only a single register entry gets the closure folder this way.
    // LoneRegisterEntryTakesTheClosureFolders checks the same rule for files.
    e.Export = expected.Export; // the lone entry takes the closure folder
    expected.MoneyPokladny = {e};
    EXPECT_EQ(s, expected);

    // The file now rules; later registry changes are not read.
    reg.WriteString("Potichu", "N");
    reg.WriteInteger("Pokladen", 0);
    TNastaveni again;
    ASSERT_TRUE(again.Load().Ok);
    EXPECT_EQ(again, expected);
    // The closure time is written as a whole number of minutes, not as a day fraction.
    EXPECT_NE(testing_env::ReadFile(IniPath()).find("ECR1AutoTime=13\r\n"), std::string::npos);
}

// The "Modem" flag decides which registry keys fill the one connection. With "A" the Modem* keys
// and their own defaults are used: 115200 baud, no parity, 8000 ms. Otherwise the plain serial
// keys are read, and any Modem* values are ignored.
TEST_F(Settings, RegistryConnectionUsesModemOrSerialValues)
{
    const struct {
        const char *name;
        std::vector<std::pair<const char *, const char *>> values;
        TPripojeni expected;
    } cases[] = {
        {"modem, defaults", {{"Modem", "A"}, {"Port", "5"}}, [] {
             TPripojeni c = DefaultConnection(MigratedName);
             c.Modem = true;
             c.BaudRate = 115200;
             c.Parity = 'N';
             c.TimeOut = 8000;
             return c;
         }()},
        {"modem, values",
         {{"Modem", "A"}, {"ModemCislo", "123"}, {"ModemTon", "N"}, {"ModemPort", "4"}, {"ModemRychlost", "2400"},
          {"ModemDatBitu", "7"}, {"ModemParita", "E"}, {"ModemStopBit", "2"}, {"ModemTimeOut", "9000"}},
         [] {
             TPripojeni c = DefaultConnection(MigratedName);
             c.Modem = true;
             c.ModemNumber = "123";
             c.ModemTone = false;
             c.Port = 4;
             c.BaudRate = 2400;
             c.DatBit = 7;
             c.Parity = 'E';
             c.StopBit = 2;
             c.TimeOut = 9000;
             return c;
         }()},
        {"serial, values",
         {{"Modem", "N"}, {"ModemRychlost", "2400"}, {"Port", "6"}, {"Rychlost", "57600"}, {"DatBitu", "7"},
          {"Parita", "M"}, {"StopBit", "2"}, {"TimeOut", "1000"}},
         [] {
             TPripojeni c = DefaultConnection(MigratedName);
             c.ModemTone = false;
             c.Port = 6;
             c.BaudRate = 57600;
             c.DatBit = 7;
             c.Parity = 'M';
             c.StopBit = 2;
             c.TimeOut = 1000;
             return c;
         }()},
    };
    for (const auto &c : cases) {
        // Each case starts from an empty group, so keys from the case before don't mix in.
        ClearRegistry();
        platform::Registry reg("Ver2");
        for (const auto &[name, value] : c.values)
            reg.WriteString(name, value);
        TNastaveni s;
        // Reads the registry alone, with no settings file involved, so only the takeover rules are
        // tested.
        s.LoadFromRegistry();
        ASSERT_EQ(s.Connections.size(), 1u) << c.name;
        EXPECT_EQ(s.Connections[0], c.expected) << c.name;
        EXPECT_EQ(s.Current, 0) << c.name;
    }
}

TEST_F(Settings, LoadAndSaveKeepEveryValueAndTheKeyOrder)
{
    // Loaded, then saved over an empty folder, this must give back the same bytes, which pins both
    // the values and the key order.
    const std::string canonical = testing_env::ReadFile(testing_env::SourcePath("tests/link/data/two-connections.ini"));
    const TNastaveni s = LoadText(canonical);
    EXPECT_EQ(s, TwoConnections());

    std::remove(IniPath().c_str());
    ASSERT_TRUE(s.Save().Ok);
    EXPECT_EQ(testing_env::ReadFile(IniPath()), canonical);

    // Another order, other letter case ("BCRBAUDRATE"), blanks, LF endings, unknown keys and
    // sections, later duplicates: the same values, and Save writes the usual file.
    const TNastaveni scrambled =
        LoadText(testing_env::ReadFile(testing_env::SourcePath("tests/link/data/scrambled.ini")));
    EXPECT_EQ(scrambled, TwoConnections());
    ASSERT_TRUE(scrambled.Save().Ok);
    // Save always writes the canonical layout, whatever form the file it was loaded from had.
    EXPECT_EQ(testing_env::ReadFile(IniPath()), canonical);

    // The connection switch writes only "Current=" into the file.
    std::string error;
    // WriteKey changes one key in the existing file. The comparison below shows that every other
    // byte stays as it was.
    ASSERT_TRUE(platform::IniFile::WriteKey(TNastaveni::IniFileName(), "Connection", "Current", "0", &error));
    std::string switched = canonical;
    // 9 is the length of "Current=1", so only that key's text is swapped.
    switched.replace(switched.find("Current=1"), 9, "Current=0");
    EXPECT_EQ(testing_env::ReadFile(IniPath()), switched);
}

// Each Field turns one value into text, so one table can check values of several types. Every case
// loads its own small file and compares that one field.
TEST_F(Settings, MissingAndOddValuesGiveTheDefaults)
{
    using Field = std::function<std::string(const TNastaveni &)>;
    const Field notConfirm = [](const TNastaveni &s) { return BoolToIniStr(s.NotConfirm); };
    const Field key = [](const TNastaveni &s) { return BoolToIniStr(s.Key); };
    const Field port1 = [](const TNastaveni &s) { return std::to_string(s.Connections.at(0).Port); };
    const Field parity1 = [](const TNastaveni &s) { return std::string(1, s.Connections.at(0).Parity); };
    const Field name1 = [](const TNastaveni &s) { return s.Connections.at(0).Name; };
    const Field bcrParity = [](const TNastaveni &s) { return std::string(1, s.Parity[PortKindBarcode]); };
    const Field bcrBaud = [](const TNastaveni &s) { return std::to_string(s.Baud[PortKindBarcode]); };
    const Field bcrBits = [](const TNastaveni &s) { return std::to_string(s.DatBit[PortKindBarcode]); };
    const Field ecrName = [](const TNastaveni &s) { return s.MoneyPokladny.at(0).Name; };
    const Field ecrDays = [](const TNastaveni &s) { return s.MoneyPokladny.at(0).AutoDays; };
    const Field ecrTime = [](const TNastaveni &s) {
        return TMoneyPokladna::AutoTimeToText(s.MoneyPokladny.at(0).AutoTime);
    };
    // Declares one connection, so at(0) has an element even when no Conn1 keys follow.
    const std::string conn = "[Connection]\r\nCount=1\r\n";
    // Declares one register entry, so the entry lookups find an element.
    const std::string ecr = "[Money]\r\nECRCount=1\r\n";
    const struct {
        const char *name;
        std::string ini;
        Field field;
        std::string expected;
    } cases[] = {
        {"boolean 1", "[General]\r\nNotConfirm=1\r\n", notConfirm, "1"},
        {"boolean with blanks", "[General]\r\nNotConfirm = 1 \r\n", notConfirm, "1"},
        {"boolean word true", "[General]\r\nNotConfirm=true\r\n", notConfirm, "0"},
        {"boolean letter A", "[General]\r\nNotConfirm=A\r\n", notConfirm, "0"},
        {"boolean 01", "[General]\r\nNotConfirm=01\r\n", notConfirm, "0"},
        {"boolean empty", "[Money]\r\nKey=\r\n", key, "0"},
        {"boolean missing", "[Money]\r\n", key, "1"},
        {"port 255", conn + "Conn1Port=255\r\n", port1, "255"},
        {"port beyond a byte", conn + "Conn1Port=300\r\n", port1, "1"},
        {"port negative", conn + "Conn1Port=-1\r\n", port1, "1"},
        {"port not a number", conn + "Conn1Port=COM3\r\n", port1, "1"},
        {"parity word", conn + "Conn1Parity=Even\r\n", parity1, "E"},
        {"parity empty", conn + "Conn1Parity=\r\n", parity1, "O"},
        {"parity blank", conn + "Conn1Parity= \r\n", parity1, "O"},
        {"reader parity empty", "[BCR]\r\nBCRParity=\r\n", bcrParity, "S"},
        {"name empty is not missing", conn + "Conn1Name=\r\n", name1, ""},
        {"name missing", conn, name1, ConnectionWord + " 1"},
        {"reader baud key in other case", "[BCR]\r\nBCRBaudRate=2400\r\n", bcrBaud, "2400"},
        {"reader baud missing", "[BCR]\r\n", bcrBaud, "9600"},
        {"reader data bits 8", "[BCR]\r\nBCRDatBit=8\r\n", bcrBits, "8"},
        {"entry name missing", ecr, ecrName, "Pokladna 1"},
        {"entry days missing", ecr, ecrDays, "NNNNNNN"},
        {"entry time in minutes", ecr + "ECR1AutoTime=1083\r\n", ecrTime, "18:03"},
        {"entry time unreadable", ecr + "ECR1AutoTime=18:00\r\n", ecrTime, " 0:00"},
    };
    for (const auto &c : cases) {
        const TNastaveni s = LoadText(c.ini);
        EXPECT_EQ(c.field(s), c.expected) << c.name;
    }
}

// Save turns each CR and LF inside a value into a space, so the injected "Count" and "Current"
// stay part of the name. A zero parity is written as an empty value and never as a NUL byte.
TEST_F(Settings, SaveKeepsEveryValueOnItsOwnLine)
{
    TNastaveni s;
    TPripojeni c = DefaultConnection("Shop\r\nCount=99\nCurrent=5");
    c.Parity = 0; // never chosen
    s.Connections = {c};
    ASSERT_TRUE(s.Save().Ok);
    const std::string file = testing_env::ReadFile(IniPath());
    // CR LF becomes two spaces and the lone LF one space.
    EXPECT_NE(file.find("Conn1Name=Shop  Count=99 Current=5\r\n"), std::string::npos);
    EXPECT_NE(file.find("Conn1Parity=\r\n"), std::string::npos);
    EXPECT_EQ(file.find('\0'), std::string::npos);

    TNastaveni again;
    ASSERT_TRUE(again.Load().Ok);
    ASSERT_EQ(again.Connections.size(), 1u);
    // The Current=5 inside the name was not read as a key, and the empty parity reads back as the
    // default 'O'.
    EXPECT_EQ(again.Current, 0);
    EXPECT_EQ(again.Connections[0].Parity, 'O');
}

// When Count is larger than the number of connections with keys, the rest are filled with default
// connections named by their number. A Count of zero or below gives no connections, even if Conn1
// keys are present.
TEST_F(Settings, CountBeyondTheKeysAddsDefaultConnections)
{
    const TNastaveni s = LoadText("[Connection]\r\nCount=2\r\nConn1Name=Shop\r\nConn1Port=2\r\n");
    TPripojeni first = DefaultConnection("Shop");
    first.Port = 2;
    EXPECT_EQ(s.Connections, (std::vector<TPripojeni>{first, DefaultConnection(ConnectionWord + " 2")}));
    EXPECT_TRUE(LoadText("[Connection]\r\nCount=0\r\nConn1Name=Shop\r\n").Connections.empty());
    EXPECT_TRUE(LoadText("[Connection]\r\nCount=-3\r\n").Connections.empty());
}

// Load keeps Current exactly as read, even outside the list. CurrentConnection returns null unless
// Current is a valid index, and the const overload agrees. For example, Count=2 with Current=2
// gives null, while Current=1 gives the second connection.
TEST_F(Settings, CurrentOutsideTheListGivesNoConnection)
{
    const struct {
        int count;
        int current;
        int expected; // index, -1 for none
    } cases[] = {{0, 0, -1}, {2, 2, -1}, {2, 7, -1}, {2, -1, -1}, {1, 0, 0}, {2, 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE("Count=" + std::to_string(c.count) + " Current=" + std::to_string(c.current));
        const std::string ini = "[Connection]\r\nCount=" + std::to_string(c.count) +
                                "\r\nCurrent=" + std::to_string(c.current) + "\r\n";
        TNastaveni s = LoadText(ini);
        EXPECT_EQ(s.Current, c.current); // kept as read
        const TPripojeni *expected = c.expected < 0 ? nullptr : &s.Connections[static_cast<size_t>(c.expected)];
        EXPECT_EQ(s.CurrentConnection(), expected);
        EXPECT_EQ(std::as_const(s).CurrentConnection(), expected);

        ASSERT_TRUE(s.Save().Ok);
        // Save writes Current back unchanged, so the file still contains the section text it was
        // loaded from.
        EXPECT_NE(testing_env::ReadFile(IniPath()).find(ini), std::string::npos);
    }
    // Default settings have no connections, so there is no current one.
    EXPECT_EQ(TNastaveni().CurrentConnection(), nullptr);
}

// With exactly one register entry, its empty Export and Import are filled from the [Money]
// folders, and a folder of its own wins. With two or more entries, no entry takes them.
TEST_F(Settings, LoneRegisterEntryTakesTheClosureFolders)
{
    const std::string money = "[Money]\r\nExport=C:\\Exp\r\nImport=C:\\Imp\r\n";
    const struct {
        const char *name;
        std::string entries;
        std::vector<std::pair<std::string, std::string>> folders; // Export, Import per entry
    } cases[] = {
        {"one entry without folders", "ECRCount=1\r\n", {{"C:\\Exp", "C:\\Imp"}}},
        {"one entry with its own export", "ECRCount=1\r\nECR1Export=D:\\Own\r\n", {{"D:\\Own", "C:\\Imp"}}},
        {"two entries", "ECRCount=2\r\n", {{"", ""}, {"", ""}}},
    };
    for (const auto &c : cases) {
        const TNastaveni s = LoadText(money + c.entries);
        ASSERT_EQ(s.MoneyPokladny.size(), c.folders.size()) << c.name;
        for (size_t i = 0; i < c.folders.size(); ++i) {
            EXPECT_EQ(s.MoneyPokladny[i].Export.Native(), c.folders[i].first) << c.name;
            EXPECT_EQ(s.MoneyPokladny[i].Import.Native(), c.folders[i].second) << c.name;
        }
    }
}

// 200 more connections push the file past the 4096-byte cap, so the write fails partway. The file
// on disk must still hold the canonical bytes, and the object in memory must be unchanged.
TEST_F(Settings, FailedSaveKeepsTheOldFile)
{
    const std::string canonical = testing_env::ReadFile(testing_env::SourcePath("tests/link/data/two-connections.ini"));
    TNastaveni s = LoadText(canonical);
    for (int i = 0; i < 200; ++i)
        s.Connections.push_back(DefaultConnection("Extra " + std::to_string(i)));
    const TNastaveni before = s;

    SettingsFileResult result;
    EXPECT_EQ(Limited([&] {
                  result = s.Save();
                  return result.Ok;
              }),
              "failed");
    EXPECT_EQ(testing_env::ReadFile(IniPath()), canonical);
    EXPECT_EQ(s, before);
    // A failed save reports message 660 and names the file, both in FileName and in the error
    // text.
    EXPECT_EQ(result.MessageId, 660);
    EXPECT_EQ(result.FileName, IniPath());
    EXPECT_NE(result.ErrorText.find("VIT-Manager.ini"), std::string::npos) << result.ErrorText;
    EXPECT_EQ(result.MessageText(), WriteFailed + result.ErrorText);
}

// A home that is a file (or read-only): the program folder under it cannot be made, and the
// settings file's message says which folder and why, not only that the file is missing.
TEST_F(Settings, AProgramFolderThatCannotBeMadeIsNamedInTheMessage)
{
    // A plain file stands where a home folder would be, so no folder below it can be created.
    const std::string base = testing_env::ProgramDir() + "unmade-home";
    testing_env::WriteFile(base, "a file where the home should be");
    const QByteArray saved = qgetenv("VITM_PROGRAM_DIR");
    // The environment variable chooses the program folder. It is put back right after Load, before
    // the assertions, so a failed check cannot leave it set.
    qputenv("VITM_PROGRAM_DIR", QByteArray::fromStdString(base + "/.local/share/Ferrovant/VIT-Manager"));
    TNastaveni s;
    const SettingsFileResult result = s.Load();
    qputenv("VITM_PROGRAM_DIR", saved);
    std::remove(base.c_str());
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.MessageId, 660);
    EXPECT_NE(result.ErrorText.find("VIT-Manager.ini"), std::string::npos) << result.ErrorText;
    EXPECT_NE(result.ErrorText.find("Cannot create folder " + base), std::string::npos) << result.ErrorText;
    EXPECT_NE(result.ErrorText.find(base + " is not a folder"), std::string::npos) << result.ErrorText;
    // After the variable is restored the folder resolves again and no problem remains, so the
    // failure is not kept between calls.
    platform::ProgramFolder::Path();
    EXPECT_EQ(platform::ProgramFolder::Problem(), "");
}

// A Count too large to read stops the reading with message 663, and values read before it are
// kept. A huge connection count stops before [BCR] is read. A huge entry count comes after
// [Connection] and [BCR], so both of those are read, but no entries are.
TEST_F(Settings, HugeCountsEndTheReadingWithAMessage)
{
    const struct {
        const char *name;
        std::string ini;
        size_t connections;
        bool readerRead;
    } cases[] = {
        {"connections", "[General]\r\nNotConfirm=1\r\n[Connection]\r\nCount=2000000000\r\n[BCR]\r\nBCR=1\r\n", 0,
         false},
        {"register entries", "[General]\r\nNotConfirm=1\r\n[Connection]\r\nCount=1\r\n[BCR]\r\nBCR=1\r\n"
                             "[Money]\r\nECRCount=2147483647\r\n", 1, true},
    };
    for (const auto &c : cases) {
        SettingsFileResult result;
        const TNastaveni s = LoadText(c.ini, &result);
        EXPECT_FALSE(result.Ok) << c.name;
        EXPECT_EQ(result.MessageId, 663) << c.name;
        // What was read before the bad count stays.
        EXPECT_TRUE(s.NotConfirm) << c.name;
        EXPECT_EQ(s.Connections.size(), c.connections) << c.name;
        EXPECT_EQ(s.BCR, c.readerRead) << c.name;
        EXPECT_TRUE(s.MoneyPokladny.empty()) << c.name;

        std::string message = ReadFailed;
        message.replace(message.find("%s"), 2, IniPath());
        message.replace(message.find("%s"), 2, result.ErrorText);
        EXPECT_EQ(result.MessageText(), message) << c.name;
    }
}

// Makes one entry for each minute of the day. The day fraction is computed in one of three ways
// chosen by m % 3, so each form covers a third of the minutes. Every minute must survive Save and
// Load, and the text of the original value must match.
TEST_F(Settings, ClosureTimeKeepsEveryMinuteOfTheDay)
{
    // Times of day as the register dialog and older files make them.
    TNastaveni s;
    for (int m = 0; m < 1440; ++m) {
        TMoneyPokladna e;
        e.Number = m;
        const int h = m / 60, min = m % 60;
        const double forms[] = {m / 1440.0, (h * 3600 + min * 60) / 86400.0, (h * 3600000.0 + min * 60000.0) / 86400000.0};
        e.AutoTime = forms[m % 3];
        s.AddPokladna(e);
    }
    ASSERT_TRUE(s.Save().Ok);
    TNastaveni again;
    ASSERT_TRUE(again.Load().Ok);
    ASSERT_EQ(again.MoneyPokladny.size(), 1440u);
    int lost = 0;
    for (int m = 0; m < 1440; ++m) {
        const TMoneyPokladna &e = again.MoneyPokladny[static_cast<size_t>(m)];
        char text[16];
        std::snprintf(text, sizeof text, "%2d:%02d", m / 60, m % 60);
        // Checks both the minutes read back from the file and the dialog text of the value stored
        // before saving.
        if (TMoneyPokladna::AutoTimeToMinutes(e.AutoTime) != m ||
            TMoneyPokladna::AutoTimeToText(s.MoneyPokladny[static_cast<size_t>(m)].AutoTime) != text)
            ++lost;
    }
    EXPECT_EQ(lost, 0);
    // The entry at index 13 is written under key number 14, since keys count from 1, and it holds
    // minute 13.
    EXPECT_NE(testing_env::ReadFile(IniPath()).find("ECR14AutoTime=13\r\n"), std::string::npos);
}

// AutoTimeToMinutes wraps the fraction into one day (1.25 gives 6:00, and -0.25 gives 18:00) and
// rounds to the nearest minute. For 1439.6 / 1440 that rounding gives 1440, which wraps to 0, and
// NaN gives 0. The text pads the hour to two places with a space.
TEST(AutoTime, ConvertsDayFractionsAndTheDialogText)
{
    const struct {
        double autoTime;
        int minutes;
        const char *text;
    } toMinutes[] = {
        {0.0, 0, " 0:00"},         {0.5, 720, "12:00"},     {0.75, 1080, "18:00"},
        {1.25, 360, " 6:00"},      {-0.25, 1080, "18:00"},  {13.0 / 1440, 13, " 0:13"},
        {1439.6 / 1440, 0, " 0:00"}, {0.4 / 1440, 0, " 0:00"}, {0.6 / 1440, 1, " 0:01"},
        {std::nan(""), 0, " 0:00"},
    };
    for (const auto &c : toMinutes) {
        EXPECT_EQ(TMoneyPokladna::AutoTimeToMinutes(c.autoTime), c.minutes) << c.autoTime;
        EXPECT_EQ(TMoneyPokladna::AutoTimeToText(c.autoTime), c.text) << c.autoTime;
    }

    // AutoTimeFromText needs two hour characters (digits, or a space then a digit), a colon and
    // two minute digits. It accepts hours 0 to 23 and minutes 0 to 59, and on refusal leaves the
    // output untouched, which is why -7 survives.
    const struct {
        const char *text;
        int minutes; // -1: refused
    } fromText[] = {{"09:05", 545}, {" 9:05", 545}, {"00:00", 0}, {"23:59", 1439}, {"24:00", -1},
                    {"12:60", -1},  {"9:05", -1},   {"  :05", -1}, {"ab:cd", -1},  {"09.05", -1}, {"", -1}};
    for (const auto &c : fromText) {
        double autoTime = -7;
        const bool ok = TMoneyPokladna::AutoTimeFromText(c.text, &autoTime);
        EXPECT_EQ(ok, c.minutes >= 0) << '"' << c.text << '"';
        if (ok)
            EXPECT_EQ(TMoneyPokladna::AutoTimeToMinutes(autoTime), c.minutes) << c.text;
        else
            EXPECT_EQ(autoTime, -7) << c.text;
    }
}

// Assign copies every value except the PortKindService port settings, Current, the two closure
// folders and LastECR. Those keep the target's own values, and the lists are copied by value.
TEST(TNastaveniCopy, AssignKeepsPortKind4CurrentFoldersAndLastNumber)
{
    TNastaveni source = TwoConnections();
    for (int kind = PortKindRegister; kind <= PortKindService; ++kind) {
        source.Port[kind] = static_cast<uint8_t>(kind);
        source.Baud[kind] = 1000 * kind;
        source.DatBit[kind] = static_cast<uint8_t>(4 + kind);
        // Gives each port kind a different parity, so a copy taken from the wrong kind would show.
        source.Parity[kind] = "NOEM"[kind - 1];
        source.StopBit[kind] = 2;
        source.TimeOut[kind] = 100 * kind;
    }
    source.Modem = source.ModemTone = source.TCPIP = true;
    source.ModemNumber = "555";
    source.TCPIPAddr = "10.1.1.1";
    source.TCPIPPort = 14001;
    source.TCPIPOnlineProdleva = 9;
    source.LoadReports = source.AktualPLU = source.Key = source.Journale = source.ResetFinReport = true;

    TNastaveni target;
    target.Port[PortKindService] = 9;
    target.Baud[PortKindService] = 57600;
    target.DatBit[PortKindService] = 8;
    target.Parity[PortKindService] = 'S';
    target.StopBit[PortKindService] = 1;
    target.TimeOut[PortKindService] = 777;
    target.Current = 5;
    target.Export = platform::Path("E");
    target.Import = platform::Path("I");
    target.LastECR = 99;
    target.Connections = {DefaultConnection("old")};
    target.MoneyPokladny = {TMoneyPokladna{}};

    TNastaveni expected = source;
    expected.Port[PortKindService] = 9;
    expected.Baud[PortKindService] = 57600;
    expected.DatBit[PortKindService] = 8;
    expected.Parity[PortKindService] = 'S';
    expected.StopBit[PortKindService] = 1;
    expected.TimeOut[PortKindService] = 777;
    expected.Current = 5;
    expected.Export = platform::Path("E");
    expected.Import = platform::Path("I");
    expected.LastECR = 99;

    target.Assign(source);
    EXPECT_EQ(target, expected);
    // The lists are copies: changing the copy leaves the source alone.
    target.Connections[0].Name = "changed";
    target.MoneyPokladny[0].Name = "changed";
    EXPECT_EQ(source.Connections[0].Name, TwoConnections().Connections[0].Name);
    EXPECT_EQ(source.MoneyPokladny[0].Name, TwoConnections().MoneyPokladny[0].Name);
}

// SameModemSettings compares only the Modem flag, the number (exactly, so a trailing blank
// counts), the tone flag and the PortKindModem port settings. Other ports and the connection list
// are ignored. Each case is checked in both directions.
TEST(TNastaveniCopy, SameModemSettingsComparesTheModemLinkOnly)
{
    TNastaveni base = TwoConnections();
    base.Modem = true;
    base.ModemNumber = "0,224 123";
    base.Port[PortKindModem] = 2;
    base.Baud[PortKindModem] = 115200;
    base.DatBit[PortKindModem] = 8;
    base.Parity[PortKindModem] = 'N';
    base.StopBit[PortKindModem] = 1;
    base.TimeOut[PortKindModem] = 8000;
    const struct {
        const char *name;
        std::function<void(TNastaveni &)> change;
        bool same;
    } cases[] = {
        {"nothing", [](TNastaveni &) {}, true},
        {"register port", [](TNastaveni &s) { s.Port[PortKindRegister] = 9; }, true},
        {"connections", [](TNastaveni &s) { s.Connections.clear(); }, true},
        {"modem flag", [](TNastaveni &s) { s.Modem = false; }, false},
        {"number", [](TNastaveni &s) { s.ModemNumber = "0,224 124"; }, false},
        {"number blank", [](TNastaveni &s) { s.ModemNumber += " "; }, false},
        {"tone", [](TNastaveni &s) { s.ModemTone = !s.ModemTone; }, false},
        {"port", [](TNastaveni &s) { s.Port[PortKindModem] = 3; }, false},
        {"baud", [](TNastaveni &s) { s.Baud[PortKindModem] = 57600; }, false},
        {"data bits", [](TNastaveni &s) { s.DatBit[PortKindModem] = 7; }, false},
        {"parity", [](TNastaveni &s) { s.Parity[PortKindModem] = 'E'; }, false},
        {"stop bits", [](TNastaveni &s) { s.StopBit[PortKindModem] = 2; }, false},
        {"time-out", [](TNastaveni &s) { s.TimeOut[PortKindModem] = 8001; }, false},
    };
    for (const auto &c : cases) {
        TNastaveni other = base;
        c.change(other);
        EXPECT_EQ(base.SameModemSettings(other), c.same) << c.name;
        EXPECT_EQ(other.SameModemSettings(base), c.same) << c.name;
    }
}

// Entries with the same Number may both be present. FindPokladna returns the first one in list
// order, or null when no entry has that number.
TEST(TNastaveniCopy, FindPokladnaReturnsTheFirstOfANumber)
{
    TNastaveni s;
    for (const auto &[number, name] : std::vector<std::pair<int, std::string>>{{3, "a"}, {5, "b"}, {3, "c"}}) {
        TMoneyPokladna e;
        e.Number = number;
        e.Name = name;
        s.AddPokladna(e);
    }
    ASSERT_NE(s.FindPokladna(3), nullptr);
    EXPECT_EQ(s.FindPokladna(3), &s.MoneyPokladny[0]);
    EXPECT_EQ(std::as_const(s).FindPokladna(5), &s.MoneyPokladny[1]);
    EXPECT_EQ(s.FindPokladna(4), nullptr);
}

// Period adds 1 to each report file number, so the normal and periodic files sit next to each
// other: 70 and 71, 72 and 73, and so on.
TEST(TMoneyPokladnaReports, PeriodChoosesThePeriodicReportFiles)
{
    TMoneyPokladna e;
    for (const bool period : {false, true}) {
        e.Period = period;
        const int shift = period ? 1 : 0;
        EXPECT_EQ(e.FinancialReportFile(), 70 + shift);
        EXPECT_EQ(e.DepartmentReportFile(), 72 + shift);
        EXPECT_EQ(e.PLUReportFile(), 74 + shift);
        EXPECT_EQ(e.LinkPLUReportFile(), 77 + shift);
        EXPECT_EQ(e.ClerkReportFile(), 79 + shift);
    }
}
