#pragma once

#include <stdexcept>
#include <string>

// A plain journal text file could not be written; the message names the file and the cause
// (code page 1250).
class EPlainJournalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The readable journal: one decoded line per text line, code page 1250, every line ended by
// CR LF, no header and no end line. Lines are gathered and written by Commit. Overwriting goes
// through a temporary file, so the old file stays whole until the new one is; appending adds
// the lines after the old ones without a separator and cuts a failed append back, so the old
// text stays as it was.
class PlainJournalWriter {
public:
    enum class Mode { Append, Overwrite };

    // path is a native (UTF-8) path.
    PlainJournalWriter(std::string path, Mode mode) : m_path(std::move(path)), m_mode(mode) {}

    void AddLine(const std::string &cp1250Line)
    {
        m_text += cp1250Line;
        m_text += "\r\n";
    }
    // EPlainJournalError when the file cannot be written.
    void Commit();

private:
    std::string m_path;
    Mode m_mode;
    std::string m_text;
};
