#pragma once

#include "linkforms/OnlineWindowSupport.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <functional>

class JournalListModel;
class QListView;
class QTimer;

// The register's electronic journal, live: from Start it polls file 88 every 5 s and appends
// the lines that came since the last one shown. It will not close while a communication runs.
// The requests belong to the caller.
class TZurnalOLDialog : public QDialog {
    Q_OBJECT
public:
    explicit TZurnalOLDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    void SetRequests(OnlineRequests *requests) { m_requests = requests; }
    std::function<void()> Closed;

    // Afresh: nothing shown, the name copies read on the next poll; polls once, timer on.
    void Start();
    // Starts a poll unless one runs; its answer appends the lines from the event loop.
    void NacistTimerTimer();
    bool Polling() const { return m_poll.Running(); }
    int LastLine() const { return m_lastLine; }
    // The list as it stands (empty, cleared by Start).
    void ClearList();

    QListView *ZurnalListBox;
    JournalListModel *Lines;
    QTimer *NacistTimer;

protected:
    void closeEvent(QCloseEvent *event) override; // FormCloseQuery
    void reject() override;
    void done(int result) override; // FormClose

private:
    bool CommBusy() const;
    void ShowPoll(const OnlineResult &result);

    OnlineRequests *m_requests = nullptr;
    int m_lastLine = -1;
    bool m_firstPoll = true;
    online_window::PollGuard m_poll;
};
