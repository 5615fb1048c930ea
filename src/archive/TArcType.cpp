#include "archive/TArcType.h"

namespace archive {

std::string ArcTypeEnumName(TArcType t)
{
    static const char *const names[] = {
        "atNA",    "atUnsupported", "atFileOpenErr", "atUnknown", "atAce",    "atAceExe", "atArc",    "atArcExe",
        "atArj",   "atArjExe",      "atBh",          "atBhExe",   "atCab",    "atCabExe", "atGZip",   "atHA",
        "atJar",   "atJarExe",      "atLha",         "atLhaExe",  "atLzh",    "atLzhExe", "atMsGZ",   "atPak",
        "atPakExe", "atRar",        "atRarExe",      "atTar",     "atTarGZip", "atUUE",   "atZip",    "atZipExe",
        "atZipDS", "atZipMV",       "atZoo"};
    return t <= atZoo ? std::string(names[t]) : std::string();
}

} // namespace archive
