#include "archive/TDiskManager.h"

#include "archive/ArcMessages.h"
#include "platform/DriveProvider.h"
#include "archive/ArcHelpers.h"

#include <cstdio>
#include <filesystem>

namespace archive {

std::string TDiskManager::DriveTypeName(int type)
{
    static const char *const names[] = {"Unknown", "None", "Floppy", "Fixed", "Network", "CD-ROM", "RAM",
                                        "3\xBD Floppy", "5\xBC Floppy"};
    return type >= 0 && type <= 8 ? std::string(names[type]) : std::string(names[0]);
}

void TDiskManager::Report(int id)
{
    if (OnError)
        OnError(id, Drive + " " + ArcMessages::Text(id));
}

bool TDiskManager::CheckDrive(const std::string &path)
{
    platform::DriveProvider &drives = platform::DriveProvider::Current();
    std::error_code ec;
    const std::string full = std::filesystem::absolute(path.empty() ? std::string(".") : path, ec).string();
    Drive = drives.MountOf(full);
    if (Drive.empty())
        Drive = full;
    DriveType = drives.DriveType(full);
    const bool network = DriveType == 4;

    auto ask = [&](bool (platform::DriveProvider::*test)(const std::string &) const, bool wantTrue,
                   const TDiskHandler &handler, int id) {
        while ((drives.*test)(full) != wantTrue) {
            if (!handler) {
                Report(id);
                return false;
            }
            bool abort = true;
            handler(abort);
            if (abort) {
                Report(kMsgUserCanceled);
                return false;
            }
        }
        return true;
    };
    if (!network) {
        if (!ask(&platform::DriveProvider::IsPresent, true, OnDiskNotPresent, kMsgNotAccessible))
            return false;
        if (!ask(&platform::DriveProvider::IsWriteProtected, false, OnWriteProtected, kMsgWriteProtected))
            return false;
    }

    platform::DriveProvider::VolumeInfo info;
    while (!drives.GetVolumeInfo(full, info)) {
        char text[512];
        std::snprintf(text, sizeof text, "%s %s\n\n%s", Drive.c_str(), ArcMessages::Text(kMsgNotAccessible).c_str(),
                      "The volume cannot be read.");
        if (!Ui.RetryCancel(AppTitle, text)) {
            Report(kMsgNotAccessible);
            return false;
        }
    }
    VolumeLabel = info.Label;
    SerialNumber = info.Serial;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", SerialNumber);
    SerialText = hex;
    FileSystem = info.FileSystem;
    DiskNumber = DiskNumberFromLabel(VolumeLabel);
    DriveType = drives.DriveType(full);
    if (DriveType == 1) {
        Report(kMsgNotAccessible);
        return false;
    }
    FreeBytes = TotalBytes = 0;
    drives.GetSpace(full, FreeBytes, TotalBytes);
    DriveTypeText = DriveTypeName(DriveType);
    return true;
}

} // namespace archive
