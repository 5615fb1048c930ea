#pragma once

#include "link/OnlineViews.h"
#include "linkforms/OnlineWindowSupport.h"
#include "widgets/WindowTexts.h"

#include <QDialog>
#include <QIcon>
#include <QPixmap>

#include <functional>
#include <vector>

class QTableView;
class QTimer;
class TStulForm;
class TableTilesModel;

// The open tables of a restaurant register, live: one tile per table with its clerk and amount
// and a "Detail" link that opens the table's items in a window of their own (TStulForm). From
// Start the table list and each open detail window are refreshed in turn, the whole round in
// 15 s. The detail windows belong to this window; the requests to the caller.
class TStolyOLDialog : public QDialog {
    Q_OBJECT
public:
    explicit TStolyOLDialog(QWidget *parent = nullptr);
    ~TStolyOLDialog() override;
    static const widgets::WindowTexts &LanguageTexts();

    // The open detail windows poll through the same requests.
    void SetRequests(OnlineRequests *requests);
    std::function<void()> Closed;

    void Start();
    // Starts the next poll in turn (the list or a detail) unless one of them runs.
    void NacistTimerTimer();
    // The list or an open detail is being read.
    bool Polling() const;
    void RefreshTables();
    // The detail window of a table, opened (or brought up) and refreshed.
    TStulForm *OpenDetail(const std::string &table);
    void CloseAllDetails();

    // The open detail windows (OpenTableWindows) and whose turn is next: -1 the list.
    const std::vector<TStulForm *> &OpenTableWindows() const { return m_details; }
    int TableWindowIndex() const { return m_turn; }
    // What a tile shows and where its link lies (for the drawing and the mouse).
    online_view::TableTile TileOf(int row, bool drawing = false) const;
    online_view::Rect LinkRectOf(int columnWidth) const;
    // The picture before each table's detail link, made when first drawn.
    const QPixmap &DetailImage() const;
    int MouseRow() const { return m_mouseRow; }

    QTableView *StolyGrid;
    QTimer *NacistTimer;

protected:
    void done(int result) override; // FormClose
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StolyGridMouseMove(const QPoint &position);
    void StolyGridMouseUp();
    void DetailClosed(TStulForm *form);
    void ShowTables(const OnlineResult &result);

    OnlineRequests *m_requests = nullptr;
    TableTilesModel *m_tiles;
    std::vector<TStulForm *> m_details;
    QIcon m_detailIcon;
    mutable QPixmap m_detailImage;
    int m_turn = -1;
    int m_mouseRow = -1;
    bool m_firstPoll = true;
    online_window::PollGuard m_poll;
};
