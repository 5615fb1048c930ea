/*
 * Holds a fixed number of columns of display strings for one stock grid and serves them to Qt
 * views through the display and alignment roles. SetRows replaces every row under a model reset
 * and always keeps at least one row, while SetCells patches part of a single row and signals only
 * that span. Headings are stored apart from the rows and change only through setHeaderData.
 */
#include "recordsforms/stock/StockGridModel.h"

StockGridModel::StockGridModel(int columns, std::vector<bool> rightAligned, bool rightAlignedHeadings,
                               QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns), m_right(std::move(rightAligned)),
      m_rightHeadings(rightAlignedHeadings), m_headings(static_cast<size_t>(columns)),
      m_rows(1, std::vector<QString>(static_cast<size_t>(columns)))
{
    // Pads a short alignment list with false, or cuts a long one, so data() can index m_right for
    // any valid column.
    m_right.resize(static_cast<size_t>(columns), false);
}

void StockGridModel::SetRows(std::vector<std::vector<QString>> rows)
{
    beginResetModel();
    // Read before the move, because rows is empty afterwards; an empty input still leaves one
    // blank row, with HasCards false.
    m_hasCards = !rows.empty();
    m_rows = std::move(rows);
    if (m_rows.empty())
        m_rows.emplace_back(static_cast<size_t>(m_columns));
    endResetModel();
}

void StockGridModel::SetCells(int row, int firstColumn, const std::vector<QString> &texts)
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return;
    std::vector<QString> &cells = m_rows[static_cast<size_t>(row)];
    // Rows stored by SetRows may be shorter than the column count, so the row is widened before
    // writing. Texts past the last column are dropped: firstColumn 3 with four texts in a
    // five-column grid writes only columns 3 and 4.
    cells.resize(static_cast<size_t>(m_columns));
    for (size_t i = 0; i < texts.size() && firstColumn + static_cast<int>(i) < m_columns; ++i)
        cells[static_cast<size_t>(firstColumn) + i] = texts[i];
    emit dataChanged(index(row, firstColumn), index(row, m_columns - 1), {Qt::DisplayRole});
}

QString StockGridModel::Text(int row, int column) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size() || column < 0 || column >= m_columns)
        return {};
    const std::vector<QString> &cells = m_rows[static_cast<size_t>(row)];
    // Guards a row shorter than the column count, which SetRows can store.
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : QString();
}

QString StockGridModel::Heading(int column) const
{
    return column >= 0 && column < m_columns ? m_headings[static_cast<size_t>(column)] : QString();
}

int StockGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StockGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant StockGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((m_right[static_cast<size_t>(index.column())] ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignTop);
    return {};
}

QVariant StockGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_headings[static_cast<size_t>(section)];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            ((m_rightHeadings && m_right[static_cast<size_t>(section)]) ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter);
    return {};
}

bool StockGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns)
        return false;
    m_headings[static_cast<size_t>(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}
