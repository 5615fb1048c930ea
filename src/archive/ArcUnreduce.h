#pragma once

#include "archive/ArcDecoderContext.h"

namespace archive {

// Bits needed for an index into a follower set of n entries (at least 1).
int ArcFollowerBits(int n);

// Unreduces one reduced member (methods 2-5 = factors 1-4): the follower sets, the
// probabilistic expansion and then the DLE (0x90) copy scheme whose length/distance split
// depends on the factor. Bytes before the start of the output read as zeros. Decoding ends at
// the declared uncompressed size; a follower index outside its set fails with 25116.
bool ArcUnreduce(ArcDecoderContext &ctx, int factor);

} // namespace archive
