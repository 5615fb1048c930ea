#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <array>
#include <functional>

class OnlineRequests;
class QLabel;
class QTimer;

// The short financial report of the register, live: polls file 85 when it is shown (every
// 20 s, every second after an error) until it is closed. The requests belong to the caller.
class TFinOLDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFinOLDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    void SetRequests(OnlineRequests *requests) { m_requests = requests; }
    // Called when the window closes (the main window unticks its menu item).
    std::function<void()> Closed;

    void NacistTimerTimer();
    // Polls at once and switches the timer on.
    void FormActivate();

    std::array<QLabel *, 8> PopisLabels{};
    std::array<QLabel *, 8> KcLabels{};
    std::array<QLabel *, 8> MnozLabels{};
    QTimer *NacistTimer;

protected:
    void showEvent(QShowEvent *event) override;
    // FormClose: every way of closing (the close box, Esc, the menu) stops the polling.
    void done(int result) override;

private:
    OnlineRequests *m_requests = nullptr;
};
