#pragma once

#include "archive/TFileStream32.h"

#include <memory>
#include <string>

namespace archive {

class TZipCommon;

// Asks for the disks of an archive spanned over removable disks (each holding one volume of
// the archive's name, labelled "PKBACK# 001", "PKBACK# 002" ...): the last disk first (it
// holds the central directory), then the first and the next ones. A disk is taken when the
// drive can be read, the volume is on it and its label names the disk wanted (the last disk:
// when the volume holds the end record); otherwise the matching event is fired before the
// next look. A missing event reports 25270 with its name; a cancel sets the owner's Cancel.
class TDiskSpannObj {
public:
    void Init(TZipCommon &owner) { owner_ = &owner; }

    // Kinds of request: the last disk, the first disk, a later disk.
    enum TDiskKind { dkLast = 0, dkFirst = 1, dkNext = 2 };

    // Closes stream and asks for disk (counted from 0; for dkLast the number is learnt from
    // the end record). On success stream is the volume on that disk, opened for reading.
    bool RequestDisk(TDiskKind kind, int disk, std::unique_ptr<TFileStream32> &stream);
    bool GetFirstDisk(std::unique_ptr<TFileStream32> &stream) { return RequestDisk(dkFirst, 0, stream); }
    bool GetNextDisk(int disk, std::unique_ptr<TFileStream32> &stream) { return RequestDisk(dkNext, disk, stream); }
    bool GetLastDisk(std::unique_ptr<TFileStream32> &stream) { return RequestDisk(dkLast, -1, stream); }
    // Whether the handler for kind is assigned (reports 25270 with its name when not).
    bool EventsAssigned(TDiskKind kind);
    // Whether the disk in the drive holds the volume wanted.
    bool VolumeHoldsArchive(TDiskKind kind, int disk);

    // Disks requested so far.
    int DiskCounter() const { return counter_; }

private:
    TZipCommon *owner_ = nullptr;
    int counter_ = 0;
};

} // namespace archive
