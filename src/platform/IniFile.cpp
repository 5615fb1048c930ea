/*
 * Holds an INI-style text as a list of lines, each keeping its own ending, and edits that list in
 * place. Parse splits the bytes into lines. BuildIndex then lazily maps folded section names to
 * the span of their first section, and folded section-and-key pairs to their first key line; every
 * lookup goes through that index. Each edit clears m_indexed so that the next lookup rebuilds it.
 * Bytes joins the lines back behind the kept byte-order mark, so lines left untouched come out
 * byte for byte. WriteKey chains Load, WriteString and Save.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasLineBreak(const std::string &s) { return s.find_first_of("\r\n") != std::string::npos; }

// Strips only spaces and tabs from both ends, so " \tKey = a b " becomes "Key = a b".
std::string Trim(const std::string &s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Section and key names compare without regard to the case of ASCII letters; bytes above
// 127 (code page 1250 letters) compare exactly.
std::string Fold(const std::string &s)
{
    std::string out = s;
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A newline joins the two names because no parsed line can hold one, so a section and key pair
// never collides with another pair.
std::string KeyId(const std::string &foldedSection, const std::string &key)
{
    return foldedSection + '\n' + Fold(key);
}

// The section name of a "[Name]" line; false for any other line.
bool SectionName(const std::string &text, std::string *name)
{
    const std::string t = Trim(text);
    if (t.empty() || t[0] != '[')
        return false;
    // A header without ']' still counts, and its name runs to the end of the line: "[Main" names
    // section Main.
    size_t close = t.find(']', 1);
    if (close == std::string::npos)
        close = t.size();
    *name = Trim(t.substr(1, close - 1));
    return true;
}

// Key and value of a "Key=Value" line; false for blank, comment and other lines.
bool KeyValue(const std::string &text, std::string *key, std::string *value)
{
    const std::string t = Trim(text);
    // A line starting with '[' is never a key, so "[x]=1" reads as a section header and not as a
    // key.
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return false;
    // The first '=' splits the line, so "A=b=c" has key A and value "b=c".
    const size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    *key = Trim(t.substr(0, eq));
    if (key->empty())
        return false;
    if (value)
        *value = Trim(t.substr(eq + 1));
    return true;
}

std::string QtError(const QString &what, const std::string &path, const QFile &file)
{
    return FromQ(what + QStringLiteral(" ") + QString::fromUtf8(path) + QStringLiteral(": ") + file.errorString());
}

} // namespace

IniFile::IniFile(const std::string &bytes) { Parse(bytes); }

void IniFile::Parse(const std::string &bytes)
{
    m_lines.clear();
    m_indexed = false;
    size_t pos = 0;
    m_bom.clear();
    // Only a UTF-8 byte-order mark at the very start is set aside; Bytes writes it back out first.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        m_bom = bytes.substr(0, 3);
        pos = 3;
    }
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        Line line;
        // The last line without a newline keeps an empty ending, so Bytes adds none after it.
        if (nl == std::string::npos) {
            line.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            line.text = bytes.substr(pos, nl - pos);
            line.eol = "\n";
            // A CR just before the LF becomes part of the ending, so a CR LF file keeps CR LF and
            // a LF file keeps LF when written back.
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.eol = "\r\n";
            }
            pos = nl + 1;
        }
        m_lines.push_back(std::move(line));
    }
}

bool IniFile::Exists(const std::string &path)
{
    const QFileInfo info(QString::fromUtf8(path));
    return info.exists() && !info.isDir();
}

bool IniFile::Load(const std::string &path, std::string *error)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QtError(QStringLiteral("Cannot open"), path, file);
        return false;
    }
    const QByteArray data = file.readAll();
    // readAll can stop short on an error, so the error state is checked before Parse, and a failed
    // read leaves the object unchanged.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QtError(QStringLiteral("Cannot read"), path, file);
        return false;
    }
    Parse(std::string(data.constData(), static_cast<size_t>(data.size())));
    return true;
}

bool IniFile::Save(const std::string &path, std::string *error) const
{
    return AtomicFile::Write(path, Bytes(), error);
}

std::string IniFile::Bytes() const
{
    std::string out = m_bom;
    for (const Line &line : m_lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

void IniFile::BuildIndex() const
{
    // The index stays valid until an edit, because an insertion shifts the index of every later
    // line.
    if (m_indexed)
        return;
    m_sections.clear();
    m_keys.clear();
    std::string current;      // folded name of the section being read
    bool firstOfName = false; // whether it is the first section of that name
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string name;
        if (SectionName(m_lines[i].text, &name)) {
            // Ends the span of the previous section only when that section was the first of its
            // name, so a later duplicate never cuts the span stored for the first one.
            if (firstOfName)
                m_sections[current].end = i;
            current = Fold(name);
            // emplace returns false for a repeated name, so the keys of a second "[A]" are never
            // indexed and the first "[A]" wins.
            firstOfName = m_sections.emplace(current, SectionSpan{i, m_lines.size()}).second;
            continue;
        }
        std::string key;
        // Keys before any section header are skipped because firstOfName starts false; emplace
        // keeps the first of two equal keys.
        if (firstOfName && KeyValue(m_lines[i].text, &key, nullptr))
            m_keys.emplace(KeyId(current, key), i);
    }
    m_indexed = true;
}

bool IniFile::FindSection(const std::string &section, SectionSpan *span) const
{
    BuildIndex();
    auto it = m_sections.find(Fold(section));
    if (it == m_sections.end())
        return false;
    *span = it->second;
    return true;
}

size_t IniFile::FindKey(const std::string &section, const std::string &key) const
{
    BuildIndex();
    auto it = m_keys.find(KeyId(Fold(section), key));
    return it == m_keys.end() ? std::string::npos : it->second;
}

bool IniFile::SectionExists(const std::string &section) const
{
    SectionSpan span{};
    return FindSection(section, &span);
}

bool IniFile::ValueExists(const std::string &section, const std::string &key) const
{
    return FindKey(section, key) != std::string::npos;
}

std::string IniFile::ReadString(const std::string &section, const std::string &key, const std::string &def) const
{
    const size_t line = FindKey(section, key);
    if (line == std::string::npos)
        return def;
    std::string name, value;
    // The line was indexed as a key line, so KeyValue succeeds here and fills value.
    KeyValue(m_lines[line].text, &name, &value);
    return value;
}

int IniFile::ReadInteger(const std::string &section, const std::string &key, int def) const
{
    const size_t line = FindKey(section, key);
    if (line == std::string::npos)
        return def;
    std::string name, value;
    KeyValue(m_lines[line].text, &name, &value);
    size_t i = 0;
    bool negative = false;
    // Parsed by hand so that a lone sign, an empty value or any non-digit such as "12x" gives def.
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    if (i == value.size())
        return def;
    long long n = 0;
    for (; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9')
            return def;
        n = n * 10 + (value[i] - '0');
        // The limit INT_MAX + 1 lets "-2147483648" through. "2147483648" also passes this loop,
        // but the range check after the sign is applied catches it.
        if (n > static_cast<long long>(INT_MAX) + 1)
            return def;
    }
    if (negative)
        n = -n;
    if (n < INT_MIN || n > INT_MAX)
        return def;
    return static_cast<int>(n);
}

bool IniFile::WriteString(const std::string &section, const std::string &key, const std::string &value)
{
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    // An existing key keeps the name as the line spells it, so writing "port" over "Port=1" gives
    // "Port=2". Only the blanks around the name and the '=' are lost, and the line's ending stays.
    const size_t existing = FindKey(section, key);
    if (existing != std::string::npos) {
        std::string name;
        KeyValue(m_lines[existing].text, &name, nullptr);
        m_lines[existing].text = name + '=' + value;
        m_indexed = false;
        return true;
    }
    // A new line ends in CR LF whatever ending the rest of the file uses.
    Line added{key + '=' + value, "\r\n"};
    SectionSpan span{};
    if (FindSection(section, &span)) {
        // After the last line of the section that is not blank, so that the blank line
        // before the next section stays where it is.
        size_t at = span.header + 1;
        // Walks back from the section's end. For example, with "[S]" at 2, "A=1" at 3 and blank
        // lines at 4 and 5, the new key goes in at 4. With only blank lines after the header, it
        // goes just after the header.
        for (size_t i = span.end; i > span.header + 1; --i) {
            if (!Trim(m_lines[i - 1].text).empty()) {
                at = i;
                break;
            }
        }
        // The line before the insertion may be the file's last line with no ending; giving it CR
        // LF keeps the new key from joining that line.
        if (m_lines[at - 1].eol.empty())
            m_lines[at - 1].eol = "\r\n";
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    } else {
        // A new section follows one blank line unless the file already ends in one, and an
        // unterminated last line first gets CR LF.
        if (!m_lines.empty()) {
            if (m_lines.back().eol.empty())
                m_lines.back().eol = "\r\n";
            if (!Trim(m_lines.back().text).empty())
                m_lines.push_back(Line{std::string(), "\r\n"});
        }
        // The header uses the section name as given, not its folded form.
        m_lines.push_back(Line{'[' + section + ']', "\r\n"});
        m_lines.push_back(std::move(added));
    }
    m_indexed = false;
    return true;
}

bool IniFile::WriteKey(const std::string &path, const std::string &section, const std::string &key,
                       const std::string &value, std::string *error)
{
    IniFile ini;
    // A missing file starts as an empty IniFile; any other load failure stops before anything is
    // written.
    if (Exists(path) && !ini.Load(path, error))
        return false;
    if (!ini.WriteString(section, key, value)) {
        if (error)
            *error = "Cannot save " + FromQ(QString::fromUtf8(path)) + ": a line break in " + section + "/" + key;
        return false;
    }
    return ini.Save(path, error);
}

} // namespace platform
