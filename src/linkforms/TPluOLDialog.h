#pragma once

#include "linkforms/OnlineWindowSupport.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

// The sales of up to 20 chosen PLU, live: the numbers are typed (or scanned) into PLUGrid,
// ObnovitButton starts and stops the watch, and one PLU is asked for per tick, one per
// second on the first pass and then at an interval that spreads a minute over the list. The
// numbers are kept in the registry ("OL-PLU1" .. "OL-PLU20"). The requests belong to the caller.
class TPluOLDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPluOLDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    void SetRequests(OnlineRequests *requests) { m_requests = requests; }
    // The divisor of the interval ("/RYCHLOSTONLINEPLU="); shown when 2 or more.
    void SetSpeedDivisor(int divisor);
    int SpeedDivisor() const { return m_divisor; }
    // Row 0 of DataGrid (columns 0..3) and PLUGrid's title, from the open data set.
    void SetColumnTitles(const std::vector<std::string> &dataTitles, const std::string &pluTitle);
    std::function<void()> Closed;

    // Stops the watch, or starts it with the names read from the register (the answer comes
    // from the event loop; a click meanwhile starts nothing).
    void ObnovitButtonClick();
    // Asks for the current PLU unless the one before is still being asked for.
    void OLTimerTimer();
    bool Watching() const { return m_watching; }
    bool Polling() const { return m_poll.Running(); }
    int CurrentRow() const { return m_row; }
    // The PLU numbers of rows 1..20 as typed.
    std::vector<std::string> WatchedNumbers() const;
    // A scanned code for the current row of PLUGrid when it has the focus; false otherwise.
    bool TakeScannedCode(const std::string &code);

    QFrame *Panel1;
    QTableWidget *PLUGrid;
    QTableWidget *DataGrid;
    QLabel *OLLabel;
    QLabel *ErrorLabel;
    QLabel *RychlostLabel;
    QPushButton *ObnovitButton;
    QTimer *OLTimer;

protected:
    void done(int result) override; // FormClose

private:
    void StopWatching();
    void NamesRead(const OnlineResult &result, const std::vector<std::string> &numbers);
    void PluRead(const OnlineResult &result, const std::vector<std::string> &numbers, const std::string &plu,
                 int row);
    void SetDataRow(int row, const std::string cells[3]);

    OnlineRequests *m_requests = nullptr;
    int m_divisor = 1;
    bool m_watching = false;
    int m_count = 0;
    int m_row = 0;
    online_window::PollGuard m_poll;
};
