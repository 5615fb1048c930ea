#pragma once

#include "archive/ArcDecoderContext.h"

namespace archive {

// Inflates one member (RFC 1951) through ctx: 32 KB window, or with enhanced set the 64 KB
// window of Deflate64 (length code 285 with 16 extra bits and base 3, distance codes 30 and
// 31 with bases 32769 and 49153 and 14 extra bits). True when the last block was decoded and
// everything was written; a cancelled decode returns false with ctx.Error 0. A distance
// reaching before the first output byte, or output beyond the declared size, fails.
bool ArcInflate(ArcDecoderContext &ctx, bool enhanced);

} // namespace archive
