#pragma once

#include <QIcon>

namespace widgets {

// A small flag for each language of the language lists: 0 english, 1 deutsch, 2 česky,
// 3 slovensky (the order of LangIndexToBase).
QIcon LanguageFlagIcon(int language);

} // namespace widgets
