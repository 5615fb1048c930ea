/*
 * Builds the chooser's rows from the devices present, one row per device, in their order. Each row
 * holds the stored path and its text, a description and a USB identity. The row whose device the
 * COM number means now is marked as current. Choose stores a row's path for the COM number.
 * Prompt, ColumnCaptions and DeviceLine give the chooser's texts.
 */
#include "link/SerialDeviceChoice.h"

#include "link/SerialDeviceTexts.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"

using platform::SerialDevice;
using platform::SerialDevices;

SerialDeviceChoice::SerialDeviceChoice(int com, const std::vector<SerialDevice> &present) : m_com(com)
{
    // current is compared by address below, so it matches only an element of present itself. When
    // nothing is found, m_current stays -1.
    const SerialDevice *current = SerialDevices::Find(present, SerialDevices::DeviceOfCom(com));
    for (const SerialDevice &d : present) {
        Row row;
        row.Path = d.PreferredPath();
        row.Device = SerialDeviceTexts::PathText(row.Path);
        const std::string said = d.kind == SerialDevice::Kind::BuiltIn ? LoadLangString(BuiltInStringId)
                                                                       : platform::FromUtf8(d.Description);
        // With a description X and a kernel name Y the text is "X (Y)". With no description it is
        // Y alone.
        row.Description = said.empty() ? d.Name : said + " (" + d.Name + ")";
        row.UsbIdentity = d.UsbId;
        // The serial gets a comma only when a USB id stands before it.
        if (!d.Serial.empty())
            row.UsbIdentity += (row.UsbIdentity.empty() ? "" : ", ") + platform::FromUtf8(d.Serial);
        if (&d == current)
            m_current = static_cast<int>(m_rows.size());
        m_rows.push_back(std::move(row));
    }
}

std::string SerialDeviceChoice::Prompt() const
{
    if (m_rows.empty())
        return LoadLangString(NoneStringId);
    return FillPlaceholders(LoadLangString(PromptStringId), {"COM" + std::to_string(m_com)});
}

std::vector<std::string> SerialDeviceChoice::ColumnCaptions() const
{
    std::vector<std::string> captions;
    const std::string all = LoadLangString(ColumnsStringId);
    size_t start = 0;
    for (;;) {
        const size_t bar = all.find('|', start);
        // The captions are split at '|': "a|b|c" gives three. A text without a bar gives one
        // caption, and a trailing bar gives an empty last caption.
        captions.push_back(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return captions;
        start = bar + 1;
    }
}

bool SerialDeviceChoice::Choose(int row) const
{
    // A negative row or one past the end stores nothing.
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    SerialDevices::StoreDevice(m_com, m_rows[static_cast<size_t>(row)].Path);
    return true;
}

std::string SerialDeviceChoice::DeviceLine(int com)
{
    const platform::Path device = SerialDevices::DeviceOfCom(com);
    const bool present = SerialDevices::IsPresent(device);
    // mayOpen is passed as true for an absent device. The line then shows the disconnected text
    // whatever the permission is.
    return SerialDeviceTexts::DeviceLine(com, device, present, !present || SerialDevices::MayOpen(device));
}
