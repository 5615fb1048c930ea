// Archive type detection on arbitrary bytes: it must end with a type, never crash or hang.
#include "archive/TMemoryStream32.h"
#include "archive/TZipCommon.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    archive::TMemoryStream32 stream;
    if (size > 0)
        stream.WriteBuffer(data, static_cast<std::int32_t>(size));
    stream.SetPosition(0);
    archive::TZipCommon component;
    const archive::TArcType type = component.DetectArcType(stream);
    if (type > archive::atZoo || (archive::IsKnownArcType(type) && component.ArcStartOffset < 0))
        std::abort();
    return 0;
}
