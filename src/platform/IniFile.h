#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// A text file of the Windows profile kind ("[Section]" lines, then "Key=Value" lines),
// read and edited with the rules of the Windows profile functions: the bytes are code
// page 1250 text and stay as they are; section and key names match without regard to the
// case of ASCII letters; the first matching section, and within it the first matching key,
// wins; names and values are trimmed of blanks and tabs; lines starting with ';' are
// comments. Quotes around a value stay part of it. Writing one key changes only that key's line (or inserts one) and keeps every
// other byte of the file. New lines end in CR LF; lines read keep their own ending.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const std::string &bytes);

    static bool Exists(const std::string &path);
    // Reads a file (UTF-8 path). On failure returns false, leaves the object as it was and
    // gives an error text (code page 1250) naming the cause.
    bool Load(const std::string &path, std::string *error = nullptr);
    // Writes the whole text through the atomic writer: the old file survives a failure.
    bool Save(const std::string &path, std::string *error = nullptr) const;
    std::string Bytes() const;

    bool SectionExists(const std::string &section) const;
    bool ValueExists(const std::string &section, const std::string &key) const;
    // The trimmed value; def when the key is missing (an empty value is not missing).
    std::string ReadString(const std::string &section, const std::string &key, const std::string &def = {}) const;
    // A decimal integer with an optional sign; def when missing, empty, not a number or
    // outside the range of int.
    int ReadInteger(const std::string &section, const std::string &key, int def = 0) const;

    // Sets one key: its first line is replaced by "Key=Value"; a missing key is inserted
    // after the last line of its section; a missing section is appended at the end. A line
    // break (CR or LF) in the section, key or value is refused (false, nothing changes): the
    // file has no way to keep one, and the lines after it would read as keys or sections of
    // their own.
    bool WriteString(const std::string &section, const std::string &key, const std::string &value);

    // Reads the file (an empty one when it does not exist), sets one key and writes the file
    // back whole or not at all; a line break is refused with an error naming the key.
    static bool WriteKey(const std::string &path, const std::string &section, const std::string &key,
                         const std::string &value, std::string *error = nullptr);

private:
    struct Line {
        std::string text; // without its ending
        std::string eol;  // "\r\n", "\n" or "" for a last line without ending
    };
    struct SectionSpan {
        size_t header; // index of the "[...]" line
        size_t end;    // one past its last line
    };

    void Parse(const std::string &bytes);
    void BuildIndex() const;
    // The first section of that name.
    bool FindSection(const std::string &section, SectionSpan *span) const;
    // Index of the line holding the first key of that name in the first such section, or npos.
    size_t FindKey(const std::string &section, const std::string &key) const;

    std::vector<Line> m_lines;
    // A UTF-8 byte-order mark that an editor put before the first line: kept, never read.
    std::string m_bom;
    // Look-up tables over m_lines, rebuilt after a change: lower-case section name to its
    // first span, and lower-case "section\nkey" to the line of its first occurrence.
    mutable bool m_indexed = false;
    mutable std::unordered_map<std::string, SectionSpan> m_sections;
    mutable std::unordered_map<std::string, size_t> m_keys;
};

} // namespace platform
