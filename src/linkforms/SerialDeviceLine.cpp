#include "linkforms/SerialDeviceLine.h"

#include "link/SerialDeviceChoice.h"
#include "linkforms/FormControls.h"
#include "linkforms/TSerialDeviceDialog.h"
#include "widgets/NamedWidget.h"

#include <QLabel>
#include <QPushButton>

SerialDeviceLine::SerialDeviceLine(QWidget &panel, QWidget &owner) : m_owner(owner)
{
    Button = widgets::Named<QPushButton>(&panel, "COMDeviceButton");
    Label = linkforms::Caption(&panel, "COMDeviceLabel");
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label->setWordWrap(true);
    // Room for a stable name that takes a second line, so that the window keeps its height.
    Label->setMinimumHeight(2 * Label->fontMetrics().lineSpacing());
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void SerialDeviceLine::Show(int port)
{
    const std::string line = port > 0 ? SerialDeviceChoice::DeviceLine(port) : std::string();
    Label->setText(TSerialDeviceDialog::BreakableLine(line));
}

void SerialDeviceLine::Choose(int port)
{
    if (port < 1)
        return;
    TSerialDeviceDialog &chooser = Chooser();
    // Made once and kept; the language may have changed since.
    chooser.ApplyLanguage();
    chooser.Prepare(SerialDeviceChoice(port, platform::SerialDevices::Present()));
    chooser.Run();
    Show(port);
}

TSerialDeviceDialog &SerialDeviceLine::Chooser()
{
    if (!m_chooser)
        m_chooser = new TSerialDeviceDialog(&m_owner);
    return *m_chooser;
}
