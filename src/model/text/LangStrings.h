#pragma once

#include "model/text/Language.h"

#include <map>
#include <memory>
#include <string>

// UI strings by numeric id. Each language owns a block of ids starting at its base
// (Czech 12000, English 27000, Slovak 39000, German 51000); the language-independent
// texts sit at their absolute ids. Texts are code page 1250.

// Where the strings come from; tests put in small tables of their own.
class IStringTable {
public:
    virtual ~IStringTable() = default;
    // nullptr when the id has no entry.
    virtual const std::string *Find(int absoluteId) const = 0;
};

// A table filled from the program's tab-separated string files.
class TsvStringTable : public IStringTable {
public:
    // text: UTF-8 lines "id<TAB>text" with the escapes \t \n \r \\; ids are added to base.
    // Returns the number of the first malformed line, or 0 when all were read.
    int AddTsv(const std::string &utf8Text, int base);
    void Set(int absoluteId, std::string cp1250Text) { m_strings[absoluteId] = std::move(cp1250Text); }
    const std::string *Find(int absoluteId) const override;
    size_t Size() const { return m_strings.size(); }

private:
    std::map<int, std::string> m_strings;
};

// The built-in tables of the four languages and the common block.
std::shared_ptr<IStringTable> LoadBuiltInStringTable();
// Replaces the table in use (nullptr goes back to the built-in one).
void SetStringTable(std::shared_ptr<IStringTable> table);

// Text of a UI string: base + id (base -1 = the current language); empty when missing. Id 156, the
// currency word, comes from the Czech table under English and German.
std::string LoadLangString(int id, int base = -1);

int LangIndexToBase(int index);
int LangBaseToIndex(int base);
// Registry value "Jazyk" of section "Ver2" to and from the current language.
void ReadLanguageBase();
void WriteLanguageBase();
