#pragma once

#include "link/SerialDeviceChoice.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

namespace widgets {
struct WindowTexts;
}

// The device chooser beside COMEdit: lists the serial devices present (SerialDeviceChoice)
// and, on OK, stores the chosen one for the COM number. The caller fills it and shows it.
class TSerialDeviceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSerialDeviceDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

    // Before showing: the COM number and the devices present.
    void Prepare(const SerialDeviceChoice &choice);
    // The chosen row stored for the COM number; false when nothing was chosen.
    bool OKButtonClick();

    // A device line as a label shows it: it may break after the separators of the path, so
    // that a long stable name takes a second line instead of widening the window.
    static QString BreakableLine(const std::string &line);

    // Shows the window modally; tests answer it instead of a person.
    std::function<int(QDialog &)> RunModal;
    int Run();

    QLabel *PromptLabel;
    QTableWidget *DeviceGrid;
    QPushButton *OKButton;
    QPushButton *StornoButton;

private:
    std::unique_ptr<SerialDeviceChoice> m_choice;
};
