#include "model/descriptions/DescriptionLine.h"

#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"

std::string DescriptionField(const std::string &line, int index)
{
    const std::string text = line + ';';
    size_t start = 0;
    for (int field = 1; start < text.size(); ++field) {
        const size_t end = text.find(';', start);
        if (field == index)
            return text.substr(start, end - start);
        start = end + 1;
    }
    return {};
}

std::string ResolveLngCaption(const std::string &caption)
{
    int id = 0;
    if (caption.size() > 3 && caption.compare(0, 3, "LNG") == 0 &&
        StrToIntOrZero(caption.substr(3), id, false))
        return LoadLangString(id);
    return caption;
}
