/*
 * Builds the user texts about a COM number and its device, in code page 1250. These are the path's
 * text, the message for a serial open or use failure, and the line telling what the COM number
 * means and whether it is there. Each one fills the placeholders of a language string with the
 * path, the COM name and, for permission problems, the user and the owning group.
 */
#include "link/SerialDeviceTexts.h"

#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "platform/SerialDevices.h"
#include "platform/Sio.h"

using platform::Path;
using platform::SerialDevices;

namespace {

std::string ComText(int com)
{
    return "COM" + std::to_string(com);
}

} // namespace

std::string SerialDeviceTexts::PathText(const Path &path)
{
    return platform::FromQ(platform::PathToQ(path));
}

std::string SerialDeviceTexts::Problem(int sioCode, bool opening, int com, const Path &device)
{
    const std::string where = PathText(device);
    switch (sioCode) {
    case platform::SioNoPermission: {
        const std::string user = platform::FromUtf8(SerialDevices::UserName());
        const std::string group = platform::FromUtf8(SerialDevices::OwningGroup(device));
        // The permission text takes the user and the group twice each, in this placeholder order.
        return FillPlaceholders(LoadLangString(NoPermissionStringId),
                                {user, where, ComText(com), group, user, group});
    }
    case platform::SioBusy:
        // When opening a COM number this program already holds, the text is empty.
        if (opening && platform::sio_handle(com) >= 0)
            return {}; // open in this program already, which the system's text says
        return FillPlaceholders(LoadLangString(InUseStringId), {where, ComText(com)});
    case platform::SioNotSerial:
        return FillPlaceholders(LoadLangString(NotSerialStringId), {where, ComText(com)});
    case platform::SioNoDevice:
        // The same code reads as not connected when opening and as gone otherwise.
        return FillPlaceholders(LoadLangString(opening ? NotConnectedStringId : GoneStringId),
                                {where, ComText(com)});
    // Any other code gives no text.
    default:
        return {};
    }
}

std::string SerialDeviceTexts::DeviceLine(int com, const Path &device, bool present, bool mayOpen)
{
    // Absence wins over permission; the permission text shows only for a device that is there.
    const int state = !present ? DisconnectedStringId : mayOpen ? ConnectedStringId : NoPermissionLineStringId;
    return ComText(com) + " = " + PathText(device) + ", " + LoadLangString(state);
}
