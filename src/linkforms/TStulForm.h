#pragma once

#include "linkforms/OnlineWindowSupport.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <functional>
#include <string>

class QFrame;
class QLabel;
class QTableWidget;

// The items of one open table of a restaurant register: what was ordered, at what price and
// VAT, and the total. The tables window creates one per table, refreshes it in turn with the
// table list and closes it when the table is paid. The requests belong to the caller.
class TStulForm : public QDialog {
    Q_OBJECT
public:
    explicit TStulForm(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    void SetRequests(OnlineRequests *requests) { m_requests = requests; }
    void SetTable(const std::string &table) { m_table = table; }
    const std::string &Table() const { return m_table; }
    // Called once the window has closed; the tables window forgets it and frees it.
    std::function<void(TStulForm *)> Closed;

    // Starts one poll of file 91 for the table unless one runs; its answer fills the window
    // from the event loop.
    void RefreshDetail();
    bool Polling() const { return m_poll.Running(); }

    QFrame *Panel1;
    QLabel *StulLabel;
    QLabel *ObsluhaLabel;
    QLabel *CastkaLabel;
    QTableWidget *PolGrid;

protected:
    void done(int result) override; // FormClose
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowDetail(const OnlineResult &result);

    OnlineRequests *m_requests = nullptr;
    std::string m_table;
    online_window::PollGuard m_poll;
};
