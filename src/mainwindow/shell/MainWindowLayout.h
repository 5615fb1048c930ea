#pragma once

#include "mainwindow/MainLayout.h"

#include <QRect>

#include <functional>

class QSplitter;
class QWidget;

// Where the main window lies and what it keeps in the registry section "Ver2" beside it (the
// tree's width, the keyboard scale, the journal and stock pages' choices): read once after all
// windows exist, taken from the window and written when it closes. The screen is the real
// primary one unless a test gives one.
class MainWindowLayout {
public:
    // Puts the default sizes of the windows whose default places follow from them.
    using DefaultSizes = std::function<void(LayoutScreen &screen)>;
    void SetDefaultSizes(DefaultSizes sizes) { m_defaultSizes = std::move(sizes); }
    void SetScreen(const LayoutScreen &screen);

    MainLayout &Values() { return m_layout; }
    const MainLayout &Values() const { return m_layout; }
    // The screen the defaults follow.
    LayoutScreen Screen() const;
    // The usable area of the screen that holds window (the whole given screen in a test).
    QRect WorkArea(const QWidget &window) const;

    // Reads the stored values and puts the window's bounds and the tree's width.
    void Restore(QWidget &window, QSplitter &fileSplitter);
    // Shows window in the state the stored values ask for.
    void ShowRestored(QWidget &window) const;
    // Takes the window's bounds and state, the tree's width (while it is shown) and the width of
    // the description beside the grid; values this window does not show stay as they were read.
    void Take(const QWidget &window, const QSplitter &fileSplitter, const QWidget &fileTree, const QWidget &popisMemo);
    void Write() const;

    // A scale of 0 or below is refused.
    void SetKlavScale(double scale);
    // grid 0 is the stock-card definition grid, 1 the stock list; a width of 0 or below, or a
    // column the grid lacks, is refused.
    void SetStockWidth(int grid, int column, int width);

private:
    void Read();

    MainLayout m_layout;
    LayoutScreen m_screen;
    bool m_screenSet = false;
    bool m_layoutRead = false;
    DefaultSizes m_defaultSizes;
};
