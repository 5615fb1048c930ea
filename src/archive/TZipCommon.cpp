#include "archive/TZipCommon.h"

#include "archive/ArcHelpers.h"
#include "archive/ArcMessages.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace archive {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Segments(const std::string &name)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

std::string FolderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

void TZipCommon::SetExtractDir(const std::string &dir)
{
    if (dir.empty()) {
        extractDir_ = ArchiveFile().empty() ? std::string() : FolderOf(fs::absolute(ArchiveFile()).string());
        return;
    }
    extractDir_ = IncludeTrailingBackslash(fs::absolute(dir).lexically_normal().string());
}

bool TZipCommon::BuildOutputName(const std::string &storedName, std::string &outputPath, int &error) const
{
    error = 0;
    std::string dir = extractDir_;
    if (dir.empty()) {
        std::error_code ec;
        dir = ArchiveFile().empty() ? fs::current_path(ec).string() : FolderOf(fs::absolute(ArchiveFile()).string());
    }
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::absolute(dir), ec);
    if (ec)
        root = fs::absolute(dir).lexically_normal();

    std::vector<std::string> parts = Segments(storedName);
    std::size_t first = 0;
    if (storedName.size() >= 2 && (storedName.compare(0, 2, "\\\\") == 0 || storedName.compare(0, 2, "//") == 0)) {
        first = std::min<std::size_t>(parts.size(), 4); // "", "", server, share
    } else if (!parts.empty() && parts[0].size() >= 2 && parts[0][1] == ':') {
        parts[0] = parts[0].substr(2); // a drive letter exists only as text
    }
    if (!UseStoredDirs) {
        // Only the name itself counts.
        const std::string last = parts.empty() ? std::string() : parts.back();
        parts.assign(1, last);
        first = 0;
    }
    std::vector<std::string> kept;
    for (std::size_t i = first; i < parts.size(); ++i) {
        const std::string &s = parts[i];
        if (s.empty() || s == ".")
            continue;
        if (s == "..") {
            error = kMsgUnsafeName;
            return false;
        }
        kept.push_back(s);
    }
    const std::string last = parts.empty() ? std::string() : parts.back();
    if (kept.empty() || last.empty() || last == "." || last == "..") {
        // A folder entry ("dir/") keeps its folder path; anything else with no name is refused.
        if (!(UseStoredDirs && !kept.empty() && last.empty())) {
            error = kMsgUnsafeName;
            return false;
        }
    }
    fs::path out = root;
    if (UseStoredDirs) {
        for (const std::string &s : kept)
            out /= s;
    } else {
        out /= kept.back();
    }
    out = out.lexically_normal();
    const std::string r = root.string(), o = out.string();
    if (o.size() <= r.size() || o.compare(0, r.size(), r) != 0 || (r.back() != '/' && o[r.size()] != '/')) {
        error = kMsgUnsafeName;
        return false;
    }
    outputPath = o + (UseStoredDirs && !kept.empty() && last.empty() ? "/" : "");
    return true;
}

std::string TZipCommon::ApplyStoredDirNames(const std::string &fileName, const std::string &baseDir) const
{
    const std::string name = BackslashToSlash(fileName);
    const std::string base = IncludeTrailingBackslash(BackslashToSlash(baseDir));
    auto stripRoot = [](std::string n) {
        while (!n.empty() && n[0] == '/')
            n.erase(0, 1);
        return n;
    };
    auto relativeTo = [&](const std::string &dir, std::string &out) {
        if (!dir.empty() && name.compare(0, dir.size(), dir) == 0) {
            out = name.substr(dir.size());
            return true;
        }
        return false;
    };
    std::string out;
    switch (StoredDirNames) {
    case sdNone: {
        const auto slash = name.rfind('/');
        return slash == std::string::npos ? name : name.substr(slash + 1);
    }
    case sdAbsolute:
    case sdAbsoluteNoDrv:
        return name;
    case sdAbsoluteNoRoot:
        return stripRoot(name);
    case sdRelative:
        return relativeTo(base, out) ? out : name;
    case sdRelativeStoreStart: {
        if (!relativeTo(base, out))
            return name;
        const std::string b = ExcludeTrailingBackslash(base);
        const auto slash = b.rfind('/');
        const std::string lastFolder = slash == std::string::npos ? b : b.substr(slash + 1);
        return lastFolder.empty() ? out : lastFolder + "/" + out;
    }
    case sdExplorer_Auto:
    case sdExplorer_CustomDefaultDir:
        return relativeTo(IncludeTrailingBackslash(BackslashToSlash(DefaultDir)), out) ? out : name;
    }
    return name;
}

std::string TZipCommon::MethodName(int method, std::uint16_t flags, bool directory) const
{
    const TArcType t = ArcType();
    auto pick = [&](std::initializer_list<const char *> names) {
        return method >= 0 && method < static_cast<int>(names.size()) ? std::string(names.begin()[method])
                                                                       : std::string("Unsupported");
    };
    if (IsZipLike(t) || t == atZipDS || t == atZipMV || t == atNA) {
        if (directory)
            return "<Dir>";
        if (method >= 0 && method <= 7)
            return pick({"Stored", "Shrunk", "Reduce-1", "Reduce-2", "Reduce-3", "Reduce-4", "Imploded", "Tokened"});
        if (method == 8)
            return DeflateMethodName(flags);
        if (method == 9)
            return Deflate64MethodName(flags);
        if (method == 10)
            return "DCL-implode";
        return "Unsupported";
    }
    switch (t) {
    case atAce:
    case atAceExe:
        return pick({"Fastest", "Fast", "Normal", "Good", "Best"});
    case atArc:
    case atArcExe:
        return pick({"Stored", "Packed", "Squeezed", "Crunched", "Squashed", "Pack10", "Pack11", "Pack12"});
    case atPak:
    case atPakExe:
        return pick({"Stored", "Packed", "Squeezed", "Crunched", "Squashed", "Pack10", "Pack11", "Pack12", "Frozen-7",
                     "RLE", "FixedLen", "Varible", "Crushed", "Distill"});
    case atArj:
    case atArjExe:
        return pick({"Stored", "Most", "2nd Most", "2nd Fast", "Fastest"});
    case atBh:
    case atBhExe:
        return method == 8 ? DeflateMethodName(flags) : pick({"Stored", "Fused1", "Deflate", "Fused3"});
    case atCab:
    case atCabExe: {
        const int m = method & 0x0F;
        if (m <= 2)
            return m == 0 ? "Stored" : m == 1 ? "MsZIP" : "Quantum";
        return "Lzx" + std::to_string((method >> 8) & 0x1F);
    }
    case atGZip:
        return method == 0 ? "Stored" : method == 8 ? "Deflate" : "Unsupported";
    case atHA:
        return method == 14 ? "<Dir>" : method == 15 ? "Special" : pick({"Cpy", "Asc", "HSC"});
    case atRar:
    case atRarExe:
        method -= 0x30;
        return pick({"Stored", "Fastest", "Fast", "Normal", "Good", "Best"});
    case atTar:
        return "Tarred";
    case atZoo:
        return pick({"Stored", "Fastest", "Greatest"});
    default:
        return "Unsupported";
    }
}

std::string TZipCommon::GetNextVolumeName(const std::string &name, int number) const
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    const TArcType t = ArcType();
    if (t == atRar || t == atRarExe) {
        const auto part = name.rfind(".part");
        if (part != std::string::npos) {
            const auto dot = name.find('.', part + 5);
            const std::size_t width = (dot == std::string::npos ? name.size() : dot) - (part + 5);
            std::string n = std::to_string(number);
            while (n.size() < width)
                n = "0" + n;
            return name.substr(0, part) + ".part" + n + ".rar";
        }
        char ext[8];
        std::snprintf(ext, sizeof ext, ".%c%02d", 'r' + number / 100, number % 100);
        return ReplaceExt(name, ext);
    }
    if (t == atAce || t == atAceExe || t == atArj || t == atArjExe || t == atJar || t == atJarExe)
        return ReplaceExt(name, std::string(".") + (VolumeLetter ? VolumeLetter : 'a') + digits);
    return ReplaceExt(name, std::string(".z") + digits);
}

} // namespace archive
