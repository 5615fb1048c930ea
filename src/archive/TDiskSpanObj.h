#pragma once

#include "archive/TFileStream32.h"
#include "archive/TZip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace archive {

// Writes an archive that lies on a removable drive across as many disks as it needs: the
// members of the writer's temporary archive, then the central directory and the end record.
// Every disk gets one volume file of the archive's name and the label "PKBACK# " with the disk
// number in three digits; the user is asked for each disk through the writer's events. When
// the archive does not fit on the first disk, the first volume begins with the spanning marker
// 50 4B 07 08. Central records carry the disk (from 0) of each local header and offsets within
// that volume. Headers and the end record are never split between two disks; member data is.
class TDiskSpanObj {
public:
    TDiskSpanObj(TZipBase &owner, TStream32 &source, std::vector<TZipBase::Member> &members);

    // True only when the end record was written whole. A cancelled request or a refused
    // overwrite (25443), a failed write (25136, 25160) ends the writing; the volumes already
    // written stay.
    bool WriteSpanned();

    // Free bytes a disk must have: LeaveSpaceOnFirstDisk + 10000 on the first, 10000 later.
    static constexpr std::int64_t kMinFree = 10000;

private:
    bool PrepareDisk();
    // Ends the writing on a cancel or a refused overwrite: 25443 "User canceled".
    bool Cancelled();
    bool NextDisk();
    bool CheckDrive();
    bool Put(const char *data, std::int64_t count);
    bool PutWhole(const std::string &bytes);
    bool CopyData(std::int64_t count);

    TZipBase &owner_;
    TStream32 &source_;
    std::vector<TZipBase::Member> &members_;
    std::string archive_;
    std::unique_ptr<TFileStream32> volume_;
    int disk_ = 1;             // counted from 1
    std::int64_t required_ = 0;
    std::int64_t free_ = 0;    // bytes still to be written on this disk
    std::int64_t volumeSize_ = 0;
    std::uint32_t previousSerial_ = 0;
    bool haveSerial_ = false;
};

} // namespace archive
