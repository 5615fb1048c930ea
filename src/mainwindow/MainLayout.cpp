#include "mainwindow/MainLayout.h"
#include "keyboardforms/KeyboardPageLogic.h"

#include "platform/Registry.h"
#include "widgets/ScreenPlacement.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::array<int, 5> kSklDefDefaults{50, 150, 30, 200, 100}; // by value name 0..4
constexpr std::array<int, 10> kSklSezDefaults{80, 150, 30, 90, 90, 90, 90, 90, 90, 120};

} // namespace

std::string MainLayout::SklDefValueName(int column)
{
    const int stored = column == 3 ? 4 : column == 4 ? 3 : column;
    return "SklDefWidth" + std::to_string(stored);
}

std::string MainLayout::StateName(WindowState state)
{
    switch (state) {
    case WindowState::Minimized: return "Mini";
    case WindowState::Maximized: return "Maxi";
    default: return "Normal";
    }
}

QRect MainLayout::FitInside(const QRect &bounds, const QRect &available)
{
    return widgets::FitInside(bounds, available);
}

QRect MainLayout::FitOnScreen(const QRect &bounds, const LayoutScreen &screen)
{
    QRect available = screen.Available.isEmpty() ? QRect(0, 0, screen.Width, screen.Height) : screen.Available;
    for (const QRect &other : screen.OtherAreas)
        if (!available.contains(bounds.center()) && other.contains(bounds.center()))
            available = other;
    return FitInside(bounds.marginsAdded(screen.Frame), available).marginsRemoved(screen.Frame);
}

QPoint SizedPlace::For(QPoint place, QSize window) const
{
    return QPoint(X ? Screen.width() - window.width() - 30 : place.x(), Y ? Screen.height() - window.height() - 60 : place.y());
}

MainLayout MainLayout::Read(const platform::Registry &reg, const LayoutScreen &screen)
{
    MainLayout l;
    const std::string state = reg.ReadString("Stav", "Normal");
    l.State = state == "Mini" ? WindowState::Minimized
            : state == "Maxi" ? WindowState::Maximized
                              : WindowState::Normal;
    l.Bounds = QRect(reg.ReadInteger("X", 30), reg.ReadInteger("Y", 30),
                     reg.ReadInteger("Sirka", screen.Width - 60),
                     reg.ReadInteger("Vyska", screen.Height - 60));
    l.Bounds = FitOnScreen(l.Bounds, screen);

    // A coordinate missing or unreadable follows the window's size.
    const auto sized = [&reg, &screen](const char *x, const char *y, QSize size, QPoint &place,
                                       SizedPlace &defaults) {
        constexpr int none = std::numeric_limits<int>::min();
        const int storedX = reg.ReadInteger(x, none);
        const int storedY = reg.ReadInteger(y, none);
        defaults = {storedX == none, storedY == none, QSize(screen.Width, screen.Height)};
        place = defaults.For(QPoint(storedX, storedY), size);
    };
    sized("FinOLX", "FinOLY", screen.FinOLSize, l.FinOL, l.FinOLDefault);
    const int zw = reg.ReadInteger("ZurnalOLW", 380);
    const int zh = reg.ReadInteger("ZurnalOLH", screen.Height - 120);
    l.ZurnalOL = QRect(reg.ReadInteger("ZurnalOLX", screen.Width - zw - 30),
                       reg.ReadInteger("ZurnalOLY", 60), zw, zh);
    sized("PluOLX", "PluOLY", screen.PluOLSize, l.PluOL, l.PluOLDefault);
    const int sw = reg.ReadInteger("StolyOLW", 300);
    const int sh = reg.ReadInteger("StolyOLH", screen.Height - 120);
    l.StolyOL = QRect(reg.ReadInteger("StolyOLX", screen.Width - sw - 30),
                      reg.ReadInteger("StolyOLY", screen.Height - sh - 60), sw, sh);

    l.ZurnalSifra = reg.ReadBool("ZurnalSifra", false);
    l.TreeWidth = reg.ReadInteger("Strom", 200);
    const int defaultZoom = static_cast<int>(std::lround(screen.ZoomScale() * 10000));
    const int zoom = reg.ReadInteger("KlavLupa", defaultZoom);
    // The designer divides by the scale, and its zoom buttons keep it within their limits.
    l.KlavScale = KeyboardPageLogic::StoredZoomOrDefault(zoom / 10000.0, defaultZoom / 10000.0);
    l.ZurnalTiskPismo = reg.ReadInteger("ZurnalTiskPismo", 0);
    for (int c = 0; c < 5; ++c) {
        const std::string name = SklDefValueName(c);
        l.SklDefWidths[static_cast<size_t>(c)] =
            reg.ReadInteger(name, kSklDefDefaults[static_cast<size_t>(name.back() - '0')]);
    }
    for (int c = 0; c < 10; ++c)
        l.SklSezWidths[static_cast<size_t>(c)] =
            reg.ReadInteger("SklSezWidth" + std::to_string(c), kSklSezDefaults[static_cast<size_t>(c)]);
    l.SkladTrideni = reg.ReadInteger("SkladTrideni", 0);
    l.SkladNacteni = reg.ReadInteger("SkladNacteni", 0);
    return l;
}

void MainLayout::Write(platform::Registry &reg) const
{
    reg.WriteInteger("X", Bounds.x());
    reg.WriteInteger("Y", Bounds.y());
    reg.WriteInteger("Sirka", Bounds.width());
    reg.WriteInteger("Vyska", Bounds.height());
    reg.WriteString("Stav", StateName(State));
    reg.WriteInteger("Strom", TreeWidth);
    reg.WriteInteger("KlavLupa", static_cast<int>(std::lround(KlavScale * 10000)));
    reg.WriteInteger("Napoveda", HelpMemoWidth);
    const auto writePlace = [&reg](const char *x, const char *y, QPoint place, const SizedPlace &defaults) {
        if (!defaults.X)
            reg.WriteInteger(x, place.x());
        if (!defaults.Y)
            reg.WriteInteger(y, place.y());
    };
    writePlace("FinOLX", "FinOLY", FinOL, FinOLDefault);
    reg.WriteInteger("ZurnalOLX", ZurnalOL.x());
    reg.WriteInteger("ZurnalOLY", ZurnalOL.y());
    reg.WriteInteger("ZurnalOLW", ZurnalOL.width());
    reg.WriteInteger("ZurnalOLH", ZurnalOL.height());
    writePlace("PluOLX", "PluOLY", PluOL, PluOLDefault);
    reg.WriteInteger("StolyOLX", StolyOL.x());
    reg.WriteInteger("StolyOLY", StolyOL.y());
    reg.WriteInteger("StolyOLW", StolyOL.width());
    reg.WriteInteger("StolyOLH", StolyOL.height());
    reg.WriteBool("ZurnalSifra", ZurnalSifra);
    for (int c = 0; c < 5; ++c)
        reg.WriteInteger(SklDefValueName(c), SklDefWidths[static_cast<size_t>(c)]);
    for (int c = 0; c < 10; ++c)
        reg.WriteInteger("SklSezWidth" + std::to_string(c), SklSezWidths[static_cast<size_t>(c)]);
    reg.WriteInteger("SkladTrideni", SkladTrideni);
    reg.WriteInteger("SkladNacteni", SkladNacteni);
}
