/*
 * Holds the main window's stored layout values. They are read from the registry through MainLayout
 * for the screen the defaults depend on, put on the window and the file splitter, taken back from
 * them when the window closes, and written again. A screen given by SetScreen replaces the primary
 * screen wherever a screen is used. Take reads first when nothing has been read yet, so values the
 * window does not show are written back as they were stored.
 */
#include "mainwindow/shell/MainWindowLayout.h"

#include "platform/Registry.h"
#include "widgets/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

#include <algorithm>

void MainWindowLayout::SetScreen(const LayoutScreen &screen)
{
    m_screen = screen;
    m_screenSet = true;
}

LayoutScreen MainWindowLayout::Screen() const
{
    // A given screen is returned as it stands, and the default-sizes callback is not run for it.
    if (m_screenSet)
        return m_screen;
    LayoutScreen screen;
    // Without a primary screen the fields keep LayoutScreen's defaults, but the callback still
    // runs.
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        screen.Width = primary->geometry().width();
        screen.Height = primary->geometry().height();
        screen.Dpi = primary->logicalDotsPerInch();
        screen.Available = primary->availableGeometry();
        // The usable areas of the other screens are listed, the primary's excluded.
        for (QScreen *other : QGuiApplication::screens())
            if (other != primary)
                screen.OtherAreas.push_back(other->availableGeometry());
    }
    // The default places follow from the sizes the two windows really take.
    if (m_defaultSizes)
        m_defaultSizes(screen);
    return screen;
}

QRect MainWindowLayout::WorkArea(const QWidget &window) const
{
    if (!m_screenSet)
        return widgets::AvailableArea(&window);
    // A test screen with an empty usable area counts as a whole screen, so 1024 by 768 gives
    // QRect(0, 0, 1024, 768).
    return m_screen.Available.isEmpty() ? QRect(0, 0, m_screen.Width, m_screen.Height) : m_screen.Available;
}

void MainWindowLayout::Read()
{
    const platform::Registry registry;
    m_layout = MainLayout::Read(registry, Screen());
    m_layoutRead = true;
}

void MainWindowLayout::Restore(QWidget &window, QSplitter &fileSplitter)
{
    Read();
    if (m_layout.State == MainLayout::WindowState::Normal)
        window.setGeometry(m_layout.Bounds);
    // The tree gets its stored width and the grid gets the rest, but never less than 100. An
    // 800-wide window with a 250 tree gives {250, 550}, and a 300-wide one gives {250, 100}.
    fileSplitter.setSizes({m_layout.TreeWidth, std::max(100, window.width() - m_layout.TreeWidth)});
}

void MainWindowLayout::ShowRestored(QWidget &window) const
{
    switch (m_layout.State) {
    case MainLayout::WindowState::Minimized: window.showMinimized(); break;
    case MainLayout::WindowState::Maximized: window.showMaximized(); break;
    default: window.show(); break;
    }
}

void MainWindowLayout::Take(const QWidget &window, const QSplitter &fileSplitter, const QWidget &fileTree,
                            const QWidget &popisMemo)
{
    if (!m_layoutRead)
        Read(); // values this window does not show go back as they were stored
    // Minimised or maximised, the bounds to come back to are the normal ones.
    const bool minimized = window.isMinimized();
    const bool maximized = window.isMaximized();
    const QRect normal = (minimized || maximized) ? window.normalGeometry() : window.geometry();
    m_layout.Bounds = normal.isValid() ? normal : window.geometry();
    m_layout.State = minimized   ? MainLayout::WindowState::Minimized
                     : maximized ? MainLayout::WindowState::Maximized
                                 : MainLayout::WindowState::Normal;
    // The tree's width is kept only while the tree is shown. Otherwise it stays as it was read.
    if (!fileSplitter.sizes().isEmpty() && fileTree.isVisible())
        m_layout.TreeWidth = fileSplitter.sizes().first();
    m_layout.HelpMemoWidth = popisMemo.width();
}

void MainWindowLayout::Write() const
{
    platform::Registry registry;
    m_layout.Write(registry);
}

void MainWindowLayout::SetKlavScale(double scale)
{
    if (scale > 0)
        m_layout.KlavScale = scale;
}

void MainWindowLayout::SetStockWidth(int grid, int column, int width)
{
    if (width <= 0 || column < 0)
        return;
    if (grid == 0 && column < static_cast<int>(m_layout.SklDefWidths.size()))
        m_layout.SklDefWidths[static_cast<size_t>(column)] = width;
    else if (grid == 1 && column < static_cast<int>(m_layout.SklSezWidths.size()))
        m_layout.SklSezWidths[static_cast<size_t>(column)] = width;
}
