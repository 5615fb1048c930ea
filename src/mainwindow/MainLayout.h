#pragma once

#include <QRect>
#include <QSize>

#include "widgets/ScreenPlacement.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class Registry;
}

// What the layout defaults depend on: the primary screen, its pixels per inch and the sizes of
// the two online windows whose default places follow from their own size.
struct LayoutScreen {
    int Width = 1280;
    int Height = 1024;
    double Dpi = 96;
    QRect Available;           // the screen's usable area; empty = the whole screen
    // The usable areas of the other screens: stored bounds whose centre lies on one of them are
    // kept on that screen.
    std::vector<QRect> OtherAreas;
    // What the window manager adds around the main window (title bar, borders).
    QMargins Frame = widgets::FrameAllowance();
    QSize FinOLSize{300, 200}; // financial online window
    QSize PluOLSize{300, 200}; // PLU online window

    // Pixels per tenth of a millimetre: keyboard sizes are given in tenths of a millimetre.
    double ZoomScale() const { return Dpi / 254.0; }
};

// A default place of the financial or PLU online window: the window's lower right corner 30 and
// 60 pixels inside the screen's. A coordinate not stored follows the window's size, known only
// once the window is made.
struct SizedPlace {
    bool X = false; // the x coordinate was not stored
    bool Y = false;
    QSize Screen;
    bool Any() const { return X || Y; }
    // place with the coordinates that were not stored put for a window of size.
    QPoint For(QPoint place, QSize window) const;
};

// The main window's layout as the registry section "Ver2" keeps it: read once after all windows
// exist, written when the main window closes.
struct MainLayout {
    enum class WindowState { Normal, Minimized, Maximized };

    WindowState State = WindowState::Normal;
    QRect Bounds;               // normal (not minimised or maximised) bounds
    int TreeWidth = 200;        // "Strom"
    double KlavScale = 0;       // "KlavLupa" / 10000
    int HelpMemoWidth = 0;      // "Napoveda", written only
    QPoint FinOL;               // "FinOLX", "FinOLY"
    QRect ZurnalOL;             // "ZurnalOLX/Y/W/H"
    QPoint PluOL;               // "PluOLX", "PluOLY"
    // What of FinOL and PluOL was not stored: put from the sizes of LayoutScreen, and again
    // from the window's own once it is made; not written while so.
    SizedPlace FinOLDefault;
    SizedPlace PluOLDefault;
    QRect StolyOL;              // "StolyOLX/Y/W/H"
    bool ZurnalSifra = false;
    int ZurnalTiskPismo = 0;    // read here, written by journal printing
    std::array<int, 5> SklDefWidths{};  // stock-card definition grid, columns 0..4
    std::array<int, 10> SklSezWidths{}; // stock list grid, columns 0..9
    int SkladTrideni = 0;
    int SkladNacteni = 0;

    // Every value with its default when missing, unreadable or (keyboard scale) not positive.
    static MainLayout Read(const platform::Registry &registry, const LayoutScreen &screen);
    // Writes the values of the window close, in their order.
    void Write(platform::Registry &registry) const;

    // Registry value names of the stock-definition grid's columns: 3 and 4 swap places.
    static std::string SklDefValueName(int column);
    // Bounds moved (and if need be shrunk) into the usable screen area.
    static QRect FitInside(const QRect &bounds, const QRect &available);
    // The stored bounds of the window's inside placed on the screen they were on (the primary
    // screen when that one is gone) with the frame around them: moved, and shrunk where they
    // came from a larger screen, so that the title bar and every border are on the screen.
    static QRect FitOnScreen(const QRect &bounds, const LayoutScreen &screen);
    static std::string StateName(WindowState state);
};
