#include "archive/ArcMessages.h"

#include <map>

namespace archive {

std::string ArcMessages::Text(int id)
{
    static const std::map<int, const char *> texts = {
        {25116, "Bad block"},
        {25136, "Error writing to file"},
        {25160, "Disk full"},
        {25170, "is not accessible"},
        {25171, "disk is write protected"},
        {25235, "Error opening file"},
        {25237, "Error creating file"},
        {25305, "Stack overflow"},
        {25443, "User canceled"},
    };
    const auto it = texts.find(id);
    return it == texts.end() ? std::string() : std::string(it->second);
}

} // namespace archive
