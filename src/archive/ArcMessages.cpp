#include "archive/ArcMessages.h"

#include <map>

namespace archive {

namespace {

const std::map<int, const char *> &Table()
{
    static const std::map<int, const char *> texts = {
        {25115, "Bad offset to local header"},
        {25116, "Bad block"},
        {25117, "Unsafe member name"},
        {25118, "Archive is damaged or incomplete"},
        {25119, "Member size does not match its header"},
        {25120, "Path leads through a symbolic link"},
        {25121, "File size limit reached"},
        {25136, "Error writing to file"},
        {25138, "Error closing file"},
        {25151, "File fails CRC check"},
        {25154, "Error writing spanned-disk label"},
        {25158, "Invalid directory"},
        {25160, "Disk full"},
        {25170, "is not accessible"},
        {25171, "disk is write protected"},
        {25192, "File not found"},
        {25235, "Error opening file"},
        {25237, "Error creating file"},
        {25244, "Invalid or unsupported archive type for this operation"},
        {25268, "Nothing to do"},
        {25270, "Required event not assigned"},
        {25271, "Required property not assigned"},
        {25305, "Stack overflow"},
        {25326, "Unsupported compression method"},
        {25443, "User canceled"},
        {26517, "Invalid password"},
        {26899, "Directory does not exist... Create?"},
    };
    return texts;
}

} // namespace

std::string ArcMessages::Text(int id)
{
    const auto it = Table().find(id);
    return it == Table().end() ? "Error " + std::to_string(id) : std::string(it->second);
}

bool ArcMessages::Has(int id) { return Table().count(id) != 0; }

} // namespace archive
