// The records of the logo file as a data file or the register hands them over. The first two
// bytes give the model's logo width (below 600 dots), the rest is the hex text of the records,
// one per line. Decoding never reads past the records and always gives a picture of that width
// (or 1 x 1); a picture of at most 224 rows comes back unchanged through the records.
#include "model/files/LogoCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "logocodec: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int width = (data[0] << 8 | data[1]) % 600;
    std::vector<std::string> records(1);
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == '\n')
            records.emplace_back();
        else
            records.back() += static_cast<char>(data[i]);
    }
    const LogoBitmap bitmap = LogoCodec::FromRecordTexts(records, width);
    Check(bitmap.Dots.size() ==
              static_cast<std::size_t>(bitmap.Width) * static_cast<std::size_t>(bitmap.Height),
          "dots do not fill the picture");
    if (bitmap.Width == 1 && bitmap.Height == 1)
        return 0;
    Check(bitmap.Width == width, "the width is not the model's");
    Check(bitmap.Height >= 1 && bitmap.Height <= 255, "height beyond one byte");
    if (bitmap.Height <= LogoCodec::MaxHeight && width >= 8) {
        const std::vector<std::string> again = LogoCodec::ToRecordTexts(LogoCodec::ToBytes(bitmap));
        for (const std::string &record : again)
            Check(record.size() == LogoCodec::RecordHexChars, "a record of another length");
        Check(LogoCodec::FromRecordTexts(again, width).Dots == bitmap.Dots,
              "the picture changed on its way back");
    }
    return 0;
}
