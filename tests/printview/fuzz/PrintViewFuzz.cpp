// Print markup parser on arbitrary bytes: it never fails and never reads outside the data.
#include "printview/PrintMarkupParser.h"
#include "printview/PrintTreeDump.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const printview::PrintDocument doc = printview::PrintMarkupParser::Parse(bytes);
    (void)printview::PrintTreeDump::Write(doc);
    return 0;
}
