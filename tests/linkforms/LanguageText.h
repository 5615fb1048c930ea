#pragma once

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QString>

// A text of the current language's string table as the windows show it.
inline QString Text(int id)
{
    return platform::ToQ(LoadLangString(id));
}
