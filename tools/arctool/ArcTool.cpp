// arctool: runs the archive component from the command line, for tests and by hand.
//   arctool scan [--root DIR] [--mask MASKS] [--no-recurse] [--hidden-dirs] [--attr LIST]
//                [--attr-ex LIST] [--sort name|type|size|time] [SPEC...]
//   arctool decode METHOD FLAGS SIZE IN OUT   (one decoder on a raw member stream)
//   arctool detect FILE
//   arctool outname --extract-dir DIR [--use-stored-dirs] NAME
//   arctool method METHOD FLAGS
//   arctool zip ARCHIVE [--level S|F|N|X] [--store] [--password P] [--no-recurse] [--hidden-dirs]
//               [--dir-names MODE] [--default-dir DIR] [--temp-dir DIR] [--in-memory]
//               [--replace yes|no] [--exclude MASK]... [--comment TEXT]
//               [--fake-removable MOUNT:DISKDIR:SIZE] [--leave-space N] SPEC...
//   arctool list ARCHIVE
//   arctool unzip ARCHIVE --dir DIR [--use-stored-dirs] [--create-stored-dirs] [--password P]...
//                 [--ask-password P]... [--on-exists overwrite|skip|rename:NAME] [--no-attr]
//                 [--no-oem] [--fake-removable MOUNT:DISKDIR:SIZE] [--leave-space N] [MASK...]
// --fake-removable puts a removable drive at MOUNT whose disks are the folders DISKDIR/1,
// DISKDIR/2 ..., each SIZE bytes with a serial of its own (labels are kept in DISKDIR/N.label
// between runs); the disk events move to the disk asked for.
// Component errors go to standard error as "error ID TEXT: FILE".
#include "../common/ToolUsage.h"
#include "archive/ArcExplode.h"
#include "archive/ArcInflate.h"
#include "archive/ArcMessages.h"
#include "archive/ArcUnreduce.h"
#include "archive/ArcUnshrink.h"
#include "archive/TArcFileScan.h"
#include "archive/TFileStream32.h"
#include "archive/TUnZip.h"
#include "archive/TZip.h"
#include "archive/TZipCommon.h"
#include "platform/FakeDriveProvider.h"
#include "platform/FileSizeLimitSignal.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace archive;

namespace {

// The value after option i of a command line: false when the line ends there.
bool NextValue(const std::vector<std::string> &args, std::size_t &i, std::string &out)
{
    // The bounds check comes before the increment, so an option that ends the line leaves i
    // unchanged; e.g. args {"--root"} with i 0 gives false, and every caller answers that with the
    // usage text.
    if (i + 1 >= args.size())
        return false;
    out = args[++i];
    return true;
}

// The parenthesised extended text is a temporary that lives until the fprintf call ends, so its
// c_str pointer stays valid. An empty extended text adds nothing after FILE.
void ReportError(int id, const std::string &file, const std::string &extended = {})
{
    std::fprintf(stderr, "error %d %s: %s%s\n", id, ArcMessages::Text(id).c_str(), file.c_str(),
                 extended.empty() ? "" : (" (" + extended + ")").c_str());
}

// One text serves both the wrong-call path in Usage and the help path in main.
constexpr char kUsageText[] =
    "usage: arctool scan [--root DIR] [--mask MASKS] [--no-recurse] [--hidden-dirs]\n"
    "                    [--attr LIST] [--attr-ex LIST] [--sort name|type|size|time] [SPEC...]\n"
    "       arctool decode METHOD FLAGS SIZE IN OUT\n"
    "       arctool detect FILE\n"
    "       arctool outname --extract-dir DIR [--use-stored-dirs] NAME\n"
    "       arctool method METHOD FLAGS\n"
    "       arctool zip ARCHIVE [options] SPEC...\n"
    "       arctool list ARCHIVE\n"
    "       arctool unzip ARCHIVE --dir DIR [options] [MASK...]\n";

// Every Run function returns this value as its exit code when its arguments do not fit.
int Usage()
{
    return tool_usage::WrongCall(kUsageText);
}

// Comma-separated attribute names are ORed into set, which is reset to 0 first. Empty items are
// skipped, so "hidden,,archive," gives ArcAttr(fsHidden) | ArcAttr(fsArchive). The first unknown
// name prints a message and returns false, leaving set holding only the names before it.
bool ParseAttrs(const std::string &list, TArcFileAttrs &set)
{
    static const std::map<std::string, TArcFileAttr> names = {
        {"zero", fsZeroAttr},         {"readonly", fsReadOnly},   {"hidden", fsHidden},
        {"system", fsSysFile},        {"volume", fsVolumeID},     {"directory", fsDirectory},
        {"archive", fsArchive},       {"compressed", fsCompressed}, {"encrypted", fsEncrypted}};
    set = 0;
    std::string rest = list;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string name = rest.substr(0, comma);
        // Without a comma the last name has been taken, and the empty rest ends the loop.
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        if (name.empty())
            continue;
        const auto it = names.find(name);
        if (it == names.end()) {
            std::fprintf(stderr, "unknown attribute: %s\n", name.c_str());
            return false;
        }
        set |= ArcAttr(it->second);
    }
    return true;
}

// Options configure the TArcFileScan directly. Specs, sort and masks are all set before List is
// asked for. Each file prints as size, DOS time, attributes and path, separated by tabs, and a
// totals line follows.
int RunScan(const std::vector<std::string> &args)
{
    TArcFileScan scan;
    std::vector<std::string> specs;
    TArcSortOptions sort = soUnsort;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::string v;
        if (a == "--root") {
            if (!NextValue(args, i, v))
                return Usage();
            scan.SetRootDir(v);
        } else if (a == "--mask") {
            if (!NextValue(args, i, v))
                return Usage();
            scan.SetMask(v);
        } else if (a == "--no-recurse") {
            scan.RecurseDirs = false;
        } else if (a == "--hidden-dirs") {
            scan.IncludeHiddenDirs = true;
        } else if (a == "--attr" || a == "--attr-ex") {
            TArcFileAttrs set = 0;
            if (!NextValue(args, i, v) || !ParseAttrs(v, set))
                return Usage();
            (a == "--attr" ? scan.Attributes : scan.AttributesEx) = set;
        } else if (a == "--sort") {
            if (!NextValue(args, i, v))
                return Usage();
            static const std::map<std::string, TArcSortOptions> sorts = {
                {"name", soByName}, {"type", soByType}, {"size", soBySize}, {"time", soByTime}};
            const auto it = sorts.find(v);
            if (it == sorts.end())
                return Usage();
            sort = it->second;
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            specs.push_back(a);
        }
    }
    // Without SPEC arguments SetFileSpec is not called, and the scanner keeps whatever spec it
    // already has.
    if (!specs.empty())
        scan.SetFileSpec(specs);
    scan.SetSorted(sort);
    scan.BuildMasks();
    TFilesList &list = scan.List();
    for (int i = 0; i < list.Count(); ++i) {
        const TFileObject &f = list[i];
        // Only the low 16 bits of the attributes are printed, as four hex digits.
        std::printf("%llu\t%08X\t%04X\t%s\n", static_cast<unsigned long long>(f.Size()), f.DosTime,
                    f.Attributes & 0xFFFF, f.Path().c_str());
    }
    std::printf("files %d bytes %lld\n", scan.FilesCount(), static_cast<long long>(scan.FilesSize()));
    return 0;
}

// Methods: 1 unshrink, 2-5 unreduce, 6 explode, 8 inflate (32 KB), 9 inflate (64 KB).
int RunDecode(const std::vector<std::string> &args)
{
    // Exactly METHOD FLAGS SIZE IN OUT. FLAGS is parsed with base 0, so "0x6" and "6" both work.
    // std::stoi and std::stoull stop at the first non-digit ("8x" gives 8) and throw only when no
    // number starts the text.
    if (args.size() != 5)
        return Usage();
    int method = 0;
    unsigned long flags = 0;
    unsigned long long size = 0;
    try {
        method = std::stoi(args[0]);
        flags = std::stoul(args[1], nullptr, 0);
        size = std::stoull(args[2]);
    } catch (const std::exception &) {
        return Usage();
    }
    const std::string &in = args[3];
    const std::string &out = args[4];
    TFileStream32 source(in, TFileStream32::fmOpenRead);
    if (source.Handle() < 0) {
        ReportError(kMsgOpenError, in);
        return 1;
    }
    TFileStream32 target(out, TFileStream32::fmCreate);
    if (target.Handle() < 0) {
        ReportError(kMsgCreateError, out);
        return 1;
    }
    ArcDecoderContext ctx;
    // The whole input file is taken as the compressed data, because the input is a bare member
    // stream.
    ctx.CompressedSize = static_cast<std::uint64_t>(source.GetSize());
    ctx.UncompressedSize = size;
    ctx.Flags = static_cast<std::uint16_t>(flags);
    ctx.Read = [&](std::uint8_t *buf, std::int32_t n) { return source.Read(buf, n); };
    // Write succeeds only when all n bytes were written. Read hands the stream's return value
    // straight to the decoder.
    ctx.Write = [&](const std::uint8_t *buf, std::size_t n) {
        return target.Write(buf, static_cast<std::int32_t>(n)) == static_cast<std::int32_t>(n);
    };
    bool ok = false;
    switch (method) {
    case 1:
        ok = ArcUnshrink(ctx);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        // Methods 2 to 5 become factors 1 to 4; e.g. method 4 calls ArcUnreduce(ctx, 3).
        ok = ArcUnreduce(ctx, method - 1);
        break;
    case 6:
        ok = ArcExplode(ctx);
        break;
    case 8:
    case 9:
        // Only method 9 passes true, selecting the 64 KB variant.
        ok = ArcInflate(ctx, method == 9);
        break;
    // Method 7 and any number outside 1 to 9 land here.
    default:
        ReportError(kMsgUnsupportedMethod, in);
        return 1;
    }
    // A decoder that reports success but wrote a different byte count still fails. E.g. SIZE 1000
    // with OutputCount 998 records kMsgBadBlock, and the check below reports it.
    if (ok && ctx.OutputCount != size)
        ok = ctx.Fail(kMsgBadBlock);
    if (!ok) {
        // A decoder that fails without setting an error id (0) is reported as a bad block.
        const int id = ctx.Error ? ctx.Error : kMsgBadBlock;
        ReportError(id, in);
        return 1;
    }
    return 0;
}

// The file is opened first only to report an unopenable file with kMsgOpenError; detection itself
// is left to SetArchiveFile, and the fields it set are printed.
int RunDetect(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return Usage();
    TFileStream32 probe(args[0], TFileStream32::fmOpenRead);
    if (probe.Handle() < 0) {
        ReportError(kMsgOpenError, args[0]);
        return 1;
    }
    TZipCommon component;
    component.SetArchiveFile(args[0]);
    std::printf("ArcType=%s ArcStartOffset=%lld EndRecordFlags=%d OffsetBias=%d ArcFileSize=%lld\n",
                ArcTypeEnumName(component.ArcType()).c_str(), static_cast<long long>(component.ArcStartOffset),
                component.EndRecordFlags, component.OffsetBias, static_cast<long long>(component.ArcFileSize));
    return 0;
}

// If "--extract-dir" is the last word, it has no value and falls through to become NAME, and the
// empty extract directory then ends in the usage text. A second NAME is also a wrong call.
int RunOutname(const std::vector<std::string> &args)
{
    TZipCommon component;
    component.UseStoredDirs = false;
    std::string name;
    bool haveName = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--extract-dir" && i + 1 < args.size()) {
            component.SetExtractDir(args[++i]);
        } else if (args[i] == "--use-stored-dirs") {
            component.UseStoredDirs = true;
        } else if (!haveName) {
            name = args[i];
            haveName = true;
        } else {
            return Usage();
        }
    }
    if (!haveName || component.ExtractDir().empty())
        return Usage();
    std::string out;
    int error = 0;
    // On failure BuildOutputName leaves an error id in error, which is reported against the stored
    // name.
    if (!component.BuildOutputName(name, out, error)) {
        ReportError(error, name);
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}

int RunMethod(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        return Usage();
    // The parsing matches RunDecode: METHOD is decimal, while FLAGS takes any base prefix and is
    // cut to 16 bits.
    int method = 0;
    unsigned long flags = 0;
    try {
        method = std::stoi(args[0]);
        flags = std::stoul(args[1], nullptr, 0);
    } catch (const std::exception &) {
        return Usage();
    }
    TZipCommon component; // no archive: the ZIP family
    std::printf("%s\n", component.MethodName(method, static_cast<std::uint16_t>(flags)).c_str());
    return 0;
}

// The removable drive of --fake-removable.
class FakeRemovable {
public:
    // Writes the label of the disk still in the drive back to its label file. Because Install
    // registered a pointer to drives_, the provider is unregistered before drives_ is destroyed.
    ~FakeRemovable()
    {
        SaveLabel();
        if (installed_)
            platform::DriveProvider::SetCurrent(nullptr);
    }

    // MOUNT:DISKDIR:SIZE
    bool Parse(const std::string &spec)
    {
        // The text before the first colon is the mount and the text after the last colon is the
        // size, so DISKDIR may contain colons. E.g. "X:/tmp/d:1440000" gives mount "X", root
        // "/tmp/d" and size 1440000. A single colon gives false.
        const auto first = spec.find(':');
        const auto last = spec.rfind(':');
        if (first == std::string::npos || last == first)
            return false;
        mount_ = spec.substr(0, first);
        root_ = spec.substr(first + 1, last - first - 1);
        try {
            size_ = std::stoull(spec.substr(last + 1));
        } catch (const std::exception &) {
            return false;
        }
        return !mount_.empty() && !root_.empty() && size_ > 0;
    }

    void Install()
    {
        // Install makes drives_ the current provider and sets installed_, which SaveLabel and the
        // destructor need before they touch the drive.
        drives_.AddDrive(mount_, 2);
        platform::DriveProvider::SetCurrent(&drives_);
        installed_ = true;
    }

    // E.g. root "/tmp/d" and n 2 give "/tmp/d/2", whose label is kept in "/tmp/d/2.label".
    std::string Folder(int n) const { return root_ + "/" + std::to_string(n); }

    // Numbers below 1 are refused; callers pass 0 for a volume name that is not a number.
    bool Insert(int n)
    {
        if (n < 1)
            return false;
        // The leaving disk's label is saved before the new disk replaces it, so a label the
        // component wrote is not lost.
        SaveLabel();
        platform::FakeDriveProvider::Disk disk;
        disk.Folder = Folder(n);
        disk.Capacity = size_;
        // Each disk gets a serial of its own: disk 3 has 0x1003.
        disk.Serial = 0x1000u + static_cast<std::uint32_t>(n);
        std::ifstream in(Folder(n) + ".label");
        // A missing label file leaves the label empty; only the first line of the file counts.
        std::getline(in, disk.Label);
        if (!drives_.InsertDisk(mount_, disk))
            return false;
        // current_ and highestInserted_ change only once the drive has accepted the disk.
        current_ = n;
        if (n > highestInserted_)
            highestInserted_ = n;
        return true;
    }

    // The highest-numbered disk folder that exists.
    int Highest() const
    {
        int n = 0;
        std::error_code ec;
        while (std::filesystem::is_directory(Folder(n + 1), ec))
            ++n;
        return n;
    }
    int HighestInserted() const { return highestInserted_; }

    std::string Label(int n)
    {
        // Saving first means that when n is the disk in the drive, its file already holds the
        // drive's current label.
        SaveLabel();
        std::ifstream in(Folder(n) + ".label");
        std::string label;
        std::getline(in, label);
        return label;
    }

private:
    // Writes nothing before Install or before any disk has been inserted. Otherwise the drive's
    // current label goes to disk current_'s file.
    void SaveLabel()
    {
        platform::FakeDriveProvider::Disk *disk = installed_ ? drives_.CurrentDisk(mount_) : nullptr;
        if (disk && current_ > 0)
            std::ofstream(Folder(current_) + ".label") << disk->Label << "\n";
    }

    platform::FakeDriveProvider drives_;
    std::string mount_, root_;
    std::uint64_t size_ = 0;
    // current_ is the disk in the drive (0 for none). highestInserted_ is the largest number ever
    // inserted and bounds the label report in RunZip.
    int current_ = 0, highestInserted_ = 0;
    bool installed_ = false;
};

// ARCHIVE comes first and the options and SPECs follow. Any OnError call sets failed, so the exit
// code is 1 even when some files were compressed.
int RunZip(const std::vector<std::string> &args)
{
    if (args.empty())
        return Usage();
    TZip zip;
    bool failed = false;
    zip.OnError = [&](const std::string &file, const std::string &extended, const std::string &, int code) {
        ReportError(code, file, extended);
        failed = true;
    };
    std::vector<std::string> specs;
    std::string archive = args[0];
    FakeRemovable removable;
    bool fake = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::string v;
        if (a == "--level") {
            if (!NextValue(args, i, v) || v.size() != 1 || std::string("SFNX").find(v[0]) == std::string::npos)
                return Usage();
            // The letter's position in "SFNX" is the deflate type: "S" 0, "F" 1, "N" 2, "X" 3.
            zip.DeflateType = static_cast<TDeflateType>(std::string("SFNX").find(v[0]));
        } else if (a == "--store") {
            zip.CompressMethod = cmStore;
        } else if (a == "--password") {
            if (!NextValue(args, i, zip.Password))
                return Usage();
        } else if (a == "--no-recurse") {
            zip.RecurseDirs = false;
        } else if (a == "--hidden-dirs") {
            zip.IncludeHiddenDirs = true;
        } else if (a == "--dir-names") {
            static const std::vector<std::string> modes = {"none", "absolute", "absolute-nodrv", "absolute-noroot",
                                                           "relative", "relative-start", "explorer-auto", "explorer-custom"};
            if (!NextValue(args, i, v))
                return Usage();
            const auto it = std::find(modes.begin(), modes.end(), v);
            if (it == modes.end())
                return Usage();
            // The position in modes is cast to TStoredDirNames, so the list must stay in the
            // enum's order; e.g. "relative" gives 4.
            zip.StoredDirNames = static_cast<TStoredDirNames>(it - modes.begin());
        } else if (a == "--default-dir") {
            if (!NextValue(args, i, zip.DefaultDir))
                return Usage();
        } else if (a == "--temp-dir") {
            if (!NextValue(args, i, v))
                return Usage();
            zip.SetTempDir(v);
        } else if (a == "--in-memory") {
            zip.CompressionMethod = cmInMemory;
        } else if (a == "--replace") {
            if (!NextValue(args, i, v) || (v != "yes" && v != "no"))
                return Usage();
            const bool yes = v == "yes";
            // Every replace question gets the same yes or no answer.
            zip.OnReplaceFile = [yes](const std::string &, const std::string &, bool &replace) { replace = yes; };
        } else if (a == "--exclude") {
            if (!NextValue(args, i, v))
                return Usage();
            zip.ExcludeSpec.push_back(v);
        } else if (a == "--switch") {
            static const std::vector<std::string> switches = {"add", "refresh", "move", "delete", "read"};
            if (!NextValue(args, i, v))
                return Usage();
            const auto it = std::find(switches.begin(), switches.end(), v);
            if (it == switches.end())
                return Usage();
            // As with modes, the list position is the TZipSwitch value; "read" is 4.
            zip.Switch = static_cast<TZipSwitch>(it - switches.begin());
        } else if (a == "--rename") {
            std::string name;
            if (!NextValue(args, i, name))
                return Usage();
            // Every duplicate is renamed to the one given name.
            zip.OnRenameDupeFile = [name](const std::string &, std::string &n, bool &rename) {
                n = name;
                rename = true;
            };
        } else if (a == "--store-empty-dirs") {
            zip.StoreEmptySubDirs = true;
        } else if (a == "--store-ext") {
            if (!NextValue(args, i, v))
                return Usage();
            // Each --store-ext replaces the list. Empty items are dropped: "zip,,jpg," gives
            // {"zip", "jpg"}, and with a trailing comma the last round reads an empty item and
            // stops at npos.
            zip.StoreFilesOfType.clear();
            std::size_t from = 0;
            while (from <= v.size()) {
                const auto comma = v.find(',', from);
                const std::string ext = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                if (!ext.empty())
                    zip.StoreFilesOfType.push_back(ext);
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
        } else if (a == "--comment") {
            if (!NextValue(args, i, zip.ArchiveComment))
                return Usage();
        } else if (a == "--fake-removable") {
            if (!NextValue(args, i, v) || !removable.Parse(v))
                return Usage();
            fake = true;
        } else if (a == "--leave-space") {
            if (!NextValue(args, i, v))
                return Usage();
            try {
                // std::stoll accepts negative values; they are passed on unchanged.
                zip.LeaveSpaceOnFirstDisk = std::stoll(v);
            } catch (const std::exception &) {
                return Usage();
            }
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            specs.push_back(a);
        }
    }
    // A SPEC is required except for the read switch.
    if (specs.empty() && zip.Switch != swRead)
        return Usage();
    // The drive is installed before disk 1 goes in, so the archive starts on disk 1 and SaveLabel
    // can reach the drive.
    if (fake) {
        removable.Install();
        if (!removable.Insert(1))
            return Usage();
        // The volume text is read as a disk number; e.g. "3" inserts folder root/3. Text that is
        // not a number gives 0, which Insert refuses, so the request is cancelled.
        zip.OnInsertDisk = [&removable](const std::string &volume, bool &cancel) {
            int n = 0;
            try {
                n = std::stoi(volume);
            } catch (const std::exception &) {
            }
            cancel = !removable.Insert(n);
        };
        // Span files already on a disk are always overwritten. A clear-disk request only prints
        // the sizes and leaves its last flag untouched.
        zip.OnDiskSpanFileExists = [](const std::string &, std::uint32_t, TOverwriteMode &mode) { mode = omOverwrite; };
        zip.OnClearDisk = [](const std::string &, std::int64_t required, std::int64_t free, std::int64_t, bool &) {
            std::printf("clear disk required %lld free %lld\n", static_cast<long long>(required), static_cast<long long>(free));
        };
    }
    zip.SetArchiveFile(archive);
    zip.FileSpec = specs;
    zip.OnRead = [](std::int64_t offset, int index) { std::printf("%lld\t%d\n", static_cast<long long>(offset), index); };
    const int n = zip.Compress();
    // For each disk inserted during the run, the label is printed if the disk's folder holds a
    // file with the archive's base name; e.g. archive "X:/out/a.zip" checks root/1/a.zip,
    // root/2/a.zip and so on.
    if (fake) {
        const std::string base = std::filesystem::path(zip.ArchiveFile()).filename().string();
        for (int d = 1; d <= removable.HighestInserted(); ++d)
            if (std::filesystem::exists(removable.Folder(d) + "/" + base))
                std::printf("disk %d label %s\n", d, removable.Label(d).c_str());
    }
    std::printf("compressed %d\n", n);
    return failed ? 1 : 0;
}

// Reads only the central directory. A name ending in '/' is passed to MethodName as a directory
// entry. Each member prints as method name, flags, compressed size, size, CRC, DOS time, external
// attributes and name.
int RunList(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return Usage();
    TFileStream32 in(args[0], TFileStream32::fmOpenRead);
    if (in.Handle() < 0) {
        ReportError(kMsgOpenError, args[0]);
        return 1;
    }
    TZipCommon names;
    std::vector<TZip::Member> members;
    if (!ReadZipCentralDirectory(in, names, members)) {
        ReportError(kMsgUnsupportedType, args[0]);
        return 1;
    }
    for (const TZip::Member &m : members) {
        std::printf("%s\t%04X\t%llu\t%llu\t%08X\t%08X\t%08X\t%s\n",
                    names.MethodName(m.Method, m.Flags, !m.Name.empty() && m.Name.back() == '/').c_str(), m.Flags,
                    static_cast<unsigned long long>(m.CompressedSize), static_cast<unsigned long long>(m.Size), m.Crc,
                    m.DosTime, m.ExternalAttr, m.Name.c_str());
    }
    return 0;
}

// UseStoredDirs, CreateStoredDirs and RecurseDirs start false and are turned on only by their
// flags. ARCHIVE is args[0], so option parsing starts at 1, and --dir is required.
int RunUnzip(const std::vector<std::string> &args)
{
    if (args.empty())
        return Usage();
    TUnZip unzip;
    unzip.UseStoredDirs = false;
    unzip.CreateStoredDirs = false;
    unzip.RecurseDirs = false;
    bool failed = false;
    unzip.OnError = [&](const std::string &file, const std::string &extended, const std::string &, int code) {
        ReportError(code, file, extended);
        failed = true;
    };
    std::vector<std::string> masks, asked;
    std::string dir;
    FakeRemovable removable;
    bool fake = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::string v;
        if (a == "--dir") {
            if (!NextValue(args, i, dir))
                return Usage();
        } else if (a == "--use-stored-dirs") {
            unzip.UseStoredDirs = true;
        } else if (a == "--create-stored-dirs") {
            unzip.CreateStoredDirs = true;
        } else if (a == "--password") {
            if (!NextValue(args, i, v))
                return Usage();
            unzip.Passwords.push_back(v);
        } else if (a == "--ask-password") {
            if (!NextValue(args, i, v))
                return Usage();
            asked.push_back(v);
        } else if (a == "--on-exists") {
            if (!NextValue(args, i, v))
                return Usage();
            if (v == "overwrite" || v == "skip") {
                // The same answer applies to every existing file.
                const TOverwriteMode mode = v == "skip" ? omSkip : omOverwrite;
                unzip.OnFileExists = [mode](const std::string &, std::string &, TOverwriteMode &m) { m = mode; };
            } else if (v.rfind("rename:", 0) == 0) {
                // 7 is the length of "rename:". Every existing file gets the same new name in
                // overwrite mode, and "rename:" alone gives an empty name.
                const std::string name = v.substr(7);
                unzip.OnFileExists = [name](const std::string &, std::string &n, TOverwriteMode &m) {
                    n = name;
                    m = omOverwrite;
                };
            } else {
                return Usage();
            }
        } else if (a == "--recurse") {
            unzip.RecurseDirs = true;
        } else if (a == "--confirm-overwrites") {
            unzip.ConfirmOverwrites = true;
        } else if (a == "--exclude") {
            if (!NextValue(args, i, v))
                return Usage();
            unzip.ExcludeSpec.push_back(v);
        } else if (a == "--no-attr") {
            unzip.RestoreFileAttr = false;
        } else if (a == "--no-oem") {
            unzip.TranslateOemChar = false;
        } else if (a == "--fake-removable") {
            if (!NextValue(args, i, v) || !removable.Parse(v))
                return Usage();
            fake = true;
        } else if (a == "--leave-space") { // a writer's setting: accepted, nothing to do here
            if (!NextValue(args, i, v))
                return Usage();
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            masks.push_back(a);
        }
    }
    if (dir.empty())
        return Usage();
    if (!asked.empty()) {
        // Passwords are handed out once each, in the order given. The counter sits behind a
        // shared_ptr so that every copy of the callback advances the same position. With "a" and
        // "b" the third request sets again to false and leaves pw untouched.
        auto next = std::make_shared<std::size_t>(0);
        unzip.OnGetPassword = [asked, next](const std::string &, std::string &pw, bool &again) {
            if (*next < asked.size())
                pw = asked[(*next)++];
            else
                again = false;
        };
    }
    // Split archives: the volume the component names is taken when it exists.
    unzip.OnNextVolume = [](std::string &name, const std::string &, bool exists, bool &cancel) {
        (void)name;
        cancel = !exists;
    };
    if (fake) {
        removable.Install();
        if (!removable.Insert(1))
            return Usage();
        // A disk whose folder is missing is refused before Insert is tried. The callbacks copy
        // move, and every copy refers to the local removable, which outlives Extract.
        auto move = [&removable](int n, bool &cancel) {
            cancel = !std::filesystem::is_directory(removable.Folder(n)) || !removable.Insert(n);
        };
        unzip.OnGetZipFirstDisk = [move](bool &cancel) { move(1, cancel); };
        // The last disk is the highest numbered folder before a gap: folders 1 to 3 give disk 3.
        unzip.OnGetZipLastDisk = [move, &removable](bool &cancel) { move(removable.Highest(), cancel); };
        unzip.OnGetZipNextDisk = [move](const std::string &volume, bool &cancel) {
            int n = 0;
            try {
                n = std::stoi(volume);
            } catch (const std::exception &) {
            }
            move(n, cancel);
        };
    }
    // The open check reports an unopenable archive with kMsgOpenError. The probe is closed again
    // before the component opens the archive itself.
    TFileStream32 probe(args[0], TFileStream32::fmOpenRead);
    if (probe.Handle() < 0) {
        ReportError(kMsgOpenError, args[0]);
        return 1;
    }
    probe.Close();
    unzip.SetArchiveFile(args[0]);
    unzip.SetExtractDir(dir);
    unzip.FileSpec = masks;
    int n = 0;
    try {
        // If Extract throws, n stays 0, so "extracted 0" is printed.
        n = unzip.Extract();
    } catch (const std::exception &) {
        failed = true; // already reported through OnError
    }
    std::printf("extracted %d\n", n);
    return failed ? 1 : 0;
}

} // namespace

// The file-size-limit signal is handled and the help request is checked before any command runs.
// The command word is argv[1] and its arguments start at argv[2]; e.g. "arctool list a.zip" calls
// RunList({"a.zip"}).
int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    try {
        if (argc < 2)
            return Usage();
        const std::string command = argv[1];
        const std::vector<std::string> args(argv + 2, argv + argc);
        if (command == "scan")
            return RunScan(args);
        if (command == "decode")
            return RunDecode(args);
        if (command == "detect")
            return RunDetect(args);
        if (command == "outname")
            return RunOutname(args);
        if (command == "method")
            return RunMethod(args);
        if (command == "zip")
            return RunZip(args);
        if (command == "list")
            return RunList(args);
        if (command == "unzip")
            return RunUnzip(args);
        return Usage();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error %s\n", e.what());
        return 1;
    }
}
