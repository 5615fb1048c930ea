/*
 * Reads, searches and rewrites the surgery's insurer file of "code;name" lines. Parse turns the
 * raw bytes into Insurer records, Load stores them in Items and GetInsurerName searches them.
 * TextWithNew builds a complete replacement text with one insurer added, and Save writes that text
 * through an atomic file write. The other helpers validate a new entry's fields and word the error
 * messages.
 */
#include "records/surgery/InsurerList.h"

#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

#include <QFile>

namespace {

int CodeOf(const std::string &text)
{
    int value = 0;
    // Text that is not a number gives 0, so 0 marks both a bad code and a literal zero.
    return StrToIntOrZero(text, value, false) ? value : 0;
}

} // namespace

std::string InsurerList::FilePath(const std::string &folder)
{
    return folder + LoadLangString(FileStringId);
}

std::vector<Insurer> InsurerList::Parse(const std::string &bytes)
{
    std::vector<Insurer> items;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A last line with no '\n' runs to the end of the bytes.
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        // The trailing CR is stripped, so files with either LF or CR LF line ends parse the same
        // way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t semicolon = line.find(';');
        if (line.empty() || semicolon == std::string::npos)
            continue;
        const int code = CodeOf(line.substr(0, semicolon));
        if (code == 0)
            continue;
        // The name is everything after the first ';', so "12;A;B" gives code 12 and name "A;B".
        items.push_back({code, line.substr(semicolon + 1)});
    }
    return items;
}

bool InsurerList::Load(const std::string &path, std::string *cause)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (cause)
            *cause = platform::FromQ(file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so the device's error state is checked after it.
    if (file.error() != QFileDevice::NoError) {
        if (cause)
            *cause = platform::FromQ(file.errorString());
        return false;
    }
    // Items is replaced only after a successful read; a failed Load keeps the previous list.
    Items = Parse(bytes.toStdString());
    return true;
}

std::string InsurerList::GetInsurerName(int code) const
{
    for (const Insurer &item : Items)
        if (item.Code == code)
            return item.Name;
    return {};
}

std::string InsurerList::TextWithNew(const std::vector<Insurer> &rows, const Insurer &added)
{
    const std::string newLine = std::to_string(added.Code) + ";" + added.Name + "\r\n";
    std::string text;
    bool written = false;
    // An empty list writes the blank row ";", which Parse later skips because its code is 0.
    if (rows.empty())
        text += ";\r\n";
    for (const Insurer &row : rows) {
        // With rows 10 and 30, adding 20 gives 10, 20, 30; an equal code does not count as
        // greater, so the new line goes after existing rows with the same code.
        if (!written && row.Code > added.Code) {
            text += newLine;
            written = true;
        }
        text += std::to_string(row.Code) + ";" + row.Name + "\r\n";
    }
    if (!written)
        text += newLine;
    return text;
}

bool InsurerList::Save(const std::string &path, const std::string &text, std::string *cause)
{
    std::string error;
    std::string why;
    if (platform::AtomicFile::Write(path, text, &error, &why))
        return true;
    if (cause)
        *cause = why.empty() ? error : why;
    return false;
}

std::string InsurerList::EntryProblem(const std::string &codeText, const std::string &name, int *code)
{
    const int value = CodeOf(codeText);
    // The code read is reported even when it is 0 and the entry is refused.
    if (code)
        *code = value;
    if (value == 0)
        return "Mus\xEDte vyplnit k\xF3\x64 poji\x9A\x9Dovny.";
    if (name.empty())
        return "Mus\xEDte vyplnit n\xE1zev poji\x9A\x9Dovny.";
    return {};
}

std::string InsurerList::LoadErrorText(const std::string &shownPath, const std::string &cause)
{
    return "P\xF8i na\xE8ten\xED souboru s poji\x9A\x9Dovnami \"" + shownPath + "\" do\x9Alo k chyb\xEC: " + cause;
}

std::string InsurerList::SaveErrorText(const std::string &shownPath, const std::string &cause)
{
    return "P\xF8i ulo\x9E" "en\xED souboru s poji\x9A\x9Dovnami \"" + shownPath + "\" do\x9Alo k chyb\xEC: " + cause;
}
