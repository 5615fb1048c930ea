#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What the archive component needs to know about the drive (mount) holding a path: its
// kind, whether a disk is in it, whether it takes writes, its volume data and its space.
// Type codes are the ones the archive component has always shown:
// 0 unknown, 1 none, 2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM, 7 and 8 floppies.
// The real provider answers from the running system; tests and arctool install a
// FakeDriveProvider whose removable "disks" are folders.
class DriveProvider {
public:
    struct VolumeInfo {
        std::string Label;
        std::uint32_t Serial = 0;
        std::string FileSystem;
    };

    virtual ~DriveProvider() = default;

    // The mount point (native, without a trailing '/' except for "/") that holds path.
    virtual std::string MountOf(const std::string &path) const = 0;
    virtual int DriveType(const std::string &path) const = 0;
    virtual bool IsPresent(const std::string &path) const = 0;
    virtual bool IsWriteProtected(const std::string &path) const = 0;
    // False when the volume cannot be read.
    virtual bool GetVolumeInfo(const std::string &path, VolumeInfo &info) const = 0;
    virtual bool GetSpace(const std::string &path, std::uint64_t &freeBytes, std::uint64_t &totalBytes) const = 0;
    // False when the label cannot be set (the real drives here never allow it).
    virtual bool SetLabel(const std::string &path, const std::string &label) = 0;
    // Mount points of fixed, network, CD-ROM and RAM drives (types 3 to 6).
    virtual std::vector<std::string> Mounts() const = 0;

    // The provider in use; the system's unless a test or tool installed another.
    static DriveProvider &Current();
    // Installs provider (not owned); nullptr restores the system's.
    static void SetCurrent(DriveProvider *provider);
};

// The running system's drives: QStorageInfo, statvfs and /sys/block/*/removable.
class SystemDriveProvider : public DriveProvider {
public:
    std::string MountOf(const std::string &path) const override;
    int DriveType(const std::string &path) const override;
    bool IsPresent(const std::string &path) const override;
    bool IsWriteProtected(const std::string &path) const override;
    bool GetVolumeInfo(const std::string &path, VolumeInfo &info) const override;
    bool GetSpace(const std::string &path, std::uint64_t &freeBytes, std::uint64_t &totalBytes) const override;
    bool SetLabel(const std::string &path, const std::string &label) override;
    std::vector<std::string> Mounts() const override;
};

} // namespace platform
