#include "platform/FakeDriveProvider.h"

#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string Normal(const std::string &path)
{
    std::string p = fs::absolute(path).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

} // namespace

void FakeDriveProvider::AddDrive(const std::string &mount, int type)
{
    Drive d;
    d.Type = type;
    drives_[Normal(mount)] = d;
    std::error_code ec;
    fs::remove(Normal(mount), ec);
}

bool FakeDriveProvider::InsertDisk(const std::string &mount, const Disk &disk)
{
    auto it = drives_.find(Normal(mount));
    if (it == drives_.end())
        return false;
    std::error_code ec;
    fs::remove(it->first, ec);
    fs::create_directories(disk.Folder, ec);
    fs::create_directory_symlink(fs::absolute(disk.Folder), it->first, ec);
    if (ec)
        return false;
    it->second.HasDisk = true;
    it->second.Current = disk;
    return true;
}

void FakeDriveProvider::EjectDisk(const std::string &mount)
{
    auto it = drives_.find(Normal(mount));
    if (it == drives_.end())
        return;
    std::error_code ec;
    fs::remove(it->first, ec);
    it->second.HasDisk = false;
}

FakeDriveProvider::Disk *FakeDriveProvider::CurrentDisk(const std::string &mount)
{
    auto it = drives_.find(Normal(mount));
    return it != drives_.end() && it->second.HasDisk ? &it->second.Current : nullptr;
}

const FakeDriveProvider::Drive *FakeDriveProvider::FindDrive(const std::string &path, std::string *mount) const
{
    const std::string p = Normal(path);
    for (const auto &[m, drive] : drives_) {
        if (p == m || (p.size() > m.size() && p.compare(0, m.size(), m) == 0 && p[m.size()] == '/')) {
            if (mount)
                *mount = m;
            return &drive;
        }
    }
    return nullptr;
}

std::string FakeDriveProvider::MountOf(const std::string &path) const
{
    std::string mount;
    return FindDrive(path, &mount) ? mount : system_.MountOf(path);
}

int FakeDriveProvider::DriveType(const std::string &path) const
{
    const Drive *d = FindDrive(path);
    return d ? d->Type : system_.DriveType(path);
}

bool FakeDriveProvider::IsPresent(const std::string &path) const
{
    const Drive *d = FindDrive(path);
    return d ? d->HasDisk && d->Current.Present : system_.IsPresent(path);
}

bool FakeDriveProvider::IsWriteProtected(const std::string &path) const
{
    const Drive *d = FindDrive(path);
    return d ? d->HasDisk && d->Current.ReadOnly : system_.IsWriteProtected(path);
}

bool FakeDriveProvider::GetVolumeInfo(const std::string &path, VolumeInfo &info) const
{
    const Drive *d = FindDrive(path);
    if (!d)
        return system_.GetVolumeInfo(path, info);
    if (!d->HasDisk || !d->Current.Present)
        return false;
    info.Label = d->Current.Label;
    info.Serial = d->Current.Serial;
    info.FileSystem = "FAT";
    return true;
}

bool FakeDriveProvider::GetSpace(const std::string &path, std::uint64_t &freeBytes, std::uint64_t &totalBytes) const
{
    const Drive *d = FindDrive(path);
    if (!d)
        return system_.GetSpace(path, freeBytes, totalBytes);
    if (!d->HasDisk || !d->Current.Present)
        return false;
    const std::uint64_t used = UsedBytes(d->Current.Folder);
    totalBytes = d->Current.Capacity;
    freeBytes = used >= totalBytes ? 0 : totalBytes - used;
    return true;
}

bool FakeDriveProvider::SetLabel(const std::string &path, const std::string &label)
{
    std::string mount;
    if (!FindDrive(path, &mount))
        return system_.SetLabel(path, label);
    Drive &d = drives_[mount];
    if (!d.HasDisk || !d.Current.Present || d.Current.ReadOnly || d.Current.LabelLocked)
        return false;
    d.Current.Label = label;
    return true;
}

std::vector<std::string> FakeDriveProvider::Mounts() const
{
    std::vector<std::string> mounts = system_.Mounts();
    for (const auto &[m, drive] : drives_)
        if (drive.Type >= 3 && drive.Type <= 6 && drive.HasDisk)
            mounts.push_back(m);
    return mounts;
}

std::uint64_t FakeDriveProvider::UsedBytes(const std::string &folder)
{
    std::uint64_t used = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            used += it->file_size(ec);
    }
    return used;
}

} // namespace platform
