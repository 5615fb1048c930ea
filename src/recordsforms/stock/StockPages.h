#pragma once

#include "widgets/WindowTexts.h"

#include <QFrame>

class QMenu;
class QPushButton;
class QTableView;
class StockGridModel;

// The card definition page: new, change and delete cards, sort, help. It only shows; the
// commands are wired by StockCommands. It owns the sort menu both stock pages pop up.
class StockDefPage : public QFrame {
    Q_OBJECT

public:
    explicit StockDefPage(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    QFrame *SklDefToolPanel;
    QPushButton *SklDefTridButton;
    QPushButton *SklDefNovaButton;
    QPushButton *SklDefZmenaButton;
    QPushButton *SklDefSmazatButton;
    QPushButton *SklDefHelpButton;
    QTableView *SklDefGrid;
    StockGridModel *Model;
    QMenu *SklTridMenu;
    QAction *SklTridMenu1;
    QAction *SklTridMenu2;
};

// The stock list page: quantities typed into the cells, the sales load, the column operations,
// the settlement, three prints, sort and help. It owns the print menu.
class StockListPage : public QFrame {
    Q_OBJECT

public:
    explicit StockListPage(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    QFrame *SklSezToolPanel;
    QPushButton *SklSezTridButton;
    QPushButton *SklSezProdejButton;
    QPushButton *SklSezNulPocStavButton;
    QPushButton *SklSezNulPrijemButton;
    QPushButton *SklSezNulProdejButton;
    QPushButton *SklSezNulFyzZustButton;
    QPushButton *SklSezPrevodZustButton;
    QPushButton *SklSezPrevodPocStavyButton;
    QPushButton *SklSezTiskButton;
    QPushButton *SklSezHelpButton;
    QTableView *SklSezGrid;
    StockGridModel *Model;
    QMenu *SklTiskMenu;
    QAction *SklTiskMenu1;
    QAction *SklTiskMenu2;
    QAction *SklTiskMenu3;
};

// The font of both grids: "Courier New" of 11 pixels, any monospace font where it is missing.
QFont StockGridFont();
