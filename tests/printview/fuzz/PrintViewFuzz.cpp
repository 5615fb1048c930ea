// Print markup parser and page layout on arbitrary bytes: they never fail, never read outside
// the data, and every layout has at least one page with every run inside the paper.
#include "printview/PrintLayout.h"
#include "printview/PrintMarkupParser.h"
#include "printview/PrintTreeDump.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "printview: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const printview::PrintDocument doc = printview::PrintMarkupParser::Parse(bytes);
    (void)printview::PrintTreeDump::Write(doc);
    Check(doc.warnings.size() <= static_cast<size_t>(printview::PrintMarkupParser::kMaxWarnings), "too many warnings");

    const printview::FixedTextMeasure measure;
    const printview::PrintLayout layout(doc, measure, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    Check(layout.PageCount() >= 1, "no page");
    for (int p = 0; p < layout.PageCount(); ++p)
        for (const printview::TextRun &run : layout.Page(p).texts)
            Check(run.y >= -0.01 && run.y < layout.PageHeight(), "a run outside the paper");
    (void)layout.Dump();
    return 0;
}
