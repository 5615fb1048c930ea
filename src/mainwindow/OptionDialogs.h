#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class TPoklRegistry;
class TSoubor;

// Option switches of one clerk (file 6, cells 6-8) or one tender (file 8, cell 3) as check
// lists, one list per switch row. The dialog works on a private file of its own, one row per
// list holding the cell in its column 1, and its own copy of the option set; Values() gives
// the cells back after OK.
class TOptionDialog : public QDialog {
    Q_OBJECT

public:
    // cells: the record's cells, one per list; lists: how many lists are shown (2 or 3, or 1).
    TOptionDialog(const TPoklRegistry &options, const std::vector<std::string> &cells, int lists,
                  QWidget *parent = nullptr);
    ~TOptionDialog() override;

    // The clerk: "Obsluha:" and number - name (shown for clerks only).
    QLabel *ObslPopLabel = nullptr;
    QLabel *ObsluhaLabel = nullptr;
    std::vector<QListWidget *> ListViews;
    std::vector<QLabel *> Labels;
    QPushButton *OKButton = nullptr;
    QPushButton *StornoButton = nullptr;

    // The cells after the ticks were written back.
    std::vector<std::string> Values();

private:
    std::unique_ptr<TPoklRegistry> m_options;
    std::unique_ptr<TSoubor> m_file;
};

// One check-box item per switch in the list of its row (rows from 1); the lists are cleared
// first. Returns the width the lists need: the widest caption + 80.
int FillListViews(TPoklRegistry &options, const std::vector<QListWidget *> &lists);
