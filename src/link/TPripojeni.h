#pragma once

#include <cstdint>
#include <string>

// One named connection to a register: how the register link reaches it (serial port,
// modem or TCP/IP). Plain value; TNastaveni::Connections owns the list. Texts are code
// page 1250.
class TPripojeni {
public:
    std::string Name;           // shown in the connection lists
    int32_t IRC = 0;            // network id in an IRC network, 0..255
    uint8_t Port = 0;           // COM port number
    int32_t BaudRate = 0;
    uint8_t DatBit = 0;
    char Parity = 0;            // 'N', 'O', 'E', 'M' or 'S'
    uint8_t StopBit = 0;
    int32_t TimeOut = 0;        // ms, for serial, modem and TCP/IP alike
    bool Modem = false;
    std::string ModemNumber;
    bool ModemTone = false;     // tone dialling; false: pulse
    bool TCPIP = false;         // takes precedence over Modem
    std::string TCPIPAddr;
    int32_t TCPIPPort = 0;
    int32_t TCPIPOnlineProdleva = 0; // ms to wait after the link is closed

    // Copies every field of source.
    void Assign(const TPripojeni &source);

    bool operator==(const TPripojeni &) const = default;
};
