// ArcInflate (32 KB and 64 KB windows) on arbitrary bytes.
#include "fuzz/ArcDecoderFuzz.h"

#include "archive/ArcInflate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    arcfuzz::DecodeInput(data, size, [](archive::ArcDecoderContext &ctx, std::uint8_t mode) {
        return archive::ArcInflate(ctx, (mode & 1) != 0);
    });
    return 0;
}
