#pragma once

#include "platform/DriveProvider.h"

#include <map>
#include <memory>

namespace platform {

// Drives made of folders, for tests and arctool. A fake drive sits at a mount path; its
// current "disk" is a folder (with capacity, label, serial and present/read-only flags) that
// a symbolic link at the mount path points to, so files written under the mount land on the
// disk. Swapping disks re-points the link; an absent disk removes it. Paths outside every
// fake drive are answered by the system provider.
class FakeDriveProvider : public DriveProvider {
public:
    struct Disk {
        std::string Folder;
        std::uint64_t Capacity = 1440 * 1024;
        std::string Label;
        std::uint32_t Serial = 0;
        bool Present = true;
        bool ReadOnly = false;
        bool LabelLocked = false; // SetLabel fails
    };

    // Adds a drive of the given type at mount (the path must not exist or be a link).
    void AddDrive(const std::string &mount, int type);
    // Puts disk into the drive at mount (re-points the link); returns false on failure.
    bool InsertDisk(const std::string &mount, const Disk &disk);
    void EjectDisk(const std::string &mount);
    // The disk currently in the drive, or nullptr.
    Disk *CurrentDisk(const std::string &mount);

    std::string MountOf(const std::string &path) const override;
    int DriveType(const std::string &path) const override;
    bool IsPresent(const std::string &path) const override;
    bool IsWriteProtected(const std::string &path) const override;
    bool GetVolumeInfo(const std::string &path, VolumeInfo &info) const override;
    bool GetSpace(const std::string &path, std::uint64_t &freeBytes, std::uint64_t &totalBytes) const override;
    bool SetLabel(const std::string &path, const std::string &label) override;
    std::vector<std::string> Mounts() const override;

    // Bytes the files under folder take (sizes summed, recursively, links not followed).
    static std::uint64_t UsedBytes(const std::string &folder);

private:
    struct Drive {
        int Type = 2;
        bool HasDisk = false;
        Disk Current;
    };
    const Drive *FindDrive(const std::string &path, std::string *mount = nullptr) const;

    std::map<std::string, Drive> drives_;
    SystemDriveProvider system_;
};

} // namespace platform
