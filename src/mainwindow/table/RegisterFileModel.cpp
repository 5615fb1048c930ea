#include "mainwindow/table/RegisterFileModel.h"

#include "mainwindow/table/TableFill.h"
#include "mainwindow/table/TableRoles.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

namespace {

bool IsHeadingText(const std::string &text)
{
    return text.size() >= 2 && text[0] == '~' && text[1] == 'L';
}

} // namespace

RegisterFileModel::RegisterFileModel(QObject *parent) : QAbstractTableModel(parent) {}

void RegisterFileModel::Reset(TSoubor *file, const TSoubory *set)
{
    beginResetModel();
    m_file = file;
    m_set = set;
    m_grid = GridCoordinates(1, file != nullptr && file->FixedColumns > 0 ? 1 : 0);
    m_shownRecords = file != nullptr ? file->RowCount() : 0;
    endResetModel();
}

int RegisterFileModel::GridColumnCount() const
{
    return m_file == nullptr ? 0 : m_file->ColumnCount() + TableFill::ExtraColumns(*m_file);
}

int RegisterFileModel::FixedColumns() const
{
    return m_file == nullptr ? 0 : m_file->FixedColumns;
}

const TSloupec *RegisterFileModel::ColumnAt(int gridColumn) const
{
    if (m_file == nullptr || gridColumn < 0 || gridColumn >= m_file->ColumnCount())
        return nullptr;
    return m_file->GetColumn(gridColumn);
}

std::string RegisterFileModel::GridText(int gridRow, int gridColumn) const
{
    if (m_file == nullptr || gridColumn < 0 || gridColumn >= GridColumnCount())
        return {};
    if (gridRow == 0) {
        const TSloupec *column = ColumnAt(gridColumn);
        return column != nullptr ? column->Caption : LoadLangString(187);
    }
    const int row = m_grid.ModelRow(gridRow);
    if (row < 0 || row >= m_file->RowCount() || gridColumn >= m_file->ColumnCount())
        return {};
    return TableFill::CellText(*m_file, m_set, row, gridColumn);
}

int RegisterFileModel::RecordRows() const
{
    return m_file == nullptr ? 0 : m_shownRecords;
}

int RegisterFileModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_file == nullptr)
        return 0;
    return m_shownRecords + (m_file->Editable ? 1 : 0);
}

void RegisterFileModel::RecordsAppended()
{
    if (m_file == nullptr || m_file->RowCount() <= m_shownRecords)
        return;
    const int first = rowCount();
    const int added = m_file->RowCount() - m_shownRecords;
    beginInsertRows({}, first, first + added - 1);
    m_shownRecords = m_file->RowCount();
    endInsertRows();
    // The rows that were the empty row and the new ones now show records.
    emit dataChanged(index(first - (m_file->Editable ? 1 : 0), 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int RegisterFileModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_file == nullptr ? 0 : GridColumnCount() - m_grid.LeadingColumns();
}

QVariant RegisterFileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || m_file == nullptr)
        return {};
    const int gridRow = m_grid.GridRow(index.row());
    const int gridColumn = m_grid.GridColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return platform::ToQ(GridText(gridRow, gridColumn));
    case TableRoles::RawText: {
        const std::string text = GridText(gridRow, gridColumn);
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    case TableRoles::HeadingRow:
        return index.row() < m_file->RowCount() && IsHeadingText(m_file->Row(index.row()).GetCell(0));
    case TableRoles::GridColumn:
        return gridColumn;
    case TableRoles::FixedCell:
        return gridColumn < FixedColumns();
    default:
        return {};
    }
}

QVariant RegisterFileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_file == nullptr)
        return {};
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && m_grid.LeadingColumns() > 0)
            return platform::ToQ(GridText(m_grid.GridRow(section), 0));
        return {};
    }
    const int gridColumn = m_grid.GridColumn(section);
    if (role == Qt::DisplayRole)
        return platform::ToQ(GridText(0, gridColumn));
    if (role == TableRoles::ColumnObject)
        return QVariant::fromValue(const_cast<void *>(static_cast<const void *>(ColumnAt(gridColumn))));
    return {};
}

Qt::ItemFlags RegisterFileModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed columns behind the vertical header are painted as fixed and cannot be selected.
    if (m_grid.GridColumn(index.column()) < FixedColumns())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void RegisterFileModel::CellChanged(int gridRow, int gridColumn)
{
    const QModelIndex cell = m_grid.ToIndex(*this, gridRow, gridColumn);
    if (cell.isValid())
        emit dataChanged(cell, cell);
    else if (gridColumn < m_grid.LeadingColumns())
        emit headerDataChanged(Qt::Vertical, m_grid.ModelRow(gridRow), m_grid.ModelRow(gridRow));
}
