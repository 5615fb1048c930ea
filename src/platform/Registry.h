#pragma once

#include "platform/Path.h"

#include <memory>
#include <string>

class QSettings;

namespace platform {

// The program's registry key "Software\Ferrovant\VIT-Manager" on this platform: a
// QSettings store (organisation "Ferrovant", application "VIT-Manager") under the
// user's configuration folder, so XDG_CONFIG_HOME moves it for tests. Values are
// texts in code page 1250; integers are decimal, booleans "0"/"1".
class Registry {
public:
    explicit Registry(std::string section = "Ver2");

    bool ValueExists(const std::string &name) const;
    std::string ReadString(const std::string &name, const std::string &def = {}) const;
    int ReadInteger(const std::string &name, int def = 0) const;
    bool ReadBool(const std::string &name, bool def = false) const;

    void WriteString(const std::string &name, const std::string &value);
    // Remembered folders and files: a path keeps every letter, also those code page 1250 lacks,
    // and a value written as text in code page 1250 reads back as the same path.
    Path ReadPath(const std::string &name, const Path &def = {}) const;
    void WritePath(const std::string &name, const Path &value);
    void WriteInteger(const std::string &name, int value);
    void WriteBool(const std::string &name, bool value);
    void DeleteValue(const std::string &name);

    // While a Batch lives, every Registry of the thread reads and writes one store that is
    // written to disk once, when the batch ends: the store's file is written whole, with its lock
    // and a flush to disk, so a window's forty layout values would otherwise cost forty writes.
    // A value written unchanged never touches the file, batch or not.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        std::unique_ptr<QSettings> m_store;
        QSettings *m_outer = nullptr;
    };

private:
    std::string m_section;
};

} // namespace platform
