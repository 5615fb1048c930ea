#pragma once

#include "archive/ArcDecoderContext.h"

namespace archive {

// Explodes one imploded member (method 6) through ctx. General-purpose flag bit 1 selects
// the 8 KB dictionary (else 4 KB), bit 2 three Shannon-Fano trees with a literal tree (else
// two). Bytes before the start of the output read as zeros; decoding ends at the declared
// uncompressed size. A damaged tree fails with 25116; a cancelled decode returns false with
// ctx.Error 0.
bool ArcExplode(ArcDecoderContext &ctx);

} // namespace archive
