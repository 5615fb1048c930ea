#include "platform/StaleTemporaries.h"

#include "platform/ProgramFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <regex>
#include <set>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

namespace platform {

namespace {

bool ProcessRunning(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

std::string StaleTemporaries::InstanceLockPath()
{
    return ProgramFolder::Path() + "." + ProgramFolder::ExecutableBaseName() + ".lock";
}

std::time_t StaleTemporaries::Threshold()
{
    struct stat lock {};
    if (::stat(InstanceLockPath().c_str(), &lock) == 0)
        return lock.st_mtime;
    return std::time(nullptr);
}

std::string StaleTemporaries::AtomicTempName(const std::string &base, long pid, unsigned long n)
{
    return "." + std::string(Mark) + base + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
}

bool StaleTemporaries::IsOwnPattern(const std::string &name, long *pid)
{
    static const std::regex atomic(R"(^\.vitm~.+\.([0-9]{1,10})\.[0-9]+\.tmp$)");
    static const std::regex arc(R"(^vitm~arc[A-Za-z0-9]{6}\.tmp$)");
    if (pid)
        *pid = 0;
    std::smatch m;
    if (std::regex_match(name, m, atomic)) {
        if (pid)
            *pid = std::stol(m[1].str());
        return true;
    }
    return std::regex_match(name, arc);
}

std::string StaleTemporaries::ClaimedName(const std::string &name, long pid, unsigned long n)
{
    return std::string(Mark) + std::to_string(pid) + "." + std::to_string(n) + "~" + name;
}

bool StaleTemporaries::IsClaimed(const std::string &name, long *pid, std::string *original)
{
    static const std::regex claimed(R"(^vitm~([0-9]{1,10})\.[0-9]+~(.+)$)");
    std::smatch m;
    if (!std::regex_match(name, m, claimed))
        return false;
    *pid = std::stol(m[1].str());
    *original = m[2].str();
    return true;
}

bool StaleTemporaries::MakerRunning(long pid) { return ProcessRunning(pid); }

namespace {

// Removes a plain file (never a link's target) older than olderThan whose maker is gone.
bool RemoveIfStale(const std::string &path, std::time_t olderThan, long pid)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_mtime >= olderThan)
        return false;
    return !ProcessRunning(pid) && std::remove(path.c_str()) == 0;
}

} // namespace

std::vector<std::string> StaleTemporaries::Remove(const std::vector<std::string> &folders,
                                                  std::time_t olderThan,
                                                  const std::vector<std::string> &ownFiles)
{
    std::vector<std::string> removed;
    std::set<std::string> seen;
    for (const std::string &given : folders) {
        const std::string folder = WithSlash(given);
        if (folder.empty() || !seen.insert(folder).second)
            continue;
        DIR *dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        std::vector<std::string> names;
        while (const dirent *entry = ::readdir(dir))
            names.emplace_back(entry->d_name);
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string &name : names) {
            long pid = 0;
            if (IsOwnPattern(name, &pid) && RemoveIfStale(folder + name, olderThan, pid))
                removed.push_back(folder + name);
        }
    }
    for (const std::string &path : ownFiles)
        if (RemoveIfStale(path, olderThan, 0))
            removed.push_back(path);
    return removed;
}

} // namespace platform
