#pragma once

#include "platform/Path.h"
#include "platform/SerialDevices.h"

#include <string>
#include <vector>

// What the device chooser of the register and connection windows lists and does: the serial
// devices present, each with its description and USB identity, the one the COM number means
// now, and the choice, which stores the chosen device (its stable name when it has one, so
// that the choice survives plugging the adapter in again) for that COM number. Texts are code
// page 1250 in the user's language.
class SerialDeviceChoice {
public:
    static constexpr int PromptStringId = 1318;
    static constexpr int ColumnsStringId = 1319;
    static constexpr int BuiltInStringId = 1320;
    static constexpr int NoneStringId = 1321;

    struct Row {
        std::string Device;      // the path that will be stored
        std::string Description; // what the device says it is, and its kernel name
        std::string UsbIdentity; // "0403:6001, A50285BI"; empty off USB
        platform::Path Path;
    };

    SerialDeviceChoice(int com, const std::vector<platform::SerialDevice> &present);

    int Com() const { return m_com; }
    const std::vector<Row> &Rows() const { return m_rows; }
    // The row of the device the COM number means now; -1 when none of them.
    int CurrentRow() const { return m_current; }
    // "Vyberte zařízení pro COM3:", or the text saying that no device is there.
    std::string Prompt() const;
    std::vector<std::string> ColumnCaptions() const;

    // Stores the device of row for the COM number; false for a row that is not there.
    bool Choose(int row) const;

    // "COM3 = /dev/serial/by-id/..., připojeno": the device the COM number means and whether
    // it is there now.
    static std::string DeviceLine(int com);

private:
    int m_com;
    std::vector<Row> m_rows;
    int m_current = -1;
};
