/*
 * Builds the viewer's print as markup lines: a fixed font, the title and page footer opening a
 * table, the title row, the source-name row and a blank row, then one row for each viewer line.
 */
#include "records/journal/JournalViewerPrint.h"

#include "model/text/LangStrings.h"

namespace {

constexpr int ViewerTitleStringId = 69;
constexpr int FromFileStringId = 412;

} // namespace

PrintText JournalViewerPrint::Build(const std::vector<std::string> &lines, const std::string &sourceName)
{
    const std::string title = LoadLangString(ViewerTitleStringId);
    PrintText text;
    text.Add("TSKS1F[Courier New,10]");
    text.Add("[" + title + "][TB0W100[LCW100]D[FTFB]PF-01[[][#PP/#PT][]]");
    text.Add("[[~+04B~" + title + "]]");
    text.Add("[[" + LoadLangString(FromFileStringId) + " " + sourceName + "]]");
    text.Add("[[ ]]");
    // Each line is copied, so the caller's lines keep their '^'.
    for (std::string line : lines) {
        for (char &c : line)
            if (c == '^')
                c = ' ';
        text.Add("[[" + line + "]]");
    }
    // Closes the bracket that the second head line leaves open.
    text.Add("]");
    return text;
}
