#include "mainwindow/table/RegisterFileModel.h"

#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/TableFill.h"
#include "widgets/TableRoles.h"
#include "model/editing/RowCommands.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

namespace {

bool IsHeadingText(const std::string &text)
{
    return text.size() >= 2 && text[0] == '~' && text[1] == 'L';
}

} // namespace

RegisterFileModel::RegisterFileModel(QObject *parent) : QAbstractTableModel(parent) {}

void RegisterFileModel::Reset(TSoubor *file, TSoubory *set)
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
    case Qt::EditRole:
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
    const int gridColumn = m_grid.GridColumn(index.column());
    if (gridColumn < FixedColumns())
        return Qt::ItemIsEnabled;
    if (CellEditable(m_grid.GridRow(index.row()), gridColumn))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool RegisterFileModel::AcceptsNewRecord() const
{
    // The rule of the insert command: a system table keeps the rows the register gave it.
    return CommandAvailability::ForTable(CommandAvailability::InputFor(*m_file, true, true, false)).Vlozit;
}

bool RegisterFileModel::CellEditable(int gridRow, int gridColumn) const
{
    if (m_file == nullptr || !m_file->Editable || gridRow < 1 || gridRow > m_shownRecords + 1 ||
        gridColumn < FixedColumns() || ColumnAt(gridColumn) == nullptr ||
        CellEditRules::OpensOptionDialog(m_file->Number, gridColumn))
        return false;
    return gridRow <= m_file->RowCount() || AcceptsNewRecord();
}

char RegisterFileModel::FieldSeparator() const
{
    return m_set != nullptr ? m_set->Separator : '|';
}

bool RegisterFileModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_file == nullptr)
        return false;
    const int gridRow = m_grid.GridRow(index.row());
    const int gridColumn = m_grid.GridColumn(index.column());
    const bool newRecord = gridRow > m_file->RowCount();
    m_lastFault = CellEditRules::Fault::None;
    if (!CellEditable(gridRow, gridColumn)) {
        m_lastFault =
            newRecord && m_file->Editable && gridColumn >= FixedColumns() && ColumnAt(gridColumn) != nullptr
                ? CellEditRules::Fault::NoNewRecord
                : CellEditRules::Fault::NotEditable;
        return false;
    }
    const std::string text = platform::FromQ(value.toString());
    const CellEditRules::Verdict verdict =
        CellEditRules::CheckEdit(ColumnAt(gridColumn), text, FieldSeparator());
    if (verdict.Refused != CellEditRules::Fault::None) {
        m_lastFault = verdict.Refused;
        return false;
    }
    if (newRecord) {
        if (text.empty())
            return true; // nothing typed: the row stays empty
        if (!RowCommands::EnsureRecord(*m_file, gridRow)) {
            m_lastFault = CellEditRules::Fault::NoNewRecord;
            return false;
        }
        RecordsAppended();
    }
    if (m_file->Number == RegisterFile::Plu)
        WriteCommLog("PLU Zapisuji text " + verdict.Value + " " + std::to_string(gridRow) + " " +
                     std::to_string(gridColumn));
    TRadek &record = m_file->Row(gridRow - 1);
    if (record.GetCell(gridColumn) == verdict.Value)
        return true;
    record.SetCell(gridColumn, verdict.Value);
    if (m_set != nullptr)
        m_set->Modified = true;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, TableRoles::RawText});
    return true;
}

int RegisterFileModel::DuplicateCodeRow(const QModelIndex &index, const QString &code) const
{
    if (m_file == nullptr || !index.isValid())
        return -1;
    return CellEditRules::DuplicateCodeRow(*m_file, m_grid.ModelRow(m_grid.GridRow(index.row())),
                                           m_grid.GridColumn(index.column()), platform::FromQ(code));
}

RegisterFileModel::EditStart RegisterFileModel::StartEdit(const QModelIndex &index) const
{
    EditStart start;
    if (m_file == nullptr || !index.isValid())
        return start;
    start.GridRow = m_grid.GridRow(index.row());
    start.GridColumn = m_grid.GridColumn(index.column());
    if (start.GridRow <= m_file->RowCount() && start.GridColumn < m_file->ColumnCount())
        start.Text = m_file->Row(start.GridRow - 1).GetCell(start.GridColumn);
    start.Records = m_file->RowCount();
    start.Modified = m_set != nullptr && m_set->Modified;
    return start;
}

void RegisterFileModel::RevertEdit(const EditStart &start)
{
    if (m_file == nullptr || start.GridRow < 1 || start.GridColumn >= m_file->ColumnCount())
        return;
    if (m_file->RowCount() > start.Records && m_shownRecords == m_file->RowCount()) {
        // The records the edit appended go; the row it typed into is the empty row again.
        beginRemoveRows({}, start.Records + 1, m_shownRecords);
        while (m_file->RowCount() > start.Records)
            m_file->DeleteRow(m_file->RowCount() - 1);
        m_shownRecords = m_file->RowCount();
        endRemoveRows();
        emit dataChanged(index(start.Records, 0), index(start.Records, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    } else if (start.GridRow <= m_file->RowCount()) {
        TRadek &record = m_file->Row(start.GridRow - 1);
        if (record.GetCell(start.GridColumn) != start.Text) {
            record.SetCell(start.GridColumn, start.Text);
            CellChanged(start.GridRow, start.GridColumn);
        }
    }
    if (m_set != nullptr)
        m_set->Modified = start.Modified;
}

void RegisterFileModel::CellChanged(int gridRow, int gridColumn)
{
    const QModelIndex cell = m_grid.ToIndex(*this, gridRow, gridColumn);
    if (cell.isValid())
        emit dataChanged(cell, cell);
    else if (gridColumn < m_grid.LeadingColumns())
        emit headerDataChanged(Qt::Vertical, m_grid.ModelRow(gridRow), m_grid.ModelRow(gridRow));
}
