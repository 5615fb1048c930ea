/*
 * Picks and opens the port for the firmware upload, the memory dump and the raw file send.
 * ChooseKind either keeps the register port kind or rewrites the service kind's entries in
 * settings from the register's COM port. Open calls ChooseKind, then opens the port. Any
 * std::exception from opening is logged and becomes EKomError 9.
 */
#include "link/ServiceLink.h"

#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "model/text/AppLog.h"
#include "model/text/EKomError.h"

namespace {

// Exact model-name match, case included; any other spelling sends the firmware over the serial
// service link.
bool TakesFirmwareOverTcp(const std::string &modelName)
{
    return modelName == "ECR 707T/707TF" || modelName == "ECR 708T/708TF" || modelName == "ECR 702T/702TF";
}

// Copies the register link's COM port and forces 8 data bits, no parity, 1 stop bit and a timeout
// of 6000. Only the baud rate differs between callers.
void SetServiceEntries(TNastaveni &settings, int baud)
{
    settings.Port[PortKindService] = settings.Port[PortKindRegister];
    settings.Baud[PortKindService] = baud;
    settings.DatBit[PortKindService] = 8;
    settings.Parity[PortKindService] = 'N';
    settings.StopBit[PortKindService] = 1;
    settings.TimeOut[PortKindService] = 6000;
}

} // namespace

// The settings are changed only when the service kind is returned. The register kind leaves them
// as they were.
int ServiceLink::ChooseKind(TNastaveni &settings, Command command, const std::string &modelName)
{
    switch (command) {
    case Command::MemoryDump:
        return PortKindRegister;
    case Command::Firmware:
        if (settings.TCPIP && TakesFirmwareOverTcp(modelName))
            return PortKindRegister;
        SetServiceEntries(settings, 38400);
        return PortKindService;
    case Command::RawSend:
        if (settings.TCPIP)
            return PortKindRegister;
        SetServiceEntries(settings, 115200);
        return PortKindService;
    }
    // Reached only for a Command value outside the three cases.
    return PortKindRegister;
}

void ServiceLink::Open(TPort &port, TNastaveni &settings, Command command, const std::string &modelName)
{
    const int kind = ChooseKind(settings, command, modelName);
    try {
        port.Open(settings, kind);
    } catch (const std::exception &e) {
        WriteCommLog(std::string("ERROR open: ") + e.what());
        // The caller sees only error 9; the exception text goes to the comm log.
        throw EKomError(9);
    }
    port.Flush();
}
