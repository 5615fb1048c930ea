#pragma once

class QLabel;
class QPushButton;
class QWidget;
class TSerialDeviceDialog;

// The device line of a port panel: a label saying which device a COM number means on this
// computer and whether it is there, and a button that opens the chooser of the devices present.
// The button and the label are children of the panel; the chooser, made when first used, is a
// child of the owner window.
class SerialDeviceLine {
public:
    SerialDeviceLine(QWidget &panel, QWidget &owner);

    // The line for port; empty for no valid number (below 1).
    void Show(int port);
    // The chooser for port (nothing for no valid number); the line then shows the choice.
    void Choose(int port);
    TSerialDeviceDialog &Chooser();

    QPushButton *Button;
    QLabel *Label;

private:
    QWidget &m_owner;
    TSerialDeviceDialog *m_chooser = nullptr;
};
