#pragma once

#include <QRect>

#include <string>

// Texts and geometry of the main window's status bar: panel 0 on the left, the progress bar
// over the rest while a long operation runs.
class StatusBarLayout {
public:
    // 300 pixels from a status bar of 400 on, half the bar below that.
    static int PanelWidth(int statusBarWidth);
    // Where the progress bar lies, in the coordinates the status bar's own rectangle uses.
    static QRect ProgressRect(const QRect &statusBar, int panelWidth);
    // "Model:" and the model as panel 0 shows it; " FISKÁL" appended for a fiscal set (code
    // page 1250).
    static std::string ModelText(const std::string &modelName, bool fiscal);
};
