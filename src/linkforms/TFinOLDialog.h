#pragma once

#include "linkforms/OnlineWindowSupport.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QTimer;

// The short financial report of the register, live: polls file 85 when it is shown (every
// 20 s, every second after an error) until it is closed; a poll's answer fills the window from
// the event loop. The requests belong to the caller.
class TFinOLDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFinOLDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    void SetRequests(OnlineRequests *requests) { m_requests = requests; }
    // Called when the window closes (the main window unticks its menu item).
    std::function<void()> Closed;

    // Starts a poll unless one runs.
    void NacistTimerTimer();
    bool Polling() const { return m_poll.Running(); }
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
    void ShowPoll(const OnlineResult &result);

    OnlineRequests *m_requests = nullptr;
    online_window::PollGuard m_poll;
};
