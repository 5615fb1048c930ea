#pragma once

#include "records/closures/TMoneyUzaverka.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

class TNastaveni;

// The stored closures of one register or of all, newest first, as the closures overview lists
// them: register name, date and time, gross PLU sale, gross total and status. Without a
// closure the list is one blank row. Texts are code page 1250 in CellText and Unicode in data();
// the header texts carry no alignment letter, AlignmentLetterRole gives it.
class ClosureListModel : public QAbstractTableModel {
public:
    static constexpr int AlignmentLetterRole = Qt::UserRole + 1;
    static constexpr int ColumnCount = 5;

    explicit ClosureListModel(QObject *parent = nullptr);

    // Reads the index at indexPath and keeps the records of register filter (0: all). A missing
    // index is an empty list. Returns the message of a failed read ("Při načítání uzávěrek
    // došlo k chybě: ..."), empty when it went well; the records read before the error stay.
    std::string Load(const std::string &indexPath, uint32_t filter, const TNastaveni &settings);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int ClosureCount() const { return static_cast<int>(m_closures.size()); }
    // The closure on row (0 = newest); null for the blank row and out of range.
    const TMoneyUzaverka *Closure(int row) const;
    std::string CellText(int row, int column) const;
    // Header text with its alignment letter ("LPokladna", ..., "RStatus").
    static std::string HeaderText(int column);
    static std::string StatusText(int32_t status);

private:
    std::vector<TMoneyUzaverka> m_closures; // file order
    std::vector<std::string> m_names;       // register name of each closure, file order
};
