#pragma once

#include "keyboard/KeyCodeEncoder.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <string>

class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class KeyNumberGridModel;
class TSoubory;

// The key-function picker of the keyboard designer: functions, PLU, departments, kitchen
// messages, tenders, clerks and PLU groups, each page turning its choice into a key code.
// The designer calls FillLists, then SelectFunction, shows the dialog and reads
// GetSelectedFunction after OK.
class TKlavFunkceDialog : public QDialog {
    Q_OBJECT

public:
    explicit TKlavFunkceDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    // Fills the lists and the grid limits from the set's key-function catalogue, keyboard and
    // model, and shows only the pages the set has.
    void FillLists(const TSoubory &set);
    // Brings the page of code to front with its entry selected; a code of another length or
    // of no page leaves the function page in front with nothing selected.
    void SelectFunction(const std::string &code, bool fourDigit);
    // The code of the entry selected on the page in front; empty when none is valid.
    std::string GetSelectedFunction(bool fourDigit) const;

    // The number of a grid cell (-1 for the corner).
    static int CellToIndex(int row, int column) { return KeyCodeEncoder::CellToIndex(row, column); }

    const KeyCodeLimits &Limits() const { return m_limits; }
    bool FourDigitMode() const { return m_fourDigit; }

    QTabWidget *PageControl;
    QWidget *FunkcniTab;
    QWidget *PLUTab;
    QWidget *SkupinyTab;
    QWidget *KuchynTab;
    QWidget *PlatebniTab;
    QWidget *ObsluhaTab;
    QWidget *HSPLUTab;
    QTreeWidget *FunkcniListView;
    QTableView *PLUGrid;
    QTableView *SkupGrid;
    QListWidget *KuchynListView;
    QListWidget *PlatebniListView;
    QTableView *ObsluhaGrid;
    QTableView *HSPLUGrid;
    QPushButton *OKButton;
    QPushButton *StornoButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void FunkcniListViewDblClick();
    QTableView *MakeGrid(QWidget *page, const char *name, KeyNumberGridModel *&model);
    static void PutGridOnCell(QTableView *grid, int row, int column);
    // The number of the grid's selected cell, 0 when none lies in 1..limit.
    static int SelectedNumber(const QTableView *grid, int limit);

    KeyNumberGridModel *m_pluModel = nullptr;
    KeyNumberGridModel *m_deptModel = nullptr;
    KeyNumberGridModel *m_clerkModel = nullptr;
    KeyNumberGridModel *m_groupModel = nullptr;
    KeyCodeLimits m_limits;
    bool m_fourDigit = false;
};
