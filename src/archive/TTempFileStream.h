#pragma once

#include "archive/TFileStream32.h"

#include <functional>
#include <string>

namespace archive {

// The temporary file a new archive is built in. It is created as "vitm~arcXXXXXX.tmp" in the
// temporary folder and takes the archive's place only through Commit(), which the writer
// calls after the end record was written whole. Commit renames the file over the archive
// (same file system) or copies it to a sibling temporary file beside the archive, flushes it
// and renames that. Until then, and after any failure, the old archive stays as it was; the
// destructor only discards the temporary file.
class TTempFileStream : public TFileStream32 {
public:
    // Creates a fresh temporary file in tempDir (empty = the system's temporary folder)
    // for archiveName. Handle() < 0 when it cannot be created.
    TTempFileStream(const std::string &tempDir, const std::string &archiveName);
    ~TTempFileStream() override;

    const std::string &TempFileName() const { return fileName_; }
    const std::string &ArchiveName() const { return archiveName_; }
    bool Committed() const { return committed_; }

    // Puts the finished temporary archive in place of the archive. Returns 0, or the message
    // id of the failure (25136 writing, 25235 opening, 25443 cancelled by the move-begin
    // event); on failure the archive is unchanged and no temporary file is left.
    int Commit();
    // Closes and deletes the temporary file (also what the destructor does).
    void Discard();

    // (archive, temporary file, cancel)
    std::function<void(const std::string &, const std::string &, bool &)> OnTmpFileMoveBegin;
    std::function<void()> OnTmpFileMoveEnd;
    // Bytes copied so far and in all, during a copy to another file system.
    std::function<void(std::int64_t, std::int64_t)> OnTmpFileProgress;

protected:
    std::int32_t CopyChunkSize() const override { return 100000; }

private:
    std::string archiveName_;
    bool committed_ = false;
};

// Makes a new empty temporary file "vitm~arcXXXXXX.tmp" in folder; returns its descriptor (or -1)
// and its name. Only the owner may read it while it is being built.
int MakeArcTempFile(const std::string &folder, std::string &name);
// Makes a new empty file "vitm~arcXXXXXX.tmp" in the folder open as folderFd, with the mode a new
// file of this process gets (0666 less the umask), never through a link; returns its
// descriptor (or -1 with errno) and its name within the folder.
int MakeArcTempFileAt(int folderFd, std::string &name);
// The mode a file created now gets: 0666 less the process umask.
unsigned NewFileMode();
// Writes the bytes of source (from its start) to a fresh temporary file beside target,
// flushes it and renames it over target. Returns 0 or 25136 / 25235 / 25443; on failure
// target is unchanged and the sibling file is gone.
int ReplaceFileFromStream(TStream32 &source, const std::string &target, std::int32_t chunk,
                          const std::function<void(std::int64_t, std::int64_t)> &progress);

} // namespace archive
