#pragma once

#include <memory>
#include <string>

class TNastaveni;
class TPort;

// Modem states (ModemSession::State).
enum ModemStateCode : int {
    ModemTerminated = 1,
    ModemConnecting = 2,
    ModemConnected = 3,
    ModemLineBusy = 4,
    ModemError = 5,
    ModemTerminating = 6
};

// The program's one modem connection, kept from a successful dial to the hang-up. The program
// owns one and hands it to the modem link that dials and hangs up and to everything that may
// run over the connection (transfers, link tests, closures); while State is ModemConnected
// the transfers use Port with Settings. Destroying it closes a port still open.
class ModemSession {
public:
    ModemSession();
    ~ModemSession();
    ModemSession(const ModemSession &) = delete;
    ModemSession &operator=(const ModemSession &) = delete;

    // Connected with the port still open: a transfer may go over it.
    bool DataLinkUp() const;

    std::unique_ptr<TPort> Port;
    std::unique_ptr<TNastaveni> Settings; // the settings the connection was dialled with
    int State = ModemTerminated;          // ModemStateCode
    std::string EscapeChar = "+";         // until the modem tells another
    int GuardTime = 1000;                 // ms; the escape needs this much silence
    // Why the last dial ended before the modem answered (a port that would not open), CP1250;
    // empty after a dial that got that far. A silent dial tells no one, its caller says it.
    std::string DialFailure;
};
