#pragma once

#include <QAbstractListModel>
#include <QString>

#include <string>
#include <vector>

// The lines of the online journal window. Lines are only ever appended (or all cleared), so a
// poll that adds a few lines to a long list costs only those lines.
class JournalListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
    }
    QVariant data(const QModelIndex &index, int role) const override;

    // Lines in code page 1250.
    void Append(const std::vector<std::string> &lines);
    void Clear();
    const QString &Line(int row) const { return m_lines.at(static_cast<size_t>(row)); }

private:
    std::vector<QString> m_lines;
};
