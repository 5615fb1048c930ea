#include "model/text/LangStrings.h"

#include "platform/CodePage.h"
#include "platform/Registry.h"

#include <QFile>
#include <QString>

#include <array>
#include <mutex>
#include <string_view>

namespace {

std::shared_ptr<IStringTable> &CurrentTable()
{
    static std::shared_ptr<IStringTable> table;
    return table;
}

std::string Unescape(std::string_view s)
{
    if (s.find('\\') == std::string_view::npos)
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            switch (n) {
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            default: out += '\\'; out += n; break;
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

int TsvStringTable::AddTsv(const std::string &utf8Text, int base)
{
    const std::string_view text(utf8Text);
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            return lineNo;
        int id = 0;
        for (size_t i = 0; i < tab; ++i) {
            if (line[i] < '0' || line[i] > '9')
                return lineNo;
            id = id * 10 + (line[i] - '0');
        }
        m_strings.insert_or_assign(base + id, platform::CodePage::Utf8ToCp1250(Unescape(line.substr(tab + 1))));
    }
    return 0;
}

const std::string *TsvStringTable::Find(int absoluteId) const
{
    auto it = m_strings.find(absoluteId);
    return it == m_strings.end() ? nullptr : &it->second;
}

namespace {

// The built-in tables, each block read when one of its strings is first asked for: a start
// reads the common block and its own language, not all four (the four cost a sixth of the
// start's CPU). The blocks' ids do not overlap, so an id names its block.
class BuiltInStringTable : public IStringTable {
public:
    const std::string *Find(int absoluteId) const override
    {
        size_t block = 0;
        for (size_t i = 1; i < Blocks.size(); ++i)
            if (absoluteId >= Blocks[i].base)
                block = i;
        std::call_once(m_read[block], [this, block] { Read(block); });
        return m_tables[block].Find(absoluteId);
    }

private:
    struct Block {
        const char *file;
        int base;
    };
    static constexpr std::array<Block, 5> Blocks = {
        {{"common", 0}, {"cs", 12000}, {"en", 27000}, {"sk", 39000}, {"de", 51000}}};

    void Read(size_t block) const
    {
        QFile file(QStringLiteral(":/strings/") + QLatin1String(Blocks[block].file) + QStringLiteral(".tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        // A malformed line of a built-in table is a build fault; the tests read every table.
        m_tables[block].AddTsv(bytes.toStdString(), Blocks[block].base);
    }

    mutable std::array<std::once_flag, Blocks.size()> m_read;
    mutable std::array<TsvStringTable, Blocks.size()> m_tables;
};

} // namespace

std::shared_ptr<IStringTable> LoadBuiltInStringTable()
{
    return std::make_shared<BuiltInStringTable>();
}

void SetStringTable(std::shared_ptr<IStringTable> table) { CurrentTable() = std::move(table); }

std::string LoadLangString(int id, int base)
{
    if (!CurrentTable())
        CurrentTable() = LoadBuiltInStringTable();
    const int current = Language::Current().Base();
    int absolute;
    if (id == 156)
        absolute = (current == 27000 || current == 51000) ? 12000 + 156 : current + 156;
    else
        absolute = (base != -1 ? base : current) + id;
    const std::string *text = CurrentTable()->Find(absolute);
    return text ? *text : std::string();
}

int LangIndexToBase(int index)
{
    switch (index) {
    case 1: return 51000;
    case 2: return 12000;
    case 3: return 39000;
    default: return 27000;
    }
}

int LangBaseToIndex(int base)
{
    switch (base) {
    case 51000: return 1;
    case 12000: return 2;
    case 39000: return 3;
    default: return 0;
    }
}

void ReadLanguageBase()
{
    const int stored = platform::Registry("Ver2").ReadInteger("Jazyk", 0);
    switch (stored) {
    case 5000: Language::Current().SetBase(12000); break;
    case 10000: Language::Current().SetBase(27000); break;
    case 15000: Language::Current().SetBase(39000); break;
    case 20000: Language::Current().SetBase(51000); break;
    default: Language::Current().SetBase(stored); break;
    }
}

void WriteLanguageBase()
{
    int stored;
    switch (Language::Current().Base()) {
    case 12000: stored = 5000; break;
    case 27000: stored = 10000; break;
    case 39000: stored = 15000; break;
    case 51000: stored = 20000; break;
    default: return;
    }
    platform::Registry("Ver2").WriteInteger("Jazyk", stored);
}
