#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive {

// A list of fixed-size header records, each with its extra data (owned copies).
class THeaderObj {
public:
    explicit THeaderObj(int recordSize) : recordSize_(recordSize) {}
    virtual ~THeaderObj() = default;

    int RecordSize() const { return recordSize_; }
    int Count() const { return static_cast<int>(records_.size()); }
    const std::string &Item(int i) const { return records_.at(static_cast<std::size_t>(i)); }
    const std::string &Extra(int i) const { return extras_.at(static_cast<std::size_t>(i)); }
    virtual void Clear()
    {
        records_.clear();
        extras_.clear();
    }

protected:
    void AddRecord(const void *record, const void *extra, std::size_t extraLen)
    {
        records_.emplace_back(static_cast<const char *>(record), static_cast<std::size_t>(recordSize_));
        extras_.emplace_back(extra && extraLen ? std::string(static_cast<const char *>(extra), extraLen) : std::string());
    }

private:
    int recordSize_;
    std::vector<std::string> records_;
    std::vector<std::string> extras_;
};

// The writer's list: 32-byte records with the member's file name and one 16-bit value each.
class TCompHeaderObj : public THeaderObj {
public:
    TCompHeaderObj() : THeaderObj(32) {}
    bool Add(const void *record, const std::string &fileName, std::uint16_t extraLen, std::uint16_t value,
             const void *extraData)
    {
        AddRecord(record, extraData, extraLen);
        names_.push_back(fileName);
        values_.push_back(value);
        return true;
    }
    const std::string &FileName(int i) const { return names_.at(static_cast<std::size_t>(i)); }
    std::uint16_t Value(int i) const { return values_.at(static_cast<std::size_t>(i)); }
    void Clear() override
    {
        THeaderObj::Clear();
        names_.clear();
        values_.clear();
    }

private:
    std::vector<std::string> names_;
    std::vector<std::uint16_t> values_;
};

// The reader's list: 16-byte records with their extra data.
class TUnBaseHeaderObj : public THeaderObj {
public:
    TUnBaseHeaderObj() : THeaderObj(16) {}
    bool Add(const void *record, const void *extraData, std::uint16_t extraLen)
    {
        AddRecord(record, extraData, extraLen);
        return true;
    }
};

} // namespace archive
