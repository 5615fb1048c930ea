#pragma once

#include <QRect>

#include <string>

class ModemSession;
class TManUser;
class TNastaveni;

// What the online windows reach of the main window besides its closure bracket, progress
// display and open file set: the settings, the modem session, the logged-in user, the menu
// ticks, the barcode reader and the screen the window is on. The main window implements it
// once. Texts are code page 1250.
class IOnlineWindowsHost {
public:
    virtual ~IOnlineWindowsHost() = default;

    virtual TNastaveni &Settings() = 0;
    // The polls go over its connection while it is up.
    virtual ModemSession &Modem() = 0;
    virtual const TManUser &User() const = 0;
    // A warning box titled with the window's caption.
    virtual void Warn(const std::string &text) = 0;
    // The tick of online window 1..4's menu item (financial, journal, PLU, tables).
    virtual void SetOnlineMenuChecked(int window, bool checked) = 0;
    // The barcode reader runs while one of its targets (a PLU table, the online PLU window)
    // is in front.
    virtual bool BarcodeTargetReady() const = 0;
    virtual void StartBarcodeReader() = 0;
    virtual void StopBarcodeReader() = 0;
    // The usable area of the screen that holds the main window.
    virtual QRect WorkArea() const = 0;
};
