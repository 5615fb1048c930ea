#pragma once

#include <string>

namespace archive {

// Message ids the archive component reports errors with, and their English texts.
enum ArcMessageId : int {
    kMsgBadBlock = 25116,        // "Bad block"
    kMsgWriteError = 25136,      // "Error writing to file"
    kMsgDiskFull = 25160,        // "Disk full"
    kMsgNotAccessible = 25170,   // "is not accessible"
    kMsgWriteProtected = 25171,  // "disk is write protected"
    kMsgOpenError = 25235,       // "Error opening file"
    kMsgCreateError = 25237,     // "Error creating file"
    kMsgStackOverflow = 25305,   // "Stack overflow"
    kMsgUserCanceled = 25443,    // "User canceled"
};

// The component's string table: the text of a message id, empty for an unknown id.
class ArcMessages {
public:
    static std::string Text(int id);
};

} // namespace archive
