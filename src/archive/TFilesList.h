#pragma once

#include "archive/TFileObject.h"

#include <memory>
#include <vector>

namespace archive {

enum TArcSortOptions { soUnsort, soByName, soByType, soBySize, soByTime };

// The owned list of found entries, appended or kept sorted by name, extension, size or time.
// Sizes and date-times compare as unsigned values.
class TFilesList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TFileObject &operator[](int i) { return *items_[static_cast<std::size_t>(i)]; }
    const TFileObject &operator[](int i) const { return *items_[static_cast<std::size_t>(i)]; }

    // Sorted insert (after equal items) or append; returns the index.
    int Add(std::unique_ptr<TFileObject> item);
    void Delete(int index);
    void Clear() { items_.clear(); }
    void Sort();
    // Lower bound of item; true when an equal item exists there.
    bool Find(const TFileObject &item, int &index) const;
    int Compare(const TFileObject &a, const TFileObject &b) const;

    TArcSortOptions SortOption() const { return sort_; }
    void SetSortOption(TArcSortOptions sort) { sort_ = sort; }
    bool CaseSensitive = false;

private:
    std::vector<std::unique_ptr<TFileObject>> items_;
    TArcSortOptions sort_ = soUnsort;
};

} // namespace archive
