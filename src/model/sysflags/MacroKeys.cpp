#include "model/sysflags/MacroKeys.h"

#include "model/files/TSoubor.h"
#include "model/text/LangStrings.h"

// ui: 853-858
namespace {

constexpr int kFirstWord = 853; // "NAHORU" for "A"; 858 "KONEC" for "F"

bool IsCode(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

} // namespace

std::string MacroKeys::Record(const TSoubor &file)
{
    if (file.RowCount() == 0)
        return {};
    std::string record = file.Row(0).GetCell(1);
    if (record.size() < static_cast<size_t>(RecordLength))
        record.append(static_cast<size_t>(RecordLength) - record.size(), '0');
    return record;
}

void MacroKeys::EnsureRecord(TSoubor &file)
{
    if (file.RowCount() == 0) {
        Clear(file);
        return;
    }
    const std::string cell = file.Row(0).GetCell(1);
    if (cell.size() < static_cast<size_t>(RecordLength))
        file.Row(0).SetCell(1, Record(file));
}

void MacroKeys::Clear(TSoubor &file)
{
    if (file.RowCount() == 0)
        file.AddRow(-1, "");
    file.Row(0).SetCell(0, "1");
    file.Row(0).SetCell(1, std::string(static_cast<size_t>(RecordLength), '0'));
}

void MacroKeys::Start(TSoubor &file, Entry &entry, int index)
{
    if (index < 0 || index >= Sequences)
        return;
    EnsureRecord(file);
    std::string record = Record(file);
    record.replace(static_cast<size_t>(index * Places), Places, static_cast<size_t>(Places), '0');
    file.Row(0).SetCell(1, record);
    entry.Index = index;
    entry.Count = 0;
}

bool MacroKeys::Enter(TSoubor &file, Entry &entry, char code)
{
    // A key with no sequence being entered, or after its last place, has nowhere to go.
    if (!entry.Active() || !IsCode(code) || entry.Count >= Places)
        return false;
    EnsureRecord(file);
    std::string record = Record(file);
    const size_t base = static_cast<size_t>(entry.Index * Places);
    record[base + static_cast<size_t>(entry.Count)] = code;
    ++entry.Count;
    bool ended = code == End;
    if (!ended && entry.Count == Places - 1) {
        record[base + static_cast<size_t>(entry.Count)] = End;
        ++entry.Count;
        ended = true;
    }
    file.Row(0).SetCell(1, record);
    if (ended)
        entry.Index = -1;
    return true;
}

std::string MacroKeys::CodeWord(char code)
{
    if (code >= '0' && code <= '9')
        return std::string(1, code);
    if (code >= 'A' && code <= 'F')
        return LoadLangString(kFirstWord + (code - 'A'));
    return {};
}

std::string MacroKeys::SequenceText(const std::string &record, int index, int shown)
{
    if (index < 0 || index >= Sequences || record.size() < static_cast<size_t>((index + 1) * Places))
        return {};
    const std::string places = record.substr(static_cast<size_t>(index * Places), Places);
    int count = shown;
    if (count < 0) {
        const size_t last = places.find_last_not_of('0');
        count = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
    }
    std::string text;
    for (int i = 0; i < count && i < Places; ++i)
        text += CodeWord(places[static_cast<size_t>(i)]) + " ";
    return text;
}
