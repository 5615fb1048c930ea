// ArcExplode (all four flag variants) on arbitrary bytes.
#include "fuzz/ArcDecoderFuzz.h"

#include "archive/ArcExplode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    arcfuzz::DecodeInput(data, size, [](archive::ArcDecoderContext &ctx, std::uint8_t) { return archive::ArcExplode(ctx); });
    return 0;
}
