// arctool: runs the archive component from the command line, for tests and by hand.
//   arctool scan [--root DIR] [--mask MASKS] [--no-recurse] [--hidden-dirs] [--attr LIST]
//                [--attr-ex LIST] [--sort name|type|size|time] [SPEC...]
#include "archive/TArcFileScan.h"

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

using namespace archive;

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: arctool scan [--root DIR] [--mask MASKS] [--no-recurse] [--hidden-dirs]\n"
                 "                    [--attr LIST] [--attr-ex LIST] [--sort name|type|size|time] [SPEC...]\n");
    return 2;
}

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

int RunScan(const std::vector<std::string> &args)
{
    TArcFileScan scan;
    std::vector<std::string> specs;
    TArcSortOptions sort = soUnsort;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--root") {
            if (!value(v))
                return Usage();
            scan.SetRootDir(v);
        } else if (a == "--mask") {
            if (!value(v))
                return Usage();
            scan.SetMask(v);
        } else if (a == "--no-recurse") {
            scan.RecurseDirs = false;
        } else if (a == "--hidden-dirs") {
            scan.IncludeHiddenDirs = true;
        } else if (a == "--attr" || a == "--attr-ex") {
            TArcFileAttrs set = 0;
            if (!value(v) || !ParseAttrs(v, set))
                return Usage();
            (a == "--attr" ? scan.Attributes : scan.AttributesEx) = set;
        } else if (a == "--sort") {
            if (!value(v))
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
    if (!specs.empty())
        scan.SetFileSpec(specs);
    scan.SetSorted(sort);
    scan.BuildMasks();
    TFilesList &list = scan.List();
    for (int i = 0; i < list.Count(); ++i) {
        const TFileObject &f = list[i];
        std::printf("%llu\t%08X\t%04X\t%s\n", static_cast<unsigned long long>(f.Size()), f.DosTime,
                    f.Attributes & 0xFFFF, f.Path().c_str());
    }
    std::printf("files %d bytes %lld\n", scan.FilesCount(), static_cast<long long>(scan.FilesSize()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        if (argc < 2)
            return Usage();
        const std::string command = argv[1];
        const std::vector<std::string> args(argv + 2, argv + argc);
        if (command == "scan")
            return RunScan(args);
        return Usage();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error %s\n", e.what());
        return 1;
    }
}
