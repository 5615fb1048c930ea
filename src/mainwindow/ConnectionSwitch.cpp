#include "mainwindow/ConnectionSwitch.h"

#include "link/ApplyConnection.h"
#include "link/TNastaveni.h"

ConnectionSwitch::Result ConnectionSwitch::Apply(TNastaveni &s)
{
    Result result;
    const TPripojeni *c = s.CurrentConnection();
    if (!c)
        return result;
    result.SelectedIndex = s.Current;
    ApplyConnection(s, *c);
    if (c->TCPIP)
        return result;
    result.BarcodePortConflict = s.BCR && c->Port == s.Port[PortKindBarcode];
    return result;
}
