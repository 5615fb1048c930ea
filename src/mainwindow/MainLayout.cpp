#include "mainwindow/MainLayout.h"
#include "keyboardforms/KeyboardPageLogic.h"

#include "platform/Registry.h"
#include "widgets/ScreenPlacement.h"

#include <cmath>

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

    l.FinOL = QPoint(reg.ReadInteger("FinOLX", screen.Width - screen.FinOLSize.width() - 30),
                     reg.ReadInteger("FinOLY", screen.Height - screen.FinOLSize.height() - 60));
    const int zw = reg.ReadInteger("ZurnalOLW", 380);
    const int zh = reg.ReadInteger("ZurnalOLH", screen.Height - 120);
    l.ZurnalOL = QRect(reg.ReadInteger("ZurnalOLX", screen.Width - zw - 30),
                       reg.ReadInteger("ZurnalOLY", 60), zw, zh);
    l.PluOL = QPoint(reg.ReadInteger("PluOLX", screen.Width - screen.PluOLSize.width() - 30),
                     reg.ReadInteger("PluOLY", screen.Height - screen.PluOLSize.height() - 60));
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
    reg.WriteInteger("FinOLX", FinOL.x());
    reg.WriteInteger("FinOLY", FinOL.y());
    reg.WriteInteger("ZurnalOLX", ZurnalOL.x());
    reg.WriteInteger("ZurnalOLY", ZurnalOL.y());
    reg.WriteInteger("ZurnalOLW", ZurnalOL.width());
    reg.WriteInteger("ZurnalOLH", ZurnalOL.height());
    reg.WriteInteger("PluOLX", PluOL.x());
    reg.WriteInteger("PluOLY", PluOL.y());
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
