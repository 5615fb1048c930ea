#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

// The texts of one stock grid: a heading row (the header) and one row per card, or one empty
// row when there is no card. Cells are set by the page; right-aligned columns are fixed at
// construction.
class StockGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    StockGridModel(int columns, std::vector<bool> rightAligned, bool rightAlignedHeadings, QObject *parent);

    // rows empty: one empty row without a card.
    void SetRows(std::vector<std::vector<QString>> rows);
    void SetCells(int row, int firstColumn, const std::vector<QString> &texts);
    // False while the grid shows its empty row.
    bool HasCards() const { return m_hasCards; }
    QString Text(int row, int column) const;
    QString Heading(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override;

private:
    int m_columns;
    std::vector<bool> m_right;
    bool m_rightHeadings;
    std::vector<QString> m_headings;
    std::vector<std::vector<QString>> m_rows;
    bool m_hasCards = false;
};
