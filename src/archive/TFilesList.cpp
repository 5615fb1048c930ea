#include "archive/TFilesList.h"

#include <QString>
#include <algorithm>

namespace archive {

namespace {

int CompareText(const std::string &a, const std::string &b, bool caseSensitive)
{
    const QString qa = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    const QString qb = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    int r = QString::localeAwareCompare(caseSensitive ? qa : qa.toUpper(), caseSensitive ? qb : qb.toUpper());
    if (r == 0 && caseSensitive)
        r = qa.compare(qb);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

std::string Extension(const std::string &name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

template <typename T> int Three(T a, T b) { return a < b ? -1 : a > b ? 1 : 0; }

} // namespace

int TFilesList::Compare(const TFileObject &a, const TFileObject &b) const
{
    switch (sort_) {
    case soByName:
        return CompareText(a.FileName, b.FileName, CaseSensitive);
    case soByType:
        return CompareText(Extension(a.FileName), Extension(b.FileName), CaseSensitive);
    case soBySize:
        return Three(a.Size(), b.Size());
    case soByTime:
        return Three(a.DosTime, b.DosTime);
    case soUnsort:
        break;
    }
    return 0;
}

bool TFilesList::Find(const TFileObject &item, int &index) const
{
    int lo = 0;
    int hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Compare(*items_[static_cast<std::size_t>(mid)], item) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    index = lo;
    return lo < Count() && Compare(*items_[static_cast<std::size_t>(lo)], item) == 0;
}

int TFilesList::Add(std::unique_ptr<TFileObject> item)
{
    if (sort_ == soUnsort) {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    // After the equal items, so that the order of finding stays among equals.
    const auto it = std::upper_bound(items_.begin(), items_.end(), item, [this](const auto &a, const auto &b) {
        return Compare(*a, *b) < 0;
    });
    const auto at = it - items_.begin();
    items_.insert(it, std::move(item));
    return static_cast<int>(at);
}

void TFilesList::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

void TFilesList::Sort()
{
    if (sort_ == soUnsort)
        return;
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const auto &a, const auto &b) { return Compare(*a, *b) < 0; });
}

} // namespace archive
