#pragma once

#include "archive/ArcUi.h"

#include <cstdint>
#include <functional>
#include <string>

namespace archive {

// Checks the drive (mount) holding an archive before anything is written: a disk is in it,
// it takes writes, its volume can be read; then records the volume's label, serial, file
// system, type and space and the disk number of a spanned volume. Questions go to the
// owner's handlers and, for an unreadable volume, to a Retry/Cancel box through ArcUi;
// errors go to the owner's error handler (25170, 25171, 25443), never as exceptions.
class TDiskManager {
public:
    // (abort): set false to try again.
    using TDiskHandler = std::function<void(bool &abort)>;
    // (message id, text naming the drive)
    using TErrorHandler = std::function<void(int id, const std::string &text)>;

    bool CheckDrive(const std::string &path);

    static std::string DriveTypeName(int type);

    TDiskHandler OnDiskNotPresent;
    TDiskHandler OnWriteProtected;
    TErrorHandler OnError;
    ArcUi Ui;
    std::string AppTitle = "VIT-Manager";

    std::string Drive; // the mount point examined
    int DriveType = 0;
    std::string DriveTypeText;
    std::string VolumeLabel;
    std::uint32_t SerialNumber = 0;
    std::string SerialText; // 8 hexadecimal digits
    std::string FileSystem;
    std::uint64_t FreeBytes = 0;
    std::uint64_t TotalBytes = 0;
    int DiskNumber = 0;

private:
    void Report(int id);
};

} // namespace archive
