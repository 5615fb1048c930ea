// ArcUnshrink on arbitrary bytes.
#include "fuzz/ArcDecoderFuzz.h"

#include "archive/ArcUnshrink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    arcfuzz::DecodeInput(data, size, [](archive::ArcDecoderContext &ctx, std::uint8_t) { return archive::ArcUnshrink(ctx); });
    return 0;
}
