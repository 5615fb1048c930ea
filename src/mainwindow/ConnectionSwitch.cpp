#include "mainwindow/ConnectionSwitch.h"

#include "link/TNastaveni.h"

ConnectionSwitch::Result ConnectionSwitch::Apply(TNastaveni &s)
{
    Result result;
    const TPripojeni *c = s.CurrentConnection();
    if (!c)
        return result;
    result.SelectedIndex = s.Current;
    if (c->TCPIP) {
        s.Modem = false;
        s.TCPIP = true;
        s.TCPIPAddr = c->TCPIPAddr;
        s.TCPIPPort = c->TCPIPPort;
        s.TCPIPOnlineProdleva = c->TCPIPOnlineProdleva;
        s.TimeOut[PortKindRegister] = c->TimeOut;
        return result;
    }
    const int kind = c->Modem ? PortKindModem : PortKindRegister;
    s.Modem = c->Modem;
    s.TCPIP = false;
    if (c->Modem) {
        s.ModemNumber = c->ModemNumber;
        s.ModemTone = c->ModemTone;
    }
    s.Port[kind] = c->Port;
    s.Baud[kind] = c->BaudRate;
    s.DatBit[kind] = c->DatBit;
    s.Parity[kind] = c->Parity;
    s.StopBit[kind] = c->StopBit;
    s.TimeOut[kind] = c->TimeOut;
    result.BarcodePortConflict = s.BCR && c->Port == s.Port[PortKindBarcode];
    return result;
}
