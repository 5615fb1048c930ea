#pragma once

#include "link/LinkFields.h"
#include "link/TMoneyPokladna.h"
#include "link/TPripojeni.h"

#include <cstdint>
#include <string>

// Settings a test starts from, with plain values in every field the windows and the settings
// file show; each test then changes only what it is about.

// A serial connection: COM port, 8 data bits, no parity, 1 stop bit.
inline TPripojeni SampleConnection(const std::string &name, int port, int baudRate = 9600, int timeOut = 2000)
{
    TPripojeni c;
    c.Name = name;
    c.Port = static_cast<std::uint8_t>(port);
    c.BaudRate = baudRate;
    c.DatBit = 8;
    c.Parity = 'N';
    c.StopBit = 1;
    c.TimeOut = timeOut;
    return c;
}

// A register of the closures list with its accounting folders and no day of automatic closure.
inline TMoneyPokladna SampleRegister(int number, const std::string &name, const std::string &exportFolder = {},
                                     const std::string &importFolder = {})
{
    TMoneyPokladna e;
    e.Number = number;
    e.Name = name;
    e.Export = platform::Path(exportFolder);
    e.Import = platform::Path(importFolder);
    e.AutoDays = "NNNNNNN";
    return e;
}

// The register window's fields of a new register (numbered lastEcr + 1) that pass every check:
// a name, a model, a closure time, a modem number, a TCP/IP address and both folders.
inline RegisterFields GoodRegisterFields(int link, int lastEcr = 0)
{
    RegisterFields f = RegisterFields::ForNewRegister(lastEcr);
    f.Name = "Bar";
    f.ModelIndex = 5;
    f.Link = link;
    f.TimeText = " 7:30";
    f.ModemNumber = "0,123 456";
    f.IPAddress = "192.168.1.10";
    f.IPPortText = "14000";
    f.ExportFolder = platform::Path("/srv/money/export");
    f.ImportFolder = platform::Path("/srv/money/import");
    return f;
}
