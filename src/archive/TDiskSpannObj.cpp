#include "archive/TDiskSpannObj.h"

#include "archive/ArcHelpers.h"
#include "archive/ArcMessages.h"
#include "archive/TZipCommon.h"

namespace archive {

bool TDiskSpannObj::EventsAssigned(TDiskKind kind)
{
    const bool assigned = kind == dkLast ? static_cast<bool>(owner_->OnGetZipLastDisk)
                          : kind == dkFirst ? static_cast<bool>(owner_->OnGetZipFirstDisk)
                                            : static_cast<bool>(owner_->OnGetZipNextDisk);
    if (!assigned)
        owner_->DoError(owner_->ArchiveFile(), kMsgEventMissing,
                        kind == dkLast ? "OnGetZipLastDisk" : kind == dkFirst ? "OnGetZipFirstDisk" : "OnGetZipNextDisk");
    return assigned;
}

bool TDiskSpannObj::VolumeHoldsArchive(TDiskKind kind, int disk)
{
    TDiskManager &dm = owner_->DiskManager;
    // Swapping disks is expected here: the drive's own complaints are not passed on.
    auto onError = dm.OnError;
    dm.OnError = nullptr;
    const bool ready = dm.CheckDrive(owner_->ArchiveFile());
    dm.OnError = onError;
    if (!ready || !FileExistsFF(owner_->ArchiveFile()))
        return false;
    if (kind == dkLast) {
        // The end record tells which disk this is; the label must agree.
        const std::string name = owner_->ArchiveFile();
        owner_->SetArchiveFile(name);
        return owner_->ArcType() == atZipDS && (owner_->EndRecordFlags & TArcComponent::efEndFound) &&
               dm.DiskNumber == owner_->End.ThisDisk + 1;
    }
    return dm.DiskNumber == disk + 1;
}

bool TDiskSpannObj::RequestDisk(TDiskKind kind, int disk, std::unique_ptr<TFileStream32> &stream)
{
    stream.reset();
    for (int round = 0; !VolumeHoldsArchive(kind, disk); ++round) {
        if (!EventsAssigned(kind)) {
            *owner_->CancelFlag() = true;
            return false;
        }
        bool cancel = false;
        if (kind == dkLast)
            owner_->OnGetZipLastDisk(cancel);
        else if (kind == dkFirst)
            owner_->OnGetZipFirstDisk(cancel);
        else
            owner_->OnGetZipNextDisk(std::to_string(disk + 1), cancel);
        if (cancel || owner_->GetCancel() || round >= 1000) {
            owner_->SetCancel(true);
            return false;
        }
    }
    stream = std::make_unique<TFileStream32>(owner_->ArchiveFile(), TFileStream32::fmOpenRead);
    if (stream->Handle() < 0) {
        stream.reset();
        owner_->DoError(owner_->ArchiveFile(), kMsgOpenError);
        return false;
    }
    ++counter_;
    return true;
}

} // namespace archive
