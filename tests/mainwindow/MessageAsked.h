#pragma once

#include "platform/CodePage.h"
#include "support/ScriptedMessages.h"

#include <string>

namespace main_window_test {

// Whether one of the messages answered so far contains the text (CP1250).
inline bool Asked(const ScriptedMessages &messages, const std::string &cp1250)
{
    const QString text = platform::ToQ(cp1250);
    for (const auto &request : messages.asked)
        if (request.text.contains(text))
            return true;
    return false;
}

} // namespace main_window_test
