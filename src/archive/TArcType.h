#pragma once

#include <string>

namespace archive {

// The archive types the component recognises, in their published order (values 0..34).
// The *Exe types sit inside an executable (self-extracting) at a non-zero start offset.
enum TArcType : unsigned char {
    atNA, atUnsupported, atFileOpenErr, atUnknown, atAce, atAceExe, atArc, atArcExe, atArj, atArjExe,
    atBh, atBhExe, atCab, atCabExe, atGZip, atHA, atJar, atJarExe, atLha, atLhaExe, atLzh, atLzhExe,
    atMsGZ, atPak, atPakExe, atRar, atRarExe, atTar, atTarGZip, atUUE, atZip, atZipExe, atZipDS,
    atZipMV, atZoo
};

inline bool IsKnownArcType(TArcType t) { return t != atNA && t != atUnsupported && t != atFileOpenErr && t != atUnknown; }
inline bool IsZipLike(TArcType t) { return t == atJar || t == atJarExe || t == atZip || t == atZipExe; }
// The enumeration name ("atZip").
std::string ArcTypeEnumName(TArcType t);

} // namespace archive
