#pragma once

#include "keyboard/WinColor.h"

#include <optional>

class QWidget;

// The colour dialog of the keyboard windows: Qt's QColorDialog, behind this interface so that
// tests answer it. Colours are Windows colour values (0x00BBGGRR).
class KeyColorChooser {
public:
    virtual ~KeyColorChooser() = default;
    // The colour chosen, or nullopt when the user cancelled.
    virtual std::optional<WinColor> Choose(QWidget *parent, WinColor initial) = 0;
};

// The real one: QColorDialog opened on the initial colour.
class QtKeyColorChooser : public KeyColorChooser {
public:
    std::optional<WinColor> Choose(QWidget *parent, WinColor initial) override;
};
