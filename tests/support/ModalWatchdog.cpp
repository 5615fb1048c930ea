#include "support/ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

ModalWatchdog::ModalWatchdog(int limitMs, std::function<void(const std::string &)> reportStuck)
    : m_limitMs(limitMs), m_report(std::move(reportStuck))
{
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

int ModalWatchdog::DefaultLimitMs()
{
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("VITM_TEST_MODAL_LIMIT_MS", &ok);
    return ok && limit > 0 ? limit : 15000;
}

void ModalWatchdog::Start()
{
    m_since.invalidate();
    m_reported = false;
    m_closed = 0;
    m_timer.start();
}

void ModalWatchdog::Stop() { m_timer.stop(); }

void ModalWatchdog::Tick()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        m_since.invalidate();
        m_reported = false;
        return;
    }
    if (!m_since.isValid()) {
        m_since.start();
        return;
    }
    if (m_since.elapsed() < m_limitMs)
        return;
    // The clock keeps running until no modal window is left: the windows under the stuck one
    // (the transfer window under its error list) go at the next ticks without a new wait.
    const std::string what = std::string(modal->metaObject()->className()) + " \"" +
                             modal->windowTitle().toStdString() + "\"";
    if (!m_reported) {
        m_reported = true;
        const std::string text = "a modal window waited longer than " + std::to_string(m_limitMs) +
                                 " ms for an answer: " + what + "; closed by the test's watchdog";
        if (m_report)
            m_report(text);
        else
            ADD_FAILURE() << text;
    }
    ++m_closed;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->QDialog::done(QDialog::Rejected); // past a reject() that refuses while busy
    else
        modal->close();
}
