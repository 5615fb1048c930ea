#pragma once

#include "platform/CodePage.h"

#include <QString>

#include <string>

// A text of the program written in the source as UTF-8, in the code page 1250 of the model,
// the log and the messages.
inline std::string SourceText(const char *utf8)
{
    return platform::FromQ(QString::fromUtf8(utf8));
}
