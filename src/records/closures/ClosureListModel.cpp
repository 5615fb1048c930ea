/*
 * Presents the closure index as a five-column table model. Load reads and filters the records into
 * two parallel vectors kept in file order. rowCount, data and headerData serve them reversed, so
 * the newest closure is row 0. Each column's title carries a leading 'L' or 'R' from HeaderText,
 * which data and headerData turn into alignment and strip from the shown title.
 */
#include "records/closures/ClosureListModel.h"

#include "link/TNastaveni.h"
#include "model/text/LangStrings.h"
#include "model/text/Language.h"
#include "model/text/LanguageFormats.h"
#include "platform/CodePage.h"
#include "records/closures/ClosureDateTime.h"
#include "records/closures/ClosureFileReader.h"
#include "records/closures/ClosureIndex.h"

#include <QString>

#include <algorithm>

namespace {

constexpr int kRegisterTitleStringId = 1742;
constexpr int kErrorStatusStringId = 1811;
constexpr int kCzechBase = 12000;

} // namespace

ClosureListModel::ClosureListModel(QObject *parent) : QAbstractTableModel(parent) {}

std::string ClosureListModel::HeaderText(int column)
{
    // The alignment of the column, then the title's text id.
    static const struct {
        char alignment;
        int title;
    } headers[ColumnCount] = {{'L', kRegisterTitleStringId}, {'L', 1743}, {'R', 1744}, {'R', 1745}, {'R', 1746}};
    // ui: 1742-1746
    // A run that has chosen no language yet (a tool, a test) shows the Czech titles.
    const int base = Language::Current().Base() == 0 ? kCzechBase : -1;
    // The letter is prepended to the loaded title, giving texts like "RStatus"; a column outside 0
    // to 4 gives an empty string.
    return column >= 0 && column < ColumnCount ? headers[column].alignment + LoadLangString(headers[column].title, base)
                                               : std::string();
}

std::string ClosureListModel::StatusText(int32_t status)
{
    if (status == 0)
        return "OK";
    if (status == -1)
        return "???";
    // "Chyba %d" in the UI language; Czech in a run that has chosen no language yet.
    std::string text = LoadLangString(kErrorStatusStringId, Language::Current().Base() == 0 ? kCzechBase : -1);
    // Only the first "%d" is replaced, so with status 7 the digit 7 stands in its place; a text
    // without "%d" comes back unchanged.
    const std::size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(status));
    return text;
}

std::string ClosureListModel::Load(const std::string &indexPath, uint32_t filter, const TNastaveni &settings)
{
    // The reset bracket makes attached views drop their rows and fetch the new ones after
    // endResetModel.
    beginResetModel();
    m_closures.clear();
    m_names.clear();
    std::vector<TMoneyUzaverka> records;
    std::string error;
    // Read keeps the whole records that came before a failure, so they are still listed; the
    // failure only changes the returned message.
    const bool ok = ClosureIndex(indexPath).Read(&records, &error);
    for (const TMoneyUzaverka &record : records) {
        if (filter != 0 && record.Number != filter)
            continue;
        m_closures.push_back(record);
        // A register missing from settings gets an empty name, which keeps m_names the same length
        // as m_closures.
        const TMoneyPokladna *entry = settings.FindPokladna(static_cast<int32_t>(record.Number));
        m_names.push_back(entry ? entry->Name : std::string());
    }
    endResetModel();
    return ok ? std::string() : platform::FromUtf8("Při načítání uzávěrek došlo k chybě: ") + error;
}

int ClosureListModel::rowCount(const QModelIndex &parent) const
{
    // There is always at least one row, so an empty list shows one blank row whose Closure is null
    // and whose cells are empty.
    return parent.isValid() ? 0 : std::max(1, ClosureCount());
}

int ClosureListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const TMoneyUzaverka *ClosureListModel::Closure(int row) const
{
    if (row < 0 || row >= ClosureCount())
        return nullptr;
    // Rows run backwards over file order: with 3 closures, row 0 is index 2 and row 2 is index 0.
    return &m_closures[m_closures.size() - 1 - static_cast<size_t>(row)];
}

std::string ClosureListModel::CellText(int row, int column) const
{
    const TMoneyUzaverka *closure = Closure(row);
    if (!closure)
        return {};
    switch (column) {
    case 0:
        // m_names uses the same reversed index as Closure, because both vectors are kept in file
        // order.
        return m_names[m_closures.size() - 1 - static_cast<size_t>(row)];
    case 1:
        return LanguageFormats::DateTimeText(closure_time::ToDateTime(closure->DateTime));
    case 2:
        return FormatFixed(2, closure->GrossPLU) + platform::FromUtf8(" Kč");
    case 3:
        return FormatFixed(2, closure->GrossTotal) + platform::FromUtf8(" Kč");
    case 4:
        return StatusText(closure->Status);
    default:
        return {};
    }
}

QVariant ClosureListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return platform::ToQ(CellText(index.row(), index.column()));
    if (role == AlignmentLetterRole)
        return QString(QChar::fromLatin1(HeaderText(index.column())[0]));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (HeaderText(index.column())[0] == 'R' ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant ClosureListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // substr(1) drops the alignment letter from the shown title.
    if (role == Qt::DisplayRole)
        return platform::ToQ(HeaderText(section).substr(1));
    if (role == AlignmentLetterRole)
        return QString(QChar::fromLatin1(HeaderText(section)[0]));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((HeaderText(section)[0] == 'R' ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    return {};
}
