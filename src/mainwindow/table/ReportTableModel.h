#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

// A received report laid out for reading: rows of texts (code page 1250), column 0 the name,
// the others counts and amounts. No title row and no fixed column; a row whose first cell
// begins with "~L" is a heading. The report fillers build the rows; the model only shows them.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ReportTableModel(QObject *parent = nullptr);

    // Replaces the whole report.
    void SetRows(int columns, std::vector<std::vector<std::string>> rows);
    // The one row a report without data shows (UI 840).
    void SetEmptyReport(int columns);
    int Columns() const { return m_columns; }
    const std::vector<std::vector<std::string>> &Rows() const { return m_rows; }
    std::string Text(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int m_columns = 0;
    std::vector<std::vector<std::string>> m_rows;
};
