#pragma once

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QString>

namespace users_window_test {

// A text of the language table as the windows show it.
inline QString Lang(int id)
{
    return platform::ToQ(LoadLangString(id));
}

} // namespace users_window_test
