#pragma once

#include "platform/IProgressDisplay.h"

#include <QObject>

#include <string>

class QEvent;
class QLabel;
class QProgressBar;
class QStatusBar;

// The main window's status bar: panel 0 with the open set's model on the left and, while a
// long command runs, the progress bar over the rest (StatusBarLayout gives the geometry). The
// command's caption stands in panel 0 meanwhile and the text before it comes back at the end.
// The widgets belong to the status bar (Qt parents).
class MainStatusBar : public QObject, public IProgressDisplay {
public:
    explicit MainStatusBar(QStatusBar &bar);

    QLabel *Panel0() const { return m_statusPanel0; }
    QProgressBar *ProgressBar() const { return m_progressBar; }
    // "Model:" and the model of the open set in panel 0.
    void ShowModel(const std::string &modelName, bool fiscal);

    // --- IProgressDisplay ---
    void BeginProgress(const std::string &text, int max) override;
    void SetProgress(int position) override;
    void EndProgress() override;
    void SetBusyCursor(bool busy) override;
    // A caption and the maximum to start (max >= 0; an empty caption keeps what is shown), the
    // position as work goes on, max -1 to end.
    void StatusProgress(const std::string &caption, int position, int max);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceProgressBar();

    QStatusBar &m_bar;
    QLabel *m_statusPanel0 = nullptr;
    QProgressBar *m_progressBar = nullptr;
    std::string m_savedStatusText;
};
