#pragma once

// The keyboard designer's zoom, kept by the main window for the whole run: read from
// "KlavLupa" at start and written there when the window closes.
class IKeyboardZoom {
public:
    virtual ~IKeyboardZoom() = default;

    // Pixels per tenth of a millimetre.
    virtual double KlavZoom() const = 0;
    virtual void SetKlavZoom(double zoom) = 0;
    // True size of the keyboard: the screen's logical pixels per inch / 254 (keyboard sizes are
    // given in tenths of a millimetre).
    virtual double GetZoomScale() const = 0;
};
