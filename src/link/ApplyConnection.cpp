/*
 * Copies one stored connection into the settings and sets the Modem and TCPIP flags so that only
 * one link kind is active.
 */
#include "link/ApplyConnection.h"

#include "link/TNastaveni.h"
#include "link/TPripojeni.h"

void ApplyConnection(TNastaveni &s, const TPripojeni &c)
{
    // Returns early, so every serial slot stays as it was; the TCP/IP time-out is kept in the
    // register slot.
    if (c.TCPIP) {
        s.Modem = false;
        s.TCPIP = true;
        s.TCPIPAddr = c.TCPIPAddr;
        s.TCPIPPort = c.TCPIPPort;
        s.TCPIPOnlineProdleva = c.TCPIPOnlineProdleva;
        s.TimeOut[PortKindRegister] = c.TimeOut;
        return;
    }
    const int kind = c.Modem ? PortKindModem : PortKindRegister;
    s.Modem = c.Modem;
    s.TCPIP = false;
    if (c.Modem) {
        s.ModemNumber = c.ModemNumber;
        s.ModemTone = c.ModemTone;
    }
    s.Port[kind] = c.Port;
    s.Baud[kind] = c.BaudRate;
    s.DatBit[kind] = c.DatBit;
    s.Parity[kind] = c.Parity;
    s.StopBit[kind] = c.StopBit;
    s.TimeOut[kind] = c.TimeOut;
}
