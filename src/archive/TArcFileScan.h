#pragma once

#include "archive/ArcUi.h"
#include "archive/TFilesList.h"
#include "archive/TInternalMask.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace archive {

enum TArcFileAttr {
    fsZeroAttr,
    fsReadOnly,
    fsHidden,
    fsSysFile,
    fsVolumeID,
    fsDirectory,
    fsArchive,
    fsCompressed,
    fsEncrypted
};
// A set of TArcFileAttr: bit (1 << attr).
using TArcFileAttrs = std::uint16_t;
constexpr TArcFileAttrs ArcAttr(TArcFileAttr a) { return static_cast<TArcFileAttrs>(1u << a); }

enum TfsScanOptions { soScanDir, soScanDrvs };

// Walks a folder tree (or every local drive) and collects the files whose names match a set
// of masks and whose attributes pass an include set and not an exclude set. The ZIP writer
// turns its FileSpec list into the files to add with it. Symbolic links to folders are never
// followed (a link loop cannot trap the walk); links to files count as the files they name.
class TArcFileScan {
public:
    TArcFileScan();

    // Runs a scan: single-mask mode when Mask() is not empty, else FileSpec mode (which
    // consumes FileSpec). Ends with OnFinished.
    virtual void BuildMasks();
    virtual void Scan(const std::string &dir, TArcFileAttrs attrMask, const std::vector<TInternalMask> &masks);
    virtual void Cancel() { cancel_ = true; }
    virtual ~TArcFileScan() = default;

    const std::string &RootDir() const { return rootDir_; }
    void SetRootDir(const std::string &dir); // adds a trailing "/"
    // Lines of "folder/mask" or a mask alone; assigning clears the single mask.
    const std::vector<std::string> &FileSpec() const { return fileSpec_; }
    void SetFileSpec(const std::vector<std::string> &lines);
    // Comma-separated masks of single-mask mode; default "*".
    const std::string &Mask() const { return mask_; }
    void SetMask(const std::string &mask) { mask_ = mask; }
    TArcSortOptions Sorted() const { return list_.SortOption(); }
    void SetSorted(TArcSortOptions sort);

    TArcFileAttrs Attributes = ArcAttr(fsZeroAttr) | ArcAttr(fsReadOnly) | ArcAttr(fsArchive) |
                               ArcAttr(fsCompressed) | ArcAttr(fsEncrypted);
    TArcFileAttrs AttributesEx = 0;
    bool IncludeHiddenDirs = false;
    bool RecurseDirs = true;
    TfsScanOptions ScanOptions = soScanDir;
    bool UpdateList = true;
    ArcUi Ui;

    // (file name, files count, files size)
    std::function<void(const std::string &, int, std::int64_t)> OnScanFile;
    std::function<void(const std::string &)> OnRecurseDir;
    std::function<void(const std::string &)> OnRootDirChange;
    std::function<void(int, std::int64_t)> OnFinished;

    TFilesList &List() { return list_; }
    int FilesCount() const { return filesCount_; }
    std::int64_t FilesSize() const { return filesSize_; }

    static bool IncludeTest(std::uint32_t attr, TArcFileAttrs set);
    static bool ExcludeTest(std::uint32_t attr, TArcFileAttrs set);

protected:
    virtual void ScanDir(const std::string &dir, TArcFileAttrs attrMask, const std::vector<TInternalMask> &masks);

private:
    std::string rootDir_;
    std::vector<std::string> fileSpec_;
    std::string mask_ = "*";
    TFilesList list_;
    int filesCount_ = 0;
    std::int64_t filesSize_ = 0;
    bool cancel_ = false;
};

} // namespace archive
