#pragma once

#include "archive/ArcDecoderContext.h"

namespace archive {

// Unshrinks one shrunk member (method 1: dynamic LZW with partial clearing): codes of 9 bits
// growing to 13 when the control sequence 256,1 arrives; 256,2 frees every leaf of the code
// tree, free codes being reused lowest first; the first free code is 257. Another control value
// fails with 25116 "Bad block", a code chain deeper than the 16384-byte decode stack with 25305
// "Stack overflow". Decoding ends at the declared uncompressed size.
bool ArcUnshrink(ArcDecoderContext &ctx);

} // namespace archive
