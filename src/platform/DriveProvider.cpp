#include "platform/DriveProvider.h"

#include <QStorageInfo>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

DriveProvider *installed = nullptr;

QStorageInfo StorageOf(const std::string &path)
{
    // QStorageInfo needs an existing path: walk up to the nearest existing folder.
    std::filesystem::path p = std::filesystem::absolute(path).lexically_normal();
    std::error_code ec;
    while (!p.empty() && !std::filesystem::exists(p, ec) && p != p.root_path())
        p = p.parent_path();
    return QStorageInfo(QString::fromStdString(p.string()));
}

bool IsRemovableDevice(const QByteArray &device)
{
    // /dev/sdb1 -> /sys/class/block/sdb1, whose "removable" sits on the whole disk.
    const std::string dev = device.toStdString();
    if (dev.rfind("/dev/", 0) != 0)
        return false;
    struct stat st {};
    if (::stat(dev.c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        return false;
    std::error_code ec;
    const std::string sys = "/sys/dev/block/" + std::to_string(major(st.st_rdev)) + ":" +
                            std::to_string(minor(st.st_rdev));
    std::filesystem::path real = std::filesystem::canonical(sys, ec);
    if (ec)
        return false;
    for (int up = 0; up < 2 && !real.empty(); ++up, real = real.parent_path()) {
        std::ifstream in(real / "removable");
        char c = 0;
        if (in >> c)
            return c == '1';
    }
    return false;
}

int TypeOf(const QStorageInfo &info)
{
    if (!info.isValid())
        return 1;
    const QByteArray fs = info.fileSystemType().toLower();
    if (fs.startsWith("nfs") || fs == "cifs" || fs.startsWith("smb"))
        return 4;
    if (fs == "iso9660" || fs == "udf")
        return 5;
    if (fs == "tmpfs" || fs == "ramfs")
        return 6;
    if (IsRemovableDevice(info.device()))
        return 2;
    return 3;
}

} // namespace

DriveProvider &DriveProvider::Current()
{
    static SystemDriveProvider system;
    return installed ? *installed : system;
}

void DriveProvider::SetCurrent(DriveProvider *provider) { installed = provider; }

std::string SystemDriveProvider::MountOf(const std::string &path) const
{
    const QStorageInfo info = StorageOf(path);
    return info.isValid() ? info.rootPath().toStdString() : std::string();
}

int SystemDriveProvider::DriveType(const std::string &path) const { return TypeOf(StorageOf(path)); }

bool SystemDriveProvider::IsPresent(const std::string &path) const
{
    const QStorageInfo info = StorageOf(path);
    return info.isValid() && info.isReady();
}

bool SystemDriveProvider::IsWriteProtected(const std::string &path) const
{
    const QStorageInfo info = StorageOf(path);
    if (!info.isValid())
        return false;
    struct statvfs vfs {};
    if (::statvfs(info.rootPath().toLocal8Bit().constData(), &vfs) == 0)
        return (vfs.f_flag & ST_RDONLY) != 0;
    return info.isReadOnly();
}

bool SystemDriveProvider::GetVolumeInfo(const std::string &path, VolumeInfo &info) const
{
    const QStorageInfo storage = StorageOf(path);
    if (!storage.isValid() || !storage.isReady())
        return false;
    info.Label = storage.name().toStdString();
    info.FileSystem = storage.fileSystemType().toStdString();
    // Linux volumes have no DOS serial: the file system id stands in for it.
    struct statvfs vfs {};
    info.Serial = ::statvfs(storage.rootPath().toLocal8Bit().constData(), &vfs) == 0
                      ? static_cast<std::uint32_t>(vfs.f_fsid ^ (static_cast<std::uint64_t>(vfs.f_fsid) >> 32))
                      : 0;
    return true;
}

bool SystemDriveProvider::GetSpace(const std::string &path, std::uint64_t &freeBytes,
                                   std::uint64_t &totalBytes) const
{
    const QStorageInfo info = StorageOf(path);
    if (!info.isValid())
        return false;
    freeBytes = static_cast<std::uint64_t>(info.bytesAvailable());
    totalBytes = static_cast<std::uint64_t>(info.bytesTotal());
    return true;
}

bool SystemDriveProvider::SetLabel(const std::string &, const std::string &) { return false; }

std::vector<std::string> SystemDriveProvider::Mounts() const
{
    std::vector<std::string> mounts;
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        const int type = TypeOf(info);
        if (type >= 3 && type <= 6 && info.isReady())
            mounts.push_back(info.rootPath().toStdString());
    }
    return mounts;
}

} // namespace platform
