/*
 * Keeps the journal lines as QStrings and tells attached views of each append and clear.
 */
#include "linkforms/JournalListModel.h"

#include "platform/CodePage.h"

QVariant JournalListModel::data(const QModelIndex &index, int role) const
{
    // Only display text is served; other roles, invalid indexes and rows past the end get an empty
    // QVariant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return m_lines[static_cast<size_t>(index.row())];
}

void JournalListModel::Append(const std::vector<std::string> &lines)
{
    // Without this return, an empty batch would announce rows first..first-1, a range with its end
    // before its start.
    if (lines.empty())
        return;
    const int first = rowCount();
    // For 10 lines held and 3 appended, rows 10..12 are announced before the strings are added.
    beginInsertRows({}, first, first + static_cast<int>(lines.size()) - 1);
    m_lines.reserve(m_lines.size() + lines.size());
    for (const std::string &line : lines)
        m_lines.push_back(platform::ToQ(line));
    endInsertRows();
}

void JournalListModel::Clear()
{
    beginResetModel();
    m_lines.clear();
    endResetModel();
}
