#pragma once

#include "platform/Path.h"

#include <string>

// What the user reads about a serial device, in the user's language (code page 1250): why
// it cannot be used (no permission, in use, not connected, gone away) and which device a COM
// number means. The port's failures and the register window take their texts from here.
class SerialDeviceTexts {
public:
    static constexpr int NoPermissionStringId = 1310;
    static constexpr int InUseStringId = 1311;
    static constexpr int NotConnectedStringId = 1312;
    static constexpr int GoneStringId = 1313;
    static constexpr int ConnectedStringId = 1314;
    static constexpr int DisconnectedStringId = 1315;
    static constexpr int NotSerialStringId = 1322;
    static constexpr int NoPermissionLineStringId = 1861;

    // The failure of an sio_ call on COM com in the user's words: no permission (with the
    // remedy on Debian: the group that owns the device, then a new login), in use by another
    // program, not connected (opening) or gone away (later), no serial port at all (a file, a
    // FIFO, /dev/null chosen as the device). Empty for any other failure,
    // whose cause the system's text tells.
    static std::string Problem(int sioCode, bool opening, int com, const platform::Path &device);
    // "COM3 = /dev/serial/by-id/usb-FTDI_...-if00-port0, připojeno"; "bez oprávnění" instead
    // where the device is there and the user may not open it.
    static std::string DeviceLine(int com, const platform::Path &device, bool present, bool mayOpen = true);
    // A path inside a text of the windows.
    static std::string PathText(const platform::Path &path);
};
