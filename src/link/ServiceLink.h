#pragma once

#include <string>

class TNastaveni;
class TPort;

// Which port the firmware upload, the memory dump and the raw file send open. The firmware
// goes over TCP only to the models that take it there; the serial service link (port kind 4)
// copies the register link's COM port with fixed line settings, which stay in the settings.
class ServiceLink {
public:
    enum class Command { Firmware, RawSend, MemoryDump };

    // The PortKind to open; for kind 4 the kind-4 entries of settings are written.
    static int ChooseKind(TNastaveni &settings, Command command, const std::string &modelName);
    // ChooseKind, open and flush; a port that does not open raises EKomError 9.
    static void Open(TPort &port, TNastaveni &settings, Command command, const std::string &modelName);
};
