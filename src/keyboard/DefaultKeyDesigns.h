#pragma once

#include "keyboard/KeyDesignRules.h"
#include "keyboard/TKlavesnice.h"

#include <functional>
#include <string>

// The key designs of a model's default keyboard, our stand-in for the designed key captions of
// the dealer's factory programming. A new file's designer then shows the function keys as a
// printed keyboard insert does, while PLU keys keep the caption the page gives them (a PLU's
// name changes with the PLU file, a design would freeze it):
// - every key of level 0 that is no PLU key gets a design named by its code: the caption the
//   model's catalogue gives in the current language (split at '|' into two lines, the lines
//   then divided by a rule), bold, sized by its length (the digits largest, double keys one
//   step larger), in the key's colour in the layout, the text white on the dark colours;
// - the two paper-feed keys get their designs ("BON", "ZUR") with a small arrow up beside the
//   caption, both always, because one section of default data serves keyboards with and
//   without the journal-feed key.
// The keyboard must carry its level-0 codes (DefaultKeyCodes::Text assigns them).
class DefaultKeyDesigns {
public:
    // The caption the catalogue gives a level-0 code ('|' between two lines).
    using Caption = std::function<std::string(const std::string &code)>;

    static KeyDesignList Designs(const TKlavesnice &keyboard, const Caption &caption, const std::string &bonCaption,
                                 const std::string &journalCaption);
};
