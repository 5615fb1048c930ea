#include "archive/TArcFileScan.h"

#include "archive/ArcDosTime.h"
#include "archive/ArcHelpers.h"
#include "platform/DriveProvider.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace archive {

namespace {

std::string Trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::vector<TInternalMask> CompileMasks(const std::vector<std::string> &masks)
{
    std::vector<TInternalMask> compiled;
    for (const std::string &m : masks)
        compiled.emplace_back(m.empty() || m == "*.*" ? std::string("*") : m);
    return compiled;
}

} // namespace

TArcFileScan::TArcFileScan()
{
    std::error_code ec;
    SetRootDir(std::filesystem::current_path(ec).string());
}

void TArcFileScan::SetRootDir(const std::string &dir) { rootDir_ = IncludeTrailingBackslash(dir); }

void TArcFileScan::SetFileSpec(const std::vector<std::string> &lines)
{
    fileSpec_ = lines;
    mask_.clear();
}

void TArcFileScan::SetSorted(TArcSortOptions sort)
{
    if (sort == list_.SortOption())
        return;
    list_.SetSortOption(sort);
    list_.Sort();
    if (list_.Count() > 0 && OnFinished)
        OnFinished(filesCount_, filesSize_);
}

bool TArcFileScan::IncludeTest(std::uint32_t attr, TArcFileAttrs set)
{
    return (attr & 0x2000) || ExcludeTest(attr, set);
}

bool TArcFileScan::ExcludeTest(std::uint32_t attr, TArcFileAttrs set)
{
    auto has = [&](TArcFileAttr a) { return (set & ArcAttr(a)) != 0; };
    return (has(fsEncrypted) && (attr & 0x4000)) || (has(fsArchive) && (attr & 0x20)) ||
           (has(fsZeroAttr) && (attr == 0 || attr == 0x80)) || (has(fsDirectory) && (attr & 0x10)) ||
           (has(fsReadOnly) && (attr & 0x1)) || (has(fsHidden) && (attr & 0x2)) ||
           (has(fsSysFile) && (attr & 0x4)) || (has(fsCompressed) && (attr & 0x800));
}

void TArcFileScan::BuildMasks()
{
    list_.Clear();
    filesCount_ = 0;
    filesSize_ = 0;
    cancel_ = false;

    if (!mask_.empty()) {
        if (!rootDir_.empty() && DirExists(rootDir_)) {
            std::vector<std::string> masks;
            std::string rest = mask_;
            while (!rest.empty()) {
                const std::string m = Trim(SplitToken(rest, ","));
                if (!m.empty())
                    masks.push_back(m);
            }
            Scan(rootDir_, Attributes, CompileMasks(masks));
        }
    } else {
        std::vector<std::string> lines;
        for (const std::string &line : fileSpec_)
            if (!Trim(line).empty())
                lines.push_back(Trim(line));
        auto split = [this](const std::string &line, std::string &folder, std::string &mask) {
            const auto slash = line.rfind('/');
            if (slash == std::string::npos) {
                folder = rootDir_;
                mask = line;
            } else {
                folder = line.substr(0, slash + 1);
                if (folder[0] != '/')
                    folder = rootDir_ + folder;
                mask = line.substr(slash + 1);
            }
            if (mask.empty())
                mask = "*";
        };
        while (!lines.empty() && !cancel_) {
            std::string folder, first;
            split(lines.front(), folder, first);
            std::vector<std::string> group{first};
            for (std::size_t i = 1; i < lines.size();) {
                std::string f, m;
                split(lines[i], f, m);
                if (f != folder) {
                    ++i;
                    continue;
                }
                bool covered = false;
                for (std::string &earlier : group) {
                    if (TInternalMask(earlier).Matches(m)) {
                        covered = true;
                        break;
                    }
                    if (TInternalMask(m).Matches(earlier)) {
                        earlier = m;
                        covered = true;
                        break;
                    }
                }
                if (!covered)
                    group.push_back(m);
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            }
            if (OnRootDirChange)
                OnRootDirChange(folder);
            lines.erase(lines.begin());
            Scan(folder, Attributes, CompileMasks(group));
        }
        fileSpec_ = lines;
    }
    if (OnFinished)
        OnFinished(filesCount_, filesSize_);
}

void TArcFileScan::Scan(const std::string &dir, TArcFileAttrs attrMask, const std::vector<TInternalMask> &masks)
{
    if (ScanOptions == soScanDrvs) {
        for (const std::string &mount : platform::DriveProvider::Current().Mounts()) {
            if (cancel_)
                break;
            ScanDir(IncludeTrailingBackslash(mount), attrMask, masks);
        }
        return;
    }
    ScanDir(IncludeTrailingBackslash(dir), attrMask, masks);
}

void TArcFileScan::ScanDir(const std::string &dir, TArcFileAttrs attrMask, const std::vector<TInternalMask> &masks)
{
    if (OnRecurseDir)
        OnRecurseDir(dir);
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return;
    std::vector<std::string> names;
    while (dirent *e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());

    for (const std::string &name : names) {
        Ui.ProcessMessages();
        if (cancel_)
            return;
        const std::string path = dir + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            // A link to a file is that file; a link to a folder is never entered or listed.
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
        }
        const bool folder = S_ISDIR(st.st_mode);
        if (!folder && !S_ISREG(st.st_mode))
            continue;
        const std::uint32_t attr = AttributesFromStat(st.st_mode, name);
        const bool taken = IncludeTest(attr, attrMask) && !ExcludeTest(attr, AttributesEx);
        if (taken) {
            const bool matches = folder || std::any_of(masks.begin(), masks.end(),
                                                       [&](const TInternalMask &m) { return m.Matches(name); });
            if (matches) {
                auto item = std::make_unique<TFileObject>();
                item->Attributes = attr;
                item->DosTime = FileTimeToDosTime(st.st_mtime);
                if (folder) {
                    item->Directory = path + "/";
                } else {
                    const auto size = static_cast<std::uint64_t>(st.st_size);
                    ++filesCount_;
                    filesSize_ += static_cast<std::int64_t>(size);
                    item->FileName = name;
                    item->Directory = dir;
                    item->SizeLow = static_cast<std::uint32_t>(size);
                    item->SizeHigh = static_cast<std::uint32_t>(size >> 32);
                    if (OnScanFile)
                        OnScanFile(name, filesCount_, filesSize_);
                }
                if (UpdateList)
                    list_.Add(std::move(item));
            }
        }
        if (folder && RecurseDirs && ((attr & 0x02) == 0 || IncludeHiddenDirs)) {
            ScanDir(path + "/", attrMask, masks);
            if (cancel_)
                return;
        }
    }
}

} // namespace archive
