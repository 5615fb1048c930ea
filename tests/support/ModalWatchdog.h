#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

// Ends a modal wait that no test answers. While a modal window (a dialog's exec, a message box
// that bypassed the scripted helper) stays up longer than the limit, the watchdog reports it
// (by default as a failure of the running test) and closes every modal window, top first, so the
// test goes on to fail in its own time instead of waiting forever.
class ModalWatchdog : public QObject {
public:
    // reportStuck gets a description of the windows it closes; without one it adds a test failure.
    explicit ModalWatchdog(int limitMs, std::function<void(const std::string &)> reportStuck = {});

    void Start();
    void Stop();
    // Windows closed since Start.
    int Closed() const { return m_closed; }
    // The limit of the test programs: VITM_TEST_MODAL_LIMIT_MS, or 15 s.
    static int DefaultLimitMs();

private:
    void Tick();

    int m_limitMs;
    std::function<void(const std::string &)> m_report;
    QTimer m_timer;
    QElapsedTimer m_since; // valid while a modal window is up
    bool m_reported = false;
    int m_closed = 0;
};
