#pragma once

#include "platform/Path.h"

#include <array>
#include <string>
#include <vector>

class TMoneyPokladna;
class TPripojeni;

// The fields of the connection window as texts and list positions, the way the window holds
// them: what the settings window fills in before showing it and reads back after OK. The
// windows themselves only copy these values into their controls and back.
struct LinkFields {
    enum LinkType { Serial = 0, Modem = 1, Tcpip = 2 };

    std::string Name;
    int IRC = 0;                   // network id, 0..255 (the up-down)
    int Link = Serial;             // TypKomCombo index
    std::string PortText = "COM1"; // COMEdit
    int BaudIndex = -1;            // RychlostCombo; -1 nothing selected
    int DatBitIndex = -1;          // DatBituCombo
    int ParityIndex = -1;          // ParitaCombo: 0 E, 1 O, 2 N, 3 M, 4 S
    int StopBitIndex = -1;         // StopBitCombo
    std::string TimeOutText;       // TimeOutEdit (serial and modem), ms
    std::string ModemNumber;       // ModemCisloEdit
    bool Tone = false;             // TonRadio
    bool Pulse = false;            // PulzRadio
    std::string IPAddress;         // IPAdresaEdit
    std::string IPPortText;        // IPPortEdit
    std::string IPTimeOutText;     // IPTimeOutEdit, ms
    std::string OnlineDelayText;   // IPOnlineProdlevaEdit

    // A new connection: COM1, 38400 baud, 8 data bits, odd parity, 1 stop bit, 4000 ms for
    // both time-outs, online delay 2, everything else empty or clear.
    static LinkFields ForNewConnection();
    // An existing connection: link type 2 for TCP/IP, else 1 for a modem, else 0; both
    // time-out fields from its one time-out; tone or pulse marked by its dialling mode.
    static LinkFields FromConnection(const TPripojeni &connection);
    // Writes the fields into connection: the time-out from the IP field on a TCP/IP link,
    // from the serial field otherwise; numbers that are not numeric become 0; a port text
    // that is not a valid COM port leaves the port 0 (the windows refuse OK before that).
    void ToConnection(TPripojeni &connection) const;
};

// The register window: the link fields and the fields of a register entry.
struct RegisterFields : LinkFields {
    std::string NumberText;       // CisloEdit
    bool NumberEditable = true;   // editable on Add (window colour), read-only otherwise
    int ModelIndex = -1;          // TypCombo, -1 no model chosen
    bool Fiskal = false;          // FiskalCheck
    platform::Path ExportFolder;  // ExportMoneyEdit
    platform::Path ImportFolder;  // ImportMoneyEdit
    bool LongNames = false;       // DlouheNazvyCheck
    bool BigChars = false;        // VelkePismoCheck
    bool NotRewrite = false;      // ZakazPrepisCheck
    bool Period = false;          // PeriodickeCheck
    bool StockRewritePLU = false; // SkladPrepisPLUCheck
    bool StockActualPLU = false;  // SkladAktualPLUCheck
    std::array<bool, 7> Days{};   // Den1Check..Den7Check, Monday..Sunday
    std::string TimeText = "00:00"; // CasEdit "HH:MM", the first hour digit may be a blank

    // The visible model list (TypCombo) and the model codes stored for each item (TypKodCombo).
    static const std::vector<std::string> &ModelNames();
    static const std::vector<std::string> &ModelCodes();

    // A new entry numbered lastEcr + 1, the link defaults of a new connection, no model, no
    // folders, no weekday, "00:00".
    static RegisterFields ForNewRegister(int lastEcr);
    // An existing entry; the number read-only, the time as " H:MM".
    static RegisterFields FromRegister(const TMoneyPokladna &entry);
    // The register number typed; false when it is empty or not a number the entry can hold.
    bool Number(int *number) const;
    // Writes the fields into entry (the number only when it is editable); a closure time that
    // is not a valid time of day leaves AutoTime as it was.
    void ToRegister(TMoneyPokladna &entry) const;
};
