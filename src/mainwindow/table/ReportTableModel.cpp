#include "mainwindow/table/ReportTableModel.h"

#include "widgets/TableRoles.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

ReportTableModel::ReportTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReportTableModel::SetRows(int columns, std::vector<std::vector<std::string>> rows)
{
    beginResetModel();
    m_columns = columns;
    m_rows = std::move(rows);
    endResetModel();
}

void ReportTableModel::SetEmptyReport(int columns)
{
    SetRows(columns, {{LoadLangString(840)}});
}

std::string ReportTableModel::Text(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0)
        return {};
    const std::vector<std::string> &cells = m_rows[static_cast<size_t>(row)];
    return column < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column)] : std::string();
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        std::string text = Text(index.row(), index.column());
        if (index.column() == 0 && text.rfind("~L", 0) == 0)
            text.erase(0, 2);
        return platform::ToQ(text);
    }
    case TableRoles::RawText: {
        const std::string text = Text(index.row(), index.column());
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    case TableRoles::HeadingRow:
        return Text(index.row(), 0).rfind("~L", 0) == 0;
    case TableRoles::GridColumn:
        return index.column();
    default:
        return {};
    }
}

Qt::ItemFlags ReportTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
