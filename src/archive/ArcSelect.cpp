#include "archive/ArcSelect.h"

#include "archive/ArcHelpers.h"
#include "archive/TInternalMask.h"

#include <QString>

namespace archive {

namespace {

bool SameText(const std::string &a, const std::string &b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

bool StartsWithText(const std::string &text, const std::string &prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Folder part with a trailing "/", or "" for a bare name.
std::string FolderPart(const std::string &name)
{
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string FilePart(const std::string &name)
{
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool HasDot(const std::string &s) { return s.find('.') != std::string::npos; }

bool Excluded(const std::string &name, const std::vector<std::string> &excludeSpec)
{
    for (const std::string &e : excludeSpec)
        if (!e.empty() && TInternalMask(BackslashToSlash(e)).Matches(name))
            return true;
    return false;
}

} // namespace

bool IsMemberSelected(const std::string &name, const std::vector<std::string> &fileSpec,
                      const std::vector<std::string> &excludeSpec)
{
    bool selected = false;
    for (const std::string &spec : fileSpec) {
        const std::string n = HasDot(spec) && !HasDot(name) ? name + "." : name;
        if (!spec.empty() && TInternalMask(spec).Matches(n)) {
            selected = true;
            break;
        }
    }
    return selected && !Excluded(name, excludeSpec);
}

bool IsPathSelected(const std::string &storedName, std::vector<std::string> &fileSpec,
                    const std::vector<std::string> &excludeSpec, bool recurse)
{
    const std::string name = BackslashToSlash(storedName);
    for (std::string &raw : fileSpec) {
        if (raw.empty())
            continue;
        const std::string spec = BackslashToSlash(raw);
        if (SameText(spec, name))
            return true;
        const std::string nameDir = FolderPart(name), specDir = FolderPart(spec);
        std::string candidate = name;
        std::string mask = spec;
        if (!recurse) {
            if (!SameText(nameDir, specDir))
                continue;
        } else if (specDir.empty()) {
            candidate = FilePart(name);
        } else {
            if (!StartsWithText(nameDir, specDir))
                continue;
            candidate = FilePart(name);
            mask = FilePart(spec);
        }
        if (!recurse || specDir.empty()) {
            // Folders are equal (or not compared): the file parts decide.
            candidate = FilePart(name);
            mask = FilePart(spec);
        }
        bool match = TInternalMask(mask).Matches(candidate);
        if (!match) {
            const std::string dotted = HasDot(candidate) ? candidate : candidate + ".";
            if (!HasDot(mask)) {
                mask += ".";
                raw += ".";
            }
            match = TInternalMask(mask).Matches(dotted);
        }
        if (!match)
            continue;
        return !Excluded(recurse ? candidate : name, excludeSpec);
    }
    return false;
}

} // namespace archive
