#include "model/descriptions/Text28Layout.h"

#include "model/text/RegisterData.h"
#include "model/files/TSoubor.h"
#include "model/text/TextRoutines.h"

#include <algorithm>

namespace {

// Fixed starts (row from 0, column from 1) of the sections.
struct Start {
    int row;
    int column;
};
constexpr Start PrintStarts[Text28Layout::SectionCount] = {{0, 1}, {185, 25}, {371, 9}, {556, 33}};
constexpr Start DisplayStart = {742, 17};

bool ValidPlace(int kind, int section)
{
    return (kind == TPopisText28::PrintKind || kind == TPopisText28::DisplayKind) && section >= 1 &&
           section <= Text28Layout::SectionCount;
}

std::string RowsText(const TSoubor &file)
{
    std::string text;
    for (int r = 0; r < file.RowCount(); ++r)
        text += PadRightTo(file.Row(r).GetCell(1), Text28Layout::LineLength);
    return text;
}

std::string Slice(const std::string &text, int from, int count)
{
    std::string part = from < static_cast<int>(text.size())
                           ? text.substr(static_cast<size_t>(from), static_cast<size_t>(count))
                           : std::string();
    part.resize(static_cast<size_t>(count), ' ');
    return part;
}

} // namespace

int Text28Layout::SectionEntry(int kind, int section) const
{
    return ValidPlace(kind, section) ? m_grid[kind - 1][section - 1] : -1;
}

void Text28Layout::Clear()
{
    m_entries.clear();
    for (auto &kind : m_grid)
        for (int &index : kind)
            index = -1;
}

TPopisText28 &Text28Layout::Add(const std::string &line, int kind)
{
    TPopisText28 entry = TPopisText28::FromLine(line, kind);
    const TPopisText28 *previous = m_entries.empty() ? nullptr : &m_entries.back();
    if (previous && previous->Kind == entry.Kind && previous->Section == entry.Section) {
        entry.RunningNumber = previous->RunningNumber + (entry.IsHeading() ? 0 : 1);
    } else {
        entry.RunningNumber = entry.IsHeading() ? 0 : 1;
        if (ValidPlace(entry.Kind, entry.Section)) {
            m_grid[entry.Kind - 1][entry.Section - 1] = static_cast<int>(m_entries.size());
            if (entry.Section == 1) {
                const Start start = entry.Kind == TPopisText28::PrintKind ? PrintStarts[0] : DisplayStart;
                entry.StartRow = start.row;
                entry.StartColumn = start.column;
            }
        }
    }
    m_entries.push_back(entry);
    return m_entries.back();
}

void Text28Layout::Build()
{
    const size_t count = m_entries.size();
    for (int section = 2; section <= SectionCount; ++section) {
        for (size_t i = 0; i < count; ++i) {
            TPopisText28 copy = m_entries[i].CreateCopy(m_entries[i].Kind);
            copy.Section = section;
            const bool first = i == 0;
            const bool displayAfterPrint = !first && copy.Kind == TPopisText28::DisplayKind &&
                                           m_entries.back().Kind == TPopisText28::PrintKind;
            if ((first || displayAfterPrint) && ValidPlace(copy.Kind, section)) {
                m_grid[copy.Kind - 1][section - 1] = static_cast<int>(m_entries.size());
                if (first) {
                    copy.StartRow = PrintStarts[section - 1].row;
                    copy.StartColumn = PrintStarts[section - 1].column;
                }
            }
            m_entries.push_back(copy);
        }
    }
}

int Text28Layout::Occupied(const TPopisText28 &entry)
{
    return entry.Number > 0 ? entry.Number : 0;
}

std::vector<Text28Layout::Span> Text28Layout::Spans() const
{
    std::vector<Span> spans;
    for (int kind = TPopisText28::PrintKind; kind <= TPopisText28::DisplayKind; ++kind) {
        int cursor = -1;
        for (int section = 1; section <= SectionCount; ++section) {
            const int index = m_grid[kind - 1][section - 1];
            if (index < 0)
                continue;
            const TPopisText28 &first = m_entries[static_cast<size_t>(index)];
            int start = first.StartRow >= 0 ? first.StartRow * LineLength + first.StartColumn - 1 : cursor;
            int width = 0;
            for (const TPopisText28 &entry : m_entries)
                if (entry.Kind == kind && entry.Section == section)
                    width += Occupied(entry);
            spans.push_back({kind, section, start, start < 0 ? -1 : start + width});
            cursor = start < 0 ? -1 : start + width;
        }
    }
    return spans;
}

void Text28Layout::ReadRecords(const TSoubor &file)
{
    const std::string text = RowsText(file);
    for (const Span &span : Spans()) {
        if (span.start < 0)
            continue;
        int position = span.start;
        for (TPopisText28 &entry : m_entries) {
            if (entry.Kind != span.kind || entry.Section != span.section || Occupied(entry) == 0)
                continue;
            if (entry.Kind == TPopisText28::PrintKind) {
                entry.Characters = Slice(text, position, entry.Number);
                position += entry.Number;
                entry.Shown = TrimRightCz(entry.EuroFlag ? EuroToText(entry.Characters) : entry.Characters);
                if (entry.RunningNumber >= 204 && entry.RunningNumber <= 207)
                    entry.Shown = "+------------------------------+";
                else if (entry.RunningNumber >= 138 && entry.RunningNumber <= 145)
                    entry.Shown = "T" + std::to_string(entry.RunningNumber - 137);
            } else {
                entry.Characters = Slice(text, position + 1, entry.Number - 1);
                position += entry.Number;
                entry.Shown = TrimRightCz(entry.Characters);
            }
        }
    }
}

void Text28Layout::WriteRecords(TSoubor &file) const
{
    const std::vector<Span> spans = Spans();
    for (const TPopisText28 &entry : m_entries) {
        if (Occupied(entry) == 0)
            continue;
        const auto placed = std::find_if(spans.begin(), spans.end(), [&](const Span &s) {
            return s.kind == entry.Kind && s.section == entry.Section && s.start >= 0;
        });
        if (placed == spans.end())
            throw EText28Error("Unknown section of file 28");
    }
    std::string text = RowsText(file);
    const int capacity = file.MaxRows > 0 ? file.MaxRows * LineLength : -1;
    for (const Span &span : spans) {
        if (span.start < 0)
            continue;
        int limit = capacity;
        for (const Span &other : spans)
            if (other.start > span.start && (limit < 0 || other.start < limit))
                limit = other.start;
        if (limit >= 0 && span.end > limit)
            throw EText28Error("To much big section of file 28");
        if (static_cast<int>(text.size()) < span.end)
            text.resize(static_cast<size_t>(span.end), ' ');
        int position = span.start;
        for (const TPopisText28 &entry : m_entries) {
            if (entry.Kind != span.kind || entry.Section != span.section || Occupied(entry) == 0)
                continue;
            if (entry.Kind == TPopisText28::PrintKind) {
                text.replace(static_cast<size_t>(position), static_cast<size_t>(entry.Number),
                             PadRightTo(entry.Characters, static_cast<size_t>(entry.Number)));
            } else if (entry.Number > 1) {
                text.replace(static_cast<size_t>(position + 1), static_cast<size_t>(entry.Number - 1),
                             PadRightTo(entry.Characters, static_cast<size_t>(entry.Number - 1)));
            }
            position += entry.Number;
        }
    }
    if (text.size() % LineLength)
        text.resize(text.size() + LineLength - text.size() % LineLength, ' ');
    std::vector<std::unique_ptr<TRadek>> rows;
    for (size_t at = 0; at < text.size(); at += LineLength) {
        rows.push_back(file.MakeRow(""));
        rows.back()->SetCell(0, std::to_string(rows.size()));
        rows.back()->SetCell(1, TrimRightCz(text.substr(at, LineLength)));
    }
    file.ReplaceRows(std::move(rows));
}
