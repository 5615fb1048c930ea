#pragma once

#include <string>

namespace archive {

// Message ids the archive component reports errors with, and their English texts (the
// component's string table). Ids 25117 to 25121 are this program's own, for faults the old
// component let through: a member name that would leave the extraction folder, an archive
// whose central directory is missing or damaged, a member whose data does not match the sizes
// its header declares, a member whose path runs through a symbolic link, and a write stopped by
// the file-size limit (ulimit -f), which is no full disk.
enum ArcMessageId : int {
    kMsgBadLocalOffset = 25115,  // "Bad offset to local header"
    kMsgBadBlock = 25116,        // "Bad block"
    kMsgUnsafeName = 25117,      // "Unsafe member name"
    kMsgDamagedArchive = 25118,  // "Archive is damaged or incomplete"
    kMsgSizeMismatch = 25119,    // "Member size does not match its header"
    kMsgThroughLink = 25120,     // "Path leads through a symbolic link"
    kMsgSizeLimit = 25121,       // "File size limit reached"
    kMsgWriteError = 25136,      // "Error writing to file"
    kMsgCloseError = 25138,      // "Error closing file"
    kMsgCrcError = 25151,        // "File fails CRC check"
    kMsgLabelError = 25154,      // "Error writing spanned-disk label"
    kMsgInvalidDir = 25158,      // "Invalid directory"
    kMsgDiskFull = 25160,        // "Disk full"
    kMsgNotAccessible = 25170,   // "is not accessible"
    kMsgWriteProtected = 25171,  // "disk is write protected"
    kMsgFileNotFound = 25192,    // "File not found"
    kMsgOpenError = 25235,       // "Error opening file"
    kMsgCreateError = 25237,     // "Error creating file"
    kMsgUnsupportedType = 25244, // "Invalid or unsupported archive type for this operation"
    kMsgNothingToDo = 25268,     // "Nothing to do"
    kMsgEventMissing = 25270,    // "Required event not assigned"
    kMsgPropertyMissing = 25271, // "Required property not assigned"
    kMsgStackOverflow = 25305,   // "Stack overflow"
    kMsgUnsupportedMethod = 25326, // "Unsupported compression method"
    kMsgUserCanceled = 25443,    // "User canceled"
    kMsgInvalidPassword = 26517, // "Invalid password"
    kMsgCreateDir = 26899,       // "Directory does not exist... Create?"
};

class ArcMessages {
public:
    // The text of a message id; "Error %d" with the id for one the table does not hold.
    static std::string Text(int id);
    static bool Has(int id);
};

} // namespace archive
