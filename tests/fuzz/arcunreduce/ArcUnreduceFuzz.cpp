// ArcUnreduce (factors 1-4 from the low bits of the mode byte) on arbitrary bytes.
#include "fuzz/ArcDecoderFuzz.h"

#include "archive/ArcUnreduce.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    arcfuzz::DecodeInput(data, size, [](archive::ArcDecoderContext &ctx, std::uint8_t mode) {
        return archive::ArcUnreduce(ctx, 1 + (mode & 3));
    });
    return 0;
}
