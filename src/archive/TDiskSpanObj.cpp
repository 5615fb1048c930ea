#include "archive/TDiskSpanObj.h"

#include "archive/ArcHelpers.h"
#include "archive/ArcHeaderSignatures.h"
#include "archive/ArcDosTime.h"
#include "archive/ArcMessages.h"
#include "archive/EArcError.h"
#include "platform/DriveProvider.h"
#include "platform/Trash.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace archive {

TDiskSpanObj::TDiskSpanObj(TZipBase &owner, TStream32 &source, std::vector<TZipBase::Member> &members)
    : owner_(owner), source_(source), members_(members), archive_(owner.ArchiveFile())
{
}

bool TDiskSpanObj::CheckDrive()
{
    return owner_.DiskManager.CheckDrive(archive_);
}

bool TDiskSpanObj::Cancelled()
{
    // Never a quiet end: the writing stopped, and the caller learns it.
    if (!owner_.GetCancel())
        owner_.SetCancel(true);
    return false;
}

bool TDiskSpanObj::PrepareDisk()
{
    if (!owner_.OnInsertDisk) {
        owner_.DoError(archive_, kMsgEventMissing, "OnInsertDisk");
        return false;
    }
    TDiskManager &dm = owner_.DiskManager;
    bool ready = false;
    if (disk_ == 1 && CheckDrive() && !FileExistsFF(archive_) &&
        static_cast<std::int64_t>(dm.FreeBytes) >= required_)
        ready = true; // the first disk is in and has room: no question
    while (!ready) {
        bool cancel = true;
        owner_.OnInsertDisk(std::to_string(disk_), cancel);
        if (cancel || owner_.GetCancel())
            return Cancelled();
        if (!CheckDrive())
            return false;
        // The disk just written offered again: ask once more (before anything on it is
        // looked at, so its volume is never taken for an old file to overwrite).
        if (haveSerial_ && dm.SerialNumber == previousSerial_)
            continue;
        if (FileExistsFF(archive_)) {
            if (!owner_.OnDiskSpanFileExists) {
                owner_.DoError(archive_, kMsgEventMissing, "OnFileExists");
                return false;
            }
            struct stat st {};
            const std::uint32_t date = ::stat(archive_.c_str(), &st) == 0 ? FileTimeToDosTime(st.st_mtime) : 0;
            TOverwriteMode mode = omSkip;
            owner_.OnDiskSpanFileExists(archive_, date, mode);
            if (mode == omSkip)
                return Cancelled();
            const bool gone = owner_.DeleteOptions == doAllowUndo ? platform::MoveToTrash(archive_)
                                                                  : ::unlink(archive_.c_str()) == 0;
            if (!gone) {
                owner_.DoError(archive_, kMsgWriteError, "the file was not deleted");
                return false;
            }
            if (!CheckDrive())
                return false;
        }
        while (static_cast<std::int64_t>(dm.FreeBytes) < required_) {
            if (!owner_.OnClearDisk) {
                owner_.DoError(archive_, kMsgEventMissing, "OnClearDisk");
                return false;
            }
            bool cancelClear = true;
            owner_.OnClearDisk(dm.Drive, required_, static_cast<std::int64_t>(dm.FreeBytes),
                               static_cast<std::int64_t>(dm.TotalBytes), cancelClear);
            if (cancelClear || owner_.GetCancel())
                return Cancelled();
            if (!CheckDrive())
                return false;
        }
        ready = true;
    }
    volume_ = std::make_unique<TFileStream32>(archive_, TFileStream32::fmCreate);
    if (volume_->Handle() < 0) {
        owner_.DoError(archive_, kMsgCreateError);
        return false;
    }
    volume_->Pump = owner_.Ui.Pump;
    volume_->Cancel = owner_.CancelFlag();
    volumeSize_ = 0;
    char label[32];
    std::snprintf(label, sizeof label, "PKBACK# %.3d", disk_);
    if (dm.VolumeLabel != label && !platform::DriveProvider::Current().SetLabel(archive_, label)) {
        owner_.DoError(archive_, kMsgLabelError, label);
        return false;
    }
    if (!CheckDrive())
        return false;
    free_ = static_cast<std::int64_t>(dm.FreeBytes);
    if (disk_ == 1)
        free_ -= owner_.LeaveSpaceOnFirstDisk;
    if (free_ < 0)
        free_ = 0;
    previousSerial_ = dm.SerialNumber;
    haveSerial_ = true;
    return true;
}

bool TDiskSpanObj::NextDisk()
{
    if (volume_) {
        const bool flushed = volume_->Flush();
        volume_.reset();
        if (!flushed) {
            owner_.DoError(archive_, kMsgWriteError);
            return false;
        }
    }
    ++disk_;
    required_ = kMinFree;
    return PrepareDisk();
}

bool TDiskSpanObj::Put(const char *data, std::int64_t count)
{
    while (count > 0) {
        if (free_ <= 0 && !NextDisk())
            return false;
        const std::int64_t n = count < free_ ? count : free_;
        volume_->WriteBuffer(data, static_cast<std::int32_t>(n));
        free_ -= n;
        volumeSize_ += n;
        data += n;
        count -= n;
    }
    return true;
}

bool TDiskSpanObj::PutWhole(const std::string &bytes)
{
    // A header goes on one disk: when it does not fit in what is left, the next disk takes it.
    if (static_cast<std::int64_t>(bytes.size()) > free_ && volumeSize_ > 0 && !NextDisk())
        return false;
    return Put(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

bool TDiskSpanObj::CopyData(std::int64_t count)
{
    std::vector<char> buffer(65536);
    while (count > 0) {
        if (free_ <= 0 && !NextDisk())
            return false;
        std::int64_t n = count < static_cast<std::int64_t>(buffer.size()) ? count : static_cast<std::int64_t>(buffer.size());
        if (n > free_)
            n = free_;
        source_.ReadBuffer(buffer.data(), static_cast<std::int32_t>(n));
        if (!Put(buffer.data(), n))
            return false;
        count -= n;
        if (owner_.GetCancel())
            return false;
    }
    return true;
}

bool TDiskSpanObj::WriteSpanned()
{
    try {
        disk_ = 1;
        required_ = owner_.LeaveSpaceOnFirstDisk + kMinFree;
        if (!PrepareDisk())
            return false;
        std::uint64_t count = 0;
        const std::string probe = TZipBase::CentralDirectoryBytes(members_, count);
        const std::int64_t total = source_.GetSize() + static_cast<std::int64_t>(probe.size()) + 22 +
                                   static_cast<std::int64_t>(owner_.ArchiveComment.size());
        if (total > free_) {
            const std::string marker("PK\x07\x08", 4);
            if (!Put(marker.data(), 4))
                return false;
        }
        for (TZipBase::Member &m : members_) {
            if (m.Replaced)
                continue;
            const std::string lh = ReadAt(source_, static_cast<std::int64_t>(m.Offset), 30);
            if (lh.size() != 30 || Le32(reinterpret_cast<const std::uint8_t *>(lh.data())) != kSigLocal) {
                owner_.DoError(archive_, kMsgBadLocalOffset, m.Name);
                return false;
            }
            const auto *h = reinterpret_cast<const std::uint8_t *>(lh.data());
            const std::size_t more = static_cast<std::size_t>(Le16(h + 26)) + Le16(h + 28);
            const std::string header = lh + ReadAt(source_, static_cast<std::int64_t>(m.Offset) + 30, more);
            if (header.size() != 30 + more) {
                owner_.DoError(archive_, kMsgDamagedArchive, m.Name);
                return false;
            }
            source_.SetPosition(static_cast<std::int64_t>(m.Offset + 30 + more));
            if (static_cast<std::int64_t>(header.size()) > free_ && volumeSize_ > 0 && !NextDisk())
                return false;
            if (free_ <= 0 && !NextDisk())
                return false;
            m.DiskStart = static_cast<std::uint16_t>(disk_ - 1);
            m.Offset = static_cast<std::uint64_t>(volumeSize_);
            if (!PutWhole(header) || !CopyData(static_cast<std::int64_t>(m.CompressedSize)))
                return false;
            if (owner_.Ui.Pump)
                owner_.Ui.Pump();
        }
        // The central directory and the end record go on one disk when they fit on a disk
        // of their own (Info-ZIP's joiner, for one, looks for the directory on the end
        // record's disk); a bigger directory goes record by record and starts where its first
        // record lands.
        const std::int64_t tailSize = static_cast<std::int64_t>(TZipBase::CentralDirectoryBytes(members_, count).size()) +
                                      22 + static_cast<std::int64_t>(owner_.ArchiveComment.size());
        if (tailSize > free_ && volumeSize_ > 0 && !NextDisk())
            return false;
        std::int64_t cdOffset = -1;
        int cdDisk = 0;
        std::uint64_t cdSize = 0;
        count = 0;
        for (const TZipBase::Member &m : members_) {
            if (m.Replaced)
                continue;
            std::uint64_t one = 0;
            const std::string record = TZipBase::CentralDirectoryBytes({m}, one);
            if (cdOffset < 0) {
                if ((static_cast<std::int64_t>(record.size()) > free_ && volumeSize_ > 0) || free_ <= 0) {
                    if (!NextDisk())
                        return false;
                }
                cdOffset = volumeSize_;
                cdDisk = disk_ - 1;
            }
            if (!PutWhole(record))
                return false;
            cdSize += record.size();
            count += one;
        }
        if (cdOffset < 0) {
            cdOffset = volumeSize_;
            cdDisk = disk_ - 1;
        }
        // The end record names the disk it lies on, so the disk is settled first.
        std::string tail = TZipBase::EndRecordBytes(count, cdSize, static_cast<std::uint64_t>(cdOffset),
                                                    static_cast<std::uint16_t>(disk_ - 1),
                                                    static_cast<std::uint16_t>(cdDisk), owner_.ArchiveComment);
        if (static_cast<std::int64_t>(tail.size()) > free_ && volumeSize_ > 0) {
            if (!NextDisk())
                return false;
            tail = TZipBase::EndRecordBytes(count, cdSize, static_cast<std::uint64_t>(cdOffset),
                                            static_cast<std::uint16_t>(disk_ - 1), static_cast<std::uint16_t>(cdDisk),
                                            owner_.ArchiveComment);
        }
        if (!Put(tail.data(), static_cast<std::int64_t>(tail.size())))
            return false;
        const bool flushed = volume_->Flush();
        volume_.reset();
        if (!flushed) {
            owner_.DoError(archive_, kMsgWriteError);
            return false;
        }
        return true;
    } catch (const EArcError &e) {
        owner_.DoError(archive_, IsOutOfRoomMessage(e.MessageId) ? e.MessageId : kMsgWriteError, e.what());
        return false;
    }
}

} // namespace archive
