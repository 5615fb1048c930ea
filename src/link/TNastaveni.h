#pragma once

#include "link/TMoneyPokladna.h"
#include "link/TPripojeni.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

// The four kinds of port the settings configure; the per-kind fields of TNastaveni are
// indexed by these numbers.
enum PortKind : int {
    PortKindRegister = 1, // register link
    PortKindBarcode = 2,  // barcode reader
    PortKindModem = 3,    // modem
    PortKindService = 4,  // service link for firmware loading (filled from kind 1 before use)
};

// A per-kind value, indexed 1..4 by PortKind.
template <typename T>
struct PortKindArray {
    std::array<T, 4> values{};
    T &operator[](int kind)
    {
        assert(kind >= 1 && kind <= 4);
        return values[static_cast<size_t>(kind - 1)];
    }
    const T &operator[](int kind) const
    {
        assert(kind >= 1 && kind <= 4);
        return values[static_cast<size_t>(kind - 1)];
    }
    bool operator==(const PortKindArray &) const = default;
};

// Outcome of reading or writing the settings file. The window shows MessageText() in a box:
// a read failure (MessageId 663) titled with the product name, a write failure
// (MessageId 660) titled with the main window's title.
struct SettingsFileResult {
    bool Ok = true;
    int MessageId = 0;      // 663 reading, 660 writing, 0 when Ok
    std::string FileName;   // the settings file (UTF-8 path)
    std::string ErrorText;  // the cause, code page 1250
    // The full message in the current language, code page 1250.
    std::string MessageText() const;
};

// The program's settings: the serial parameters of each kind of port, the active link, the
// named connections, the general transfer options, the barcode reader and the register
// entries with the closure and accounting options. The main window owns the live object
// for the whole run; dialogs, modem links and the register search work on copies. The
// settings live in the INI file beside the program (IniFileName()).
class TNastaveni {
public:
    // Per-kind port parameters, index PortKind 1..4.
    PortKindArray<uint8_t> Port;     // COM port number
    PortKindArray<int32_t> Baud;
    PortKindArray<uint8_t> DatBit;   // 5..8
    PortKindArray<char> Parity;      // 'N' none, 'O' odd, 'E' even, 'M' mark, 'S' space
    PortKindArray<uint8_t> StopBit;  // 1 or 2
    PortKindArray<int32_t> TimeOut;  // answer time-out, ms

    bool IRC = false;                // the registers sit in an IRC network
    // The active link; filled from the current connection, not stored in the file.
    bool Modem = false;
    std::string ModemNumber;
    bool ModemTone = false;
    bool TCPIP = false;
    std::string TCPIPAddr;
    int32_t TCPIPPort = 0;
    int32_t TCPIPOnlineProdleva = 0; // ms to wait after a TCP/IP link is closed

    bool NotConfirm = false;         // start a transfer without asking
    bool LoadReports = false;        // receive-all also reads all reports
    bool LoadSystem = false;         // receive-all also reads the system files
    bool SendSystem = false;         // send-all also sends the system files
    bool AktualPLU = false;          // after a PLU update, do not offer to read the PLU back
    bool Overflow = false;           // show the register's OVERFLOW error
    bool Registry = false;           // pages of files 13, 18, 19 also show their plain grid
    bool BCR = false;                // a barcode reader is connected
    bool BCRRTS = false;             // RTS/CTS flow control on the reader's port
    // Pause in ms before every write to a port; the command line's "/SST=" sets it at start,
    // the file does not keep it. Every port copies it at Open, as its time-outs.
    int32_t PortWritePause = 1;

    std::vector<TPripojeni> Connections;
    int32_t Current = 0;             // index into Connections, as read; see CurrentConnection()

    // Accounting folders a lone register entry takes over (code page 1250 in the file, as the
    // folders of the register entries).
    platform::Path Export;
    platform::Path Import;
    bool Key = false;                // closure: the key must be in the OFF position
    bool Tracks = false;             // closure: all tables must be closed
    bool Journale = false;           // closure: read the electronic journal
    bool ResetJournale = false;      // closure: reset the electronic journal
    bool ResetFinReport = false;     // closure: reset the financial report
    bool Detail = false;             // closure: show the transfer details
    int32_t DobZarMode = 0;          // use of the accounting goods field DOBZAR, 0..2
    int32_t LastECR = 0;             // highest register number given so far
    // Register entries in list order; each is listed under its Number.
    std::vector<TMoneyPokladna> MoneyPokladny;

    // A new object has every number 0 (but the write pause, 1 ms), every text empty, every
    // flag false, no lists.
    TNastaveni() = default;

    // The settings file: the program folder and the executable's base name with ".ini".
    static std::string IniFileName();

    // Fills the object from the settings file. Without a file, takes the old registry values
    // over once and writes the file (the result then reports a failed write). A read error
    // ends the reading; what was read before it stays.
    SettingsFileResult Load();
    // Writes the whole settings file. On failure the previous file stays as it was.
    SettingsFileResult Save() const;
    // Reads the settings an older version kept in the registry (Load calls it).
    void LoadFromRegistry();

    // Copies ports of kinds 1..3, the flags, the active link, the closure options and both
    // lists. Port kind 4, Current, Export, Import and LastECR keep this object's values.
    void Assign(const TNastaveni &source);
    // True when the modem link and the kind-3 port parameters are the same.
    bool SameModemSettings(const TNastaveni &other) const;
    // First register entry with that number, nullptr when none.
    TMoneyPokladna *FindPokladna(int32_t number);
    const TMoneyPokladna *FindPokladna(int32_t number) const;
    // The connection at Current; nullptr when Current lies outside Connections (also when
    // there is no connection). A caller that gets nullptr refuses the transfer.
    TPripojeni *CurrentConnection();
    const TPripojeni *CurrentConnection() const;
    // Appends a register entry (listed under its number).
    void AddPokladna(const TMoneyPokladna &entry);

    bool operator==(const TNastaveni &) const = default;

private:
    // A lone register entry takes the [Money] folders it lacks.
    void LoneEntryTakesFolders();
};

// "1" for true, "0" for false: every boolean of the settings file.
std::string BoolToIniStr(bool flag);
