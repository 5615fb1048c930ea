/*
 * Opens Qt's colour dialog on a Windows colour and converts back: red in the low byte, blue in the
 * third, the top byte dropped.
 */
#include "keyboardforms/KeyColorChooser.h"

#include <QColorDialog>

std::optional<WinColor> QtKeyColorChooser::Choose(QWidget *parent, WinColor initial)
{
    const QColor start(initial & 255, (initial >> 8) & 255, (initial >> 16) & 255);
    const QColor chosen = QColorDialog::getColor(start, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return static_cast<WinColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}
