/*
 * Tests ZIP archives spread over several removable disks, using a FakeDriveProvider whose disks
 * are folders. TZip writes through disk events, TUnZip reads the archive back, Python unpacks the
 * records, and Info-ZIP joins and tests the volumes. A split archive made by Info-ZIP is also read
 * through OnNextVolume. DiskSet installs the fake drive as the current provider and keeps each
 * disk's state in a map, and Writer wires TZip's error and insert-disk events to it. A test
 * inserts disk 1 before compressing and calls Save afterwards, so the disk left in the drive has
 * its label copied back before anything is checked.
 */
#include "ArcTestUtil.h"

#include "archive/TUnZip.h"
#include "archive/TZip.h"
#include "platform/FakeDriveProvider.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <map>

using namespace archive;
using arctest::TempFolder;
using platform::FakeDriveProvider;

namespace {

// A removable drive at dir/A whose disks are the folders dir/disks/1, dir/disks/2 ..., each
// with its own serial; labels written on a disk stay with it when it is taken out.
struct DiskSet {
    // drives is the provider the archive code sees, disks holds each disk's state while it is out
    // of the drive, and current is the number in the drive, 0 before the first Insert.
    FakeDriveProvider drives;
    std::string mount, root;
    std::uint64_t capacity;
    std::map<int, FakeDriveProvider::Disk> disks;
    int current = 0;

    DiskSet(const TempFolder &dir, std::uint64_t size) : mount(dir / "A"), root(dir / "disks/"), capacity(size)
    {
        // Registers the drive and makes this provider current for the archive code; the destructor
        // resets it so no later test sees a destroyed provider.
        drives.AddDrive(mount, 2);
        platform::DriveProvider::SetCurrent(&drives);
    }
    ~DiskSet() { platform::DriveProvider::SetCurrent(nullptr); }

    // Creates disk n on first use with its own folder, the shared capacity and serial 0x5000 + n,
    // so disk 3 gets 0x5003. The returned reference stays valid because std::map does not move
    // elements on insert.
    FakeDriveProvider::Disk &Disk(int n)
    {
        auto it = disks.find(n);
        if (it == disks.end()) {
            FakeDriveProvider::Disk d;
            d.Folder = root + std::to_string(n);
            d.Capacity = capacity;
            d.Serial = 0x5000u + static_cast<std::uint32_t>(n);
            std::filesystem::create_directories(d.Folder);
            it = disks.emplace(n, d).first;
        }
        return it->second;
    }
    // Copies the disk in the drive back into the map, keeping the label and other changes made
    // while it was inserted.
    void Save()
    {
        if (current != 0 && drives.CurrentDisk(mount))
            disks[current] = *drives.CurrentDisk(mount);
    }
    void Insert(int n)
    {
        // Saving first keeps the outgoing disk's changes before the new disk replaces it.
        Save();
        ASSERT_TRUE(drives.InsertDisk(mount, Disk(n)));
        current = n;
    }
    // Volume is where disk n's file lies in its folder; Archive is the same file name seen through
    // the drive.
    std::string Volume(int n) { return Disk(n).Folder + "/arc.zip"; }
    std::string Archive() const { return mount + "/arc.zip"; }
    // The map is ordered by number, so this is the largest disk created through Disk, whether it
    // was ever inserted or not.
    int Highest() const { return disks.empty() ? 0 : disks.rbegin()->first; }
};

int RunPeer(const std::string &program, const std::vector<std::string> &args, const std::string &cwd)
{
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(cwd));
    QStringList list;
    for (const std::string &a : args)
        list << QString::fromStdString(a);
    p.start(QString::fromStdString(program), list);
    // Waits up to 60 seconds; a process that did not start or did not finish gives -1.
    return p.waitForFinished(60000) ? p.exitCode() : -1;
}

struct Writer {
    TZip zip;
    std::vector<int> codes;
    std::vector<std::string> extended;
    Writer(DiskSet &set, const std::vector<std::string> &spec)
    {
        // Errors are recorded as code and extended text, in order, for the tests to compare.
        zip.OnError = [this](const std::string &, const std::string &ext, const std::string &, int c) {
            codes.push_back(c);
            extended.push_back(ext);
        };
        // The volume string is the disk number. The set is captured by reference, so it must
        // outlive the writer.
        zip.OnInsertDisk = [&set](const std::string &volume, bool &cancel) {
            set.Insert(std::stoi(volume));
            cancel = false;
        };
        zip.DeleteOptions = doFinal;
        // Storing without compression keeps the bytes written equal to the file sizes, which the
        // disk counts in the tests depend on.
        zip.CompressMethod = cmStore;
        zip.SetArchiveFile(set.Archive());
        zip.FileSpec = spec;
    }
};

} // namespace

// Three random 120 KB files stored on 100,000-byte disks: four labelled volumes, the layout
// of a spanned archive, read back by our reader and joined by Info-ZIP.
TEST(DiskSpan, AnArchiveSpreadOverDisksIsReadBackAndJoinedByInfoZip)
{
    TempFolder dir;
    const std::string src = dir / "src/";
    std::filesystem::create_directories(src);
    for (int i = 0; i < 3; ++i)
        testing_env::WriteFile(src + "f" + std::to_string(i) + ".bin", arctest::RandomBytes(120000, 40 + i));
    // Three 120000-byte files, stored, make 360000 bytes plus headers, more than three 100000-byte
    // disks hold, hence the fourth disk.
    DiskSet set(dir, 100000);
    set.Insert(1);
    Writer w(set, {src + "*.bin"});
    ASSERT_EQ(w.zip.Compress(), 3);
    EXPECT_TRUE(w.codes.empty());
    set.Save();
    ASSERT_EQ(set.Highest(), 4);
    for (int n = 1; n <= 4; ++n) {
        char label[16];
        // Each label is PKBACK# followed by the disk number in three digits, for example PKBACK#
        // 002.
        std::snprintf(label, sizeof label, "PKBACK# %03d", n);
        EXPECT_EQ(set.Disk(n).Label, label);
        EXPECT_LE(std::filesystem::file_size(set.Volume(n)), 100000u);
    }
    // The first volume of a spanned archive starts with the PK\x07\x08 marker rather than a local
    // header.
    EXPECT_EQ(testing_env::ReadFile(set.Volume(1)).substr(0, 4), std::string("PK\x07\x08", 4));

    // Central records: each names the disk of its local header and the offset within that
    // volume; the end record lies on the last disk and counts every member.
    const std::string py = arctest::Python(
        "import struct\n"
        "vols = [open('" + set.root + "%d/arc.zip' % n, 'rb').read() for n in range(1, 5)]\n"
        "last = vols[-1]\n"
        "e = last.rfind(b'PK\\x05\\x06')\n"
        "sig, this, cdd, here, total, size, off, cl = struct.unpack('<IHHHHIIH', last[e:e+22])\n"
        "print(this, cdd, here, total, e + 22 == len(last))\n"
        "cd = b''.join(vols[cdd:])[off:off+size]\n"
        "p = 0\n"
        "while p < len(cd):\n"
        "    nl, xl, cm, disk = struct.unpack('<HHHH', cd[p+28:p+36])\n"
        "    lo = struct.unpack('<I', cd[p+42:p+46])[0]\n"
        "    print(cd[p+46:p+46+nl].decode(), disk, vols[disk][lo:lo+4] == b'PK\\x03\\x04')\n"
        "    p += 46 + nl + xl + cm\n");
    // The end record counts disks from 0, so the fourth disk is 3, and True means nothing follows
    // its 22 bytes. Joining vols[cdd:] lets the directory be read even if it crosses disks. Each
    // member then shows its name, its local header's disk and whether that offset holds a local
    // header.
    EXPECT_EQ(py, "3 3 3 3 True\nf0.bin 0 True\nf1.bin 1 True\nf2.bin 2 True\n");

    // Without the disk events the reader cannot ask for the last disk: 25270, nothing written.
    {
        // Disk 1 goes back in the drive, as reading starts from it.
        set.Insert(1);
        TUnZip bare;
        std::vector<int> errors;
        std::vector<std::string> texts;
        bare.OnError = [&](const std::string &, const std::string &ext, const std::string &, int c) {
            errors.push_back(c);
            texts.push_back(ext);
        };
        bare.SetArchiveFile(set.Archive());
        bare.SetExtractDir(dir / "bare");
        // With no disk events set, the reader stops with 25270 naming OnGetZipLastDisk, extracts
        // nothing and creates no file.
        EXPECT_EQ(bare.Extract(), 0);
        EXPECT_EQ(errors, std::vector<int>{25270});
        EXPECT_EQ(texts, std::vector<std::string>{"OnGetZipLastDisk"});
        EXPECT_FALSE(std::filesystem::exists(dir / "bare/f0.bin"));
    }

    // Our reader: the first disk is in the drive; the last one is asked for (it holds the
    // central directory), then the disks in order, the last one again for the end of f2.
    const std::string out = dir / "out";
    std::filesystem::create_directories(out);
    TUnZip unzip;
    std::vector<int> codes;
    std::vector<std::string> asked;
    unzip.OnError = [&](const std::string &, const std::string &, const std::string &, int c) { codes.push_back(c); };
    unzip.OnGetZipFirstDisk = [&](bool &) { asked.push_back("first"); set.Insert(1); };
    unzip.OnGetZipNextDisk = [&](const std::string &n, bool &) { asked.push_back(n); set.Insert(std::stoi(n)); };
    unzip.OnGetZipLastDisk = [&](bool &) { asked.push_back("last"); set.Insert(4); };
    // The handlers only record each request and insert the disk asked for; reading begins with
    // disk 1 in the drive.
    set.Insert(1);
    unzip.SetArchiveFile(set.Archive());
    // The PKBACK label on disk 1 makes the reader treat the archive as spanned.
    EXPECT_EQ(unzip.ArcType(), atZipDS);
    unzip.SetExtractDir(out);
    EXPECT_EQ(unzip.Extract(), 3);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(asked, (std::vector<std::string>{"last", "first", "2", "3", "last"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(testing_env::ReadFile(out + "/f" + std::to_string(i) + ".bin") == arctest::RandomBytes(120000, 40 + i)) << i;

    // Copied out as arc.z01 ... arc.zip, Info-ZIP joins the volumes into one good archive.
    const std::string flat = dir / "flat/";
    std::filesystem::create_directories(flat);
    for (int n = 1; n <= 4; ++n)
        std::filesystem::copy_file(set.Volume(n), flat + (n < 4 ? "arc.z0" + std::to_string(n) : std::string("arc.zip")));
    // zip -s 0 joins the parts into j.zip and unzip -tq tests it; exit code 0 means each step
    // succeeded.
    EXPECT_EQ(RunPeer("zip", {"-q", "-s", "0", "arc.zip", "--out", "j.zip"}, flat), 0);
    EXPECT_EQ(RunPeer("unzip", {"-tq", "j.zip"}, flat), 0);

    // The first disk under another label is a multi-volume archive, not a spanned one.
    set.Insert(1);
    // The label is changed on the disk object in the drive, and SetArchiveFile is called again so
    // the type is worked out anew.
    set.drives.CurrentDisk(set.mount)->Label = "BACKUP";
    TUnZip probe;
    probe.SetArchiveFile(set.Archive());
    EXPECT_EQ(probe.ArcType(), atZipMV);
    set.drives.CurrentDisk(set.mount)->Label = "PKBACK# 001";
    probe.SetArchiveFile(set.Archive());
    EXPECT_EQ(probe.ArcType(), atZipDS);
}

TEST(DiskSpan, AnArchiveThatFitsIsOneOrdinaryVolume)
{
    TempFolder dir;
    testing_env::WriteFile(dir / "small.txt", arctest::TextBytes(5000));
    // 5000 bytes of text fit on one 100000-byte disk, so no second disk is asked for.
    DiskSet set(dir, 100000);
    set.Insert(1);
    Writer w(set, {dir / "small.txt"});
    w.zip.CompressMethod = cmDeflate;
    ASSERT_EQ(w.zip.Compress(), 1);
    set.Save();
    EXPECT_EQ(set.Highest(), 1);
    EXPECT_EQ(set.Disk(1).Label, "PKBACK# 001");
    // A single volume starts with a local header instead of the spanning marker, so plain unzip
    // accepts it, though the disk still carries the PKBACK# 001 label.
    EXPECT_EQ(testing_env::ReadFile(set.Volume(1)).substr(0, 4), std::string("PK\x03\x04", 4));
    EXPECT_EQ(RunPeer("unzip", {"-tq", set.Volume(1)}, dir.Path()), 0);
}

// How each disk is prepared: room on the first disk, the same disk offered again, missing
// events, an old file on a disk, a label that cannot be written.
TEST(DiskSpan, DisksAreAskedForCheckedAndRefused)
{
    // One disk setup per case. result is the member count Compress must return, codes and extended
    // are the expected errors in order, and clearRequired is the space OnClearDisk must see.
    struct Case {
        const char *name;
        std::int64_t leaveSpace;
        std::uint64_t usedOnFirst;     // bytes already on disk 1
        bool oldFileOnSecond;          // disk 2 holds an arc.zip
        int existsAnswer;              // -1 no handler, else the TOverwriteMode
        bool insertHandler, clearHandler, offerFirstAgain, lockLabel;
        int result;
        std::vector<int> codes;
        std::vector<std::string> extended;
        std::int64_t clearRequired; // RequiredSpace seen by OnClearDisk, 0 = not fired
    } cases[] = {
        {"60,000 free, 50,000 kept", 50000, 40000, false, -1, true, true, false, false, 2, {}, {}, 0},
        {"59,999 free, 50,000 kept", 50000, 40001, false, -1, true, true, false, false, 0, {25443}, {""}, 60000},
        {"59,999 free, no OnClearDisk", 50000, 40001, false, -1, true, false, false, false, 0, {25270}, {"OnClearDisk"}, 0},
        {"no OnInsertDisk", 0, 0, false, -1, false, true, false, false, 0, {25270}, {"OnInsertDisk"}, 0},
        {"the first disk offered again", 0, 0, false, -1, true, true, true, false, 2, {}, {}, 0},
        {"old file, no handler", 0, 0, true, -1, true, true, false, false, 0, {25270}, {"OnFileExists"}, 0},
        {"old file skipped", 0, 0, true, omSkip, true, true, false, false, 0, {25443}, {""}, 0},
        {"old file overwritten", 0, 0, true, omOverwrite, true, true, false, false, 2, {}, {}, 0},
        {"label refused", 0, 0, false, -1, true, true, false, true, 0, {25154}, {"PKBACK# 001"}, 0},
    };
    // With 40000 bytes used, 60000 are free while 50000 must stay free. One more byte used leaves
    // 59999, below the 60000 that OnClearDisk then reports; the handler frees nothing, so the
    // write fails with 25443.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string src = dir / "src/";
        std::filesystem::create_directories(src);
        // Two 70000-byte stored files cannot share one 100000-byte disk, so a successful run gives
        // 2 members over two disks.
        testing_env::WriteFile(src + "a.bin", arctest::RandomBytes(70000, 1));
        testing_env::WriteFile(src + "b.bin", arctest::RandomBytes(70000, 2));
        DiskSet set(dir, 100000);
        if (c.usedOnFirst > 0)
            testing_env::WriteFile(set.Disk(1).Folder + "/other.dat", std::string(c.usedOnFirst, 'o'));
        if (c.oldFileOnSecond)
            testing_env::WriteFile(set.Disk(2).Folder + "/arc.zip", "old volume");
        // Set on the map entry before Insert, so the disk put into the drive carries the locked
        // label.
        set.Disk(1).LabelLocked = c.lockLabel;
        set.Insert(1);
        // The Writer is declared after the DiskSet and is destroyed first, while the set its
        // handler refers to still exists.
        Writer w(set, {src + "*.bin"});
        w.zip.LeaveSpaceOnFirstDisk = c.leaveSpace;
        std::map<std::string, int> asked;
        if (c.insertHandler) {
            w.zip.OnInsertDisk = [&](const std::string &volume, bool &cancel) {
                ++asked[volume];
                cancel = false;
                // For offerFirstAgain, the first request for disk 2 leaves disk 1 in the drive.
                // The writer must notice this and ask again, which the count of 2 below checks.
                if (!(c.offerFirstAgain && volume == "2" && asked[volume] == 1))
                    set.Insert(std::stoi(volume)); // else the same disk stays in the drive
            };
        } else {
            w.zip.OnInsertDisk = nullptr;
        }
        std::int64_t required = 0;
        if (c.clearHandler)
            w.zip.OnClearDisk = [&](const std::string &, std::int64_t r, std::int64_t, std::int64_t, bool &) { required = r; };
        // -1 leaves the handler unset; any other value is cast to the TOverwriteMode given as the
        // answer.
        if (c.existsAnswer >= 0)
            w.zip.OnDiskSpanFileExists = [&](const std::string &, std::uint32_t, TOverwriteMode &m) {
                m = static_cast<TOverwriteMode>(c.existsAnswer);
            };
        EXPECT_EQ(w.zip.Compress(), c.result);
        EXPECT_EQ(w.codes, c.codes);
        EXPECT_EQ(w.extended, c.extended);
        EXPECT_EQ(required, c.clearRequired);
        if (c.offerFirstAgain) {
            EXPECT_EQ(asked["2"], 2);
        }
        if (c.oldFileOnSecond) {
            // The old volume survives in every case except omOverwrite, including when there is no
            // handler.
            EXPECT_EQ(testing_env::ReadFile(set.Volume(2)) == "old volume", c.existsAnswer != omOverwrite);
        }
        if (c.result == 2) {
            // Disk 1 keeps 50,000 bytes free when asked to.
            set.Save();
            // Volume size plus the bytes already used plus the space to leave must fit in 100000.
            EXPECT_LE(std::filesystem::file_size(set.Volume(1)) + c.usedOnFirst + c.leaveSpace, 100000u);
            EXPECT_EQ(set.Disk(2).Label, "PKBACK# 002");
        }
    }
}

// A split archive of Info-ZIP on a fixed disk (s.z01 ... s.z04 and s.zip): read through
// OnNextVolume; without the handler nothing is written; a missing volume ends the member
// without leaving anything behind.
TEST(DiskSpan, AnInfoZipSplitArchiveIsReadThroughOnNextVolume)
{
    TempFolder dir;
    const std::string data = arctest::RandomBytes(300000, 77);
    testing_env::WriteFile(dir / "big.bin", data);
    // Info-ZIP splits 300000 random bytes at 64 KiB into four .z0n parts and the final s.zip.
    ASSERT_EQ(RunPeer("zip", {"-q", "-s", "64k", "s.zip", "big.bin"}, dir.Path()), 0);
    for (const char *v : {"s.z01", "s.z02", "s.z03", "s.z04", "s.zip"})
        ASSERT_TRUE(std::filesystem::exists(dir / v)) << v;
    EXPECT_EQ(testing_env::ReadFile(dir / "s.z01").substr(0, 4), std::string("PK\x07\x08", 4));

    struct Case {
        const char *name;
        bool handler;
        bool removeSecond;
        int count;
        std::vector<int> codes;
        std::vector<std::string> asked;
    } cases[] = {
        {"every volume there", true, false, 1, {}, {"s.z01", "s.z02", "s.z03", "s.z04"}}, // s.zip is open already
        {"no OnNextVolume", false, false, 0, {25270}, {}},
        {"s.z02 missing", true, true, 0, {25443}, {"s.z01", "s.z02"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removeSecond)
            std::filesystem::rename(dir / "s.z02", dir / "elsewhere");
        // &c - cases is the case index, so each case extracts into its own folder.
        const std::string out = dir / (std::string("out-") + std::to_string(&c - cases));
        std::filesystem::create_directories(out);
        // An old file in the way shows whether a failed extraction leaves it untouched.
        testing_env::WriteFile(out + "/big.bin", "old");
        TUnZip unzip;
        std::vector<int> codes;
        std::vector<std::string> asked;
        unzip.OnError = [&](const std::string &, const std::string &, const std::string &, int code) { codes.push_back(code); };
        if (c.handler)
            unzip.OnNextVolume = [&](std::string &name, const std::string &id, bool exists, bool &cancel) {
                asked.push_back(std::filesystem::path(name).filename().string());
                EXPECT_EQ(id, std::to_string(asked.size()));
                cancel = !exists;
            };
        std::vector<int> progress;
        unzip.OnProgress = [&](int, int byArchive) { progress.push_back(byArchive); };
        unzip.SetArchiveFile(dir / "s.zip");
        EXPECT_EQ(unzip.ArcType(), atZipMV);
        unzip.SetExtractDir(out);
        EXPECT_EQ(unzip.Extract(), c.count);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(asked, c.asked);
        const std::string got = testing_env::ReadFile(out + "/big.bin");
        EXPECT_TRUE(got == (c.count == 1 ? data : std::string("old")));
        // No vitm~arc temporary file may remain, after either success or failure.
        EXPECT_EQ(arctest::CountArcTemps(out), 0);
        if (c.count == 1) {
            EXPECT_EQ(progress, std::vector<int>{100}) << "one member, the whole archive";
        }
        // The missing volume is put back so the set is whole again.
        if (c.removeSecond)
            std::filesystem::rename(dir / "elsewhere", dir / "s.z02");
    }
}

// The central directory and the end record do not fit in what is left of disk 2: both go to
// disk 3 together (the end record's disk also holds the directory it points to).
TEST(DiskSpan, TheDirectoryAndTheEndRecordMoveToTheNextDiskTogether)
{
    TempFolder dir;
    // 199901 stored bytes fill disk 1 and nearly all of disk 2, leaving 58 bytes there.
    const std::string data = arctest::RandomBytes(199901, 9);
    testing_env::WriteFile(dir / "big.bin", data);
    DiskSet set(dir, 100000);
    set.Insert(1);
    Writer w(set, {dir / "big.bin"});
    ASSERT_EQ(w.zip.Compress(), 1);
    set.Save();
    ASSERT_EQ(set.Highest(), 3);
    // 53 is one central record, 46 bytes plus the 7-byte name big.bin, and 22 is the end record.
    // Together they make 75 bytes, all on disk 3.
    EXPECT_EQ(std::filesystem::file_size(set.Volume(2)), 99942u) << "53 + 22 bytes did not fit in the 58 left";
    EXPECT_EQ(std::filesystem::file_size(set.Volume(3)), 75u);
    // Fields 1 to 6 of the end record: this disk 2, directory disk 2, one record here and in
    // total, directory size 53, starting at offset 0 of disk 3.
    EXPECT_EQ(arctest::Python("import struct\n"
                              "e = open('" + set.Volume(3) + "', 'rb').read()[-22:]\n"
                              "print(struct.unpack('<IHHHHIIH', e)[1:7])\n"),
              "(2, 2, 1, 1, 53, 0)\n");

    const std::string out = dir / "out";
    std::filesystem::create_directories(out);
    TUnZip unzip;
    std::vector<int> codes;
    std::vector<std::string> asked;
    unzip.OnError = [&](const std::string &, const std::string &, const std::string &, int c) { codes.push_back(c); };
    unzip.OnGetZipFirstDisk = [&](bool &) { asked.push_back("first"); set.Insert(1); };
    unzip.OnGetZipNextDisk = [&](const std::string &n, bool &) { asked.push_back(n); set.Insert(std::stoi(n)); };
    unzip.OnGetZipLastDisk = [&](bool &) { asked.push_back("last"); set.Insert(3); };
    unzip.SetArchiveFile(set.Archive());
    unzip.SetExtractDir(out);
    EXPECT_EQ(unzip.Extract(), 1);
    EXPECT_TRUE(codes.empty());
    // No disk is inserted before reading, so disk 3, written last, is still in the drive and the
    // reader only needs disks 1 and 2 afterwards.
    EXPECT_EQ(asked, (std::vector<std::string>{"first", "2"})) << "the last disk was in the drive";
    EXPECT_TRUE(testing_env::ReadFile(out + "/big.bin") == data);

    const std::string flat = dir / "flat/";
    std::filesystem::create_directories(flat);
    for (int n = 1; n <= 3; ++n)
        std::filesystem::copy_file(set.Volume(n), flat + (n < 3 ? "arc.z0" + std::to_string(n) : std::string("arc.zip")));
    EXPECT_EQ(RunPeer("zip", {"-q", "-s", "0", "arc.zip", "--out", "j.zip"}, flat), 0);
    EXPECT_EQ(RunPeer("unzip", {"-tq", "j.zip"}, flat), 0);
}

// 90 small members with long names on 12,000-byte disks: the central directory (13,050 bytes)
// is bigger than a disk, so it starts on one disk and ends on the next with the end record;
// the reader takes it from both disks, and Info-ZIP joins the volumes.
TEST(DiskSpan, ACentralDirectoryOverTwoDisksIsReadFromBoth)
{
    TempFolder dir;
    const std::string src = dir / "src/";
    std::filesystem::create_directories(src);
    // Each name is 93 n's, two digits and .txt, 99 characters, so each central record is 46 + 99 =
    // 145 bytes. 90 records make 13050 bytes, more than a 12000-byte disk.
    const std::string pad(93, 'n');
    for (int i = 10; i < 100; ++i)
        testing_env::WriteFile(src + pad + std::to_string(i) + ".txt", "x" + std::to_string(i));
    DiskSet set(dir, 12000);
    set.Insert(1);
    Writer w(set, {src + "*.txt"});
    ASSERT_EQ(w.zip.Compress(), 90);
    set.Save();
    const int last = set.Highest();
    EXPECT_EQ(arctest::Python("import struct\n"
                              "e = open('" + set.Volume(last) + "', 'rb').read()[-22:]\n"
                              "s, this, cd, here, total, size = struct.unpack('<IHHHHI', e[:16])\n"
                              "print(this - cd, here, total, size)\n"),
              "1 90 90 13050\n");

    const std::string out = dir / "out";
    std::filesystem::create_directories(out);
    TUnZip unzip;
    std::vector<int> codes;
    unzip.OnError = [&](const std::string &, const std::string &, const std::string &, int c) { codes.push_back(c); };
    // The handlers insert whichever disk is asked for, with the last disk taken from Highest.
    unzip.OnGetZipFirstDisk = [&](bool &) { set.Insert(1); };
    unzip.OnGetZipNextDisk = [&](const std::string &n, bool &) { set.Insert(std::stoi(n)); };
    unzip.OnGetZipLastDisk = [&](bool &) { set.Insert(last); };
    unzip.SetArchiveFile(set.Archive());
    unzip.SetExtractDir(out);
    EXPECT_EQ(unzip.Extract(), 90);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(testing_env::ReadFile(out + "/" + pad + "99.txt"), "x99");

    const std::string flat = dir / "flat/";
    std::filesystem::create_directories(flat);
    for (int n = 1; n <= last; ++n)
        std::filesystem::copy_file(set.Volume(n), flat + (n < last ? "arc.z0" + std::to_string(n) : std::string("arc.zip")));
    EXPECT_EQ(RunPeer("zip", {"-q", "-s", "0", "arc.zip", "--out", "j.zip"}, flat), 0);
    EXPECT_EQ(RunPeer("unzip", {"-tq", "j.zip"}, flat), 0);
}
