#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace platform {

// A file or folder name as the operating system takes it: UTF-8 bytes here. Register text is
// code page 1250 bytes in std::string, so the two must not meet by accident: a Path does not
// convert to or from std::string by itself (std::filesystem::path would, through its native
// string type), and every crossing is written out, Native() towards the file functions,
// PathToQ/PathFromQ (platform/CodePage.h) towards the windows.
class Path {
public:
    Path() = default;
    explicit Path(std::string native) : m_native(std::move(native)) {}
    explicit Path(const char *native) : m_native(native) {}
    explicit Path(const std::filesystem::path &path) : m_native(path.native()) {}

    const std::string &Native() const { return m_native; }
    std::filesystem::path Fs() const { return std::filesystem::path(m_native); }
    bool empty() const { return m_native.empty(); }

    friend bool operator==(const Path &, const Path &) = default;

private:
    std::string m_native;
};

} // namespace platform
